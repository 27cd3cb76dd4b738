/*
 * Splits the tokens of an attribute list into literals and meta items, and forwards span, token
 * and debug requests to whichever of the two an element holds. parse_meta_list drives one cursor
 * over the list and calls parse_nested_meta for each element, which peeks up to three tokens
 * before choosing a parser.
 */
#include "meta/nested_meta.hpp"

#include "syntax/dump.hpp"

namespace feldane::meta {

syntax::Span NestedMeta::node_span() const { return is_meta() ? meta().node_span() : lit().node_span(); }

void NestedMeta::to_tokens(syntax::TokenStream& out) const {
  if (is_meta()) {
    meta().to_tokens(out);
  } else {
    lit().to_tokens(out);
  }
}

std::string NestedMeta::debug() const {
  if (is_meta()) return "Meta(" + syntax::debug_meta(meta()) + ")";
  return "Lit(" + syntax::debug_lit(lit()) + ")";
}

syntax::ParseResult<NestedMeta> parse_nested_meta(syntax::Cursor& c) {
  const syntax::Token* next = c.peek();
  if (next != nullptr) {
    const syntax::Token* after = c.peek(1);
    const bool boolean = next->is_ident("true") || next->is_ident("false");
    // `true = ..` is a name-value item named `true`, not a literal.
    if (next->is_literal() || (boolean && !(after != nullptr && after->is_punct('=')))) {
      auto lit = syntax::parse_lit(c);
      if (!lit.ok()) return std::move(lit).error();
      return NestedMeta(std::move(lit).value());
    }
    // `::` takes up two punctuation tokens, so the identifier after it is the third one, at index
    // 2.
    const syntax::Token* third = c.peek(2);
    if (next->is_ident() || (c.peek_op("::") && third != nullptr && third->is_ident())) {
      auto item = syntax::parse_meta(c);
      if (!item.ok()) return std::move(item).error();
      return NestedMeta(std::move(item).value());
    }
  }
  return c.expected("identifier or literal");
}

syntax::ParseResult<Vec<NestedMeta>> parse_meta_list(syntax::TokenView tokens, syntax::SpanHandle end_span) {
  syntax::Cursor c(tokens, end_span);
  Vec<NestedMeta> items;
  // The loop test covers both an empty list and a trailing comma: `"x",` gives one element. A lone
  // `,` fails in parse_nested_meta, and `"x" "y"` fails for want of a comma.
  while (!c.eof()) {
    auto item = parse_nested_meta(c);
    if (!item.ok()) return std::move(item).error();
    items.push_back(std::move(item).value());
    if (c.eof()) break;
    if (!c.peek_punct(',')) return c.expected("`,`");
    c.advance();
  }
  return items;
}

}  // namespace feldane::meta
