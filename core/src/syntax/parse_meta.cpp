// Meta items, attributes and visibility.
#include "syntax/parse_internal.hpp"

namespace feldane::syntax {

namespace {

/// After a meta item's path: a list, `= value`, or nothing.
ParseResult<Meta> parse_meta_after_path(Cursor& c, Path path) {
  Meta meta;
  meta.path = std::move(path);
  const Token* t = c.peek();
  if (t && t->is_open()) {
    meta.kind = Meta::Kind::List;
    meta.delimiter = t->delimiter;
    meta.delim_span = t->span;
    // Delimiter, spans and contents are read while the cursor still stands on the group. One
    // advance then steps over the group as a whole, so moving it up would make these reads look at
    // whatever follows.
    const Cursor inner = c.group_cursor();
    meta.close_span = c.group_close_span();
    meta.list_tokens = detail::tokens_of(inner.rest());
    c.advance();
    return meta;
  }
  // `=` also begins `==` and `=>`, so both are ruled out. With either of them the path stands
  // alone and the operator is left unread.
  if (c.peek_punct('=') && !c.peek_op("==") && !c.peek_op("=>")) {
    meta.kind = Meta::Kind::NameValue;
    meta.eq_span = c.peek()->span;
    c.advance();
    // A literal that ends the input stands as a literal expression, whatever
    // follows would make of it otherwise.
    if (peek_lit(c)) {
      // The literal is tried on a fork, and the real cursor moves just when the fork reaches the
      // end. `a = 1` goes this way, while `a = 1 + 2` leaves the fork before `+` and is read again
      // from `1` by parse_expr.
      Cursor ahead = c.fork();
      auto lit = parse_lit(ahead);
      if (lit && ahead.eof()) {
        const std::size_t start = c.position();
        c.advance_to(ahead);
        Expr e;
        e.kind = Expr::Kind::Lit;
        e.lit = std::move(*lit);
        e.tokens = detail::tokens_of(c.since(start));
        meta.value = Box<Expr>(std::move(e));
        return meta;
      }
    }
    if (c.peek_punct('#') && c.peek(1) && c.peek(1)->is_open(Delimiter::Bracket)) {
      return c.error("unexpected attribute inside of attribute");
    }
    auto value = parse_expr(c);
    if (!value) return std::move(value).error();
    meta.value = Box<Expr>(std::move(*value));
    return meta;
  }
  meta.kind = Meta::Kind::Path;
  return meta;
}

}  // namespace

ParseResult<Meta> parse_meta(Cursor& c) {
  auto path = parse_mod_style_path(c);
  if (!path) return std::move(path).error();
  return parse_meta_after_path(c, std::move(*path));
}

ParseResult<Attribute> parse_outer_attribute(Cursor& c) {
  Attribute attr;
  if (!c.peek_punct('#')) return c.expected("`#`");
  attr.pound_span = c.peek()->span;
  c.advance();
  // parse_outer_attributes also calls this on `#!`, so an inner attribute ends in this message
  // instead of quietly ending the list.
  if (c.peek_punct('!')) return c.error("inner attribute is not permitted here");
  const Token* t = c.peek();
  if (!t || !t->is_open(Delimiter::Bracket)) return c.expected("`[`");
  attr.bracket_span = t->span;
  attr.close_span = c.group_close_span();
  Cursor inner = c.group_cursor();
  auto meta = parse_meta(inner);
  if (!meta) return std::move(meta).error();
  // parse_meta stops after one item, so `#[a b]` gets here with `b` unread.
  if (!inner.eof()) return inner.error("unexpected token in attribute");
  attr.meta = std::move(*meta);
  c.advance();
  return attr;
}

ParseResult<Vec<Attribute>> parse_outer_attributes(Cursor& c) {
  Vec<Attribute> attrs;
  while (c.peek_punct('#') && c.peek(1) && (c.peek(1)->is_open(Delimiter::Bracket) || c.peek(1)->is_punct('!'))) {
    auto a = parse_outer_attribute(c);
    if (!a) return std::move(a).error();
    attrs.push_back(std::move(*a));
  }
  return attrs;
}

namespace detail {
ParseResult<Vec<Attribute>> parse_attrs(Cursor& c) { return parse_outer_attributes(c); }
}  // namespace detail

ParseResult<Visibility> parse_visibility(Cursor& c) {
  // `$vis` from a macro: an invisible group, empty for the inherited
  // visibility. Any other fragment here is what follows the visibility.
  if (c.at_invisible_group()) {
    Cursor inner = c.invisible_group_cursor();
    if (inner.eof()) {
      c.skip_invisible_group();
      return Visibility{};
    }
    if (inner.peek_ident("pub")) {
      // The tokens of the result come from inside the group. The outer cursor passes the group
      // after its contents are found to be used up.
      auto vis = parse_visibility(inner);
      if (!vis) return vis;
      if (!inner.eof()) return inner.error("unexpected token after visibility");
      c.skip_invisible_group();
      return vis;
    }
    return Visibility{};
  }
  if (!c.peek_ident("pub")) return Visibility{};
  const std::size_t start = c.position();
  c.advance();
  Visibility vis;
  vis.kind = Visibility::Kind::Public;
  if (detail::peek_group(c, Delimiter::Parenthesis)) {
    Cursor inner = c.group_cursor();
    // A parenthesis after `pub` may instead open a tuple type. `pub (crate::A)` has more tokens
    // after `crate`, so the visibility is plain public and the group stays unread for the caller.
    if ((inner.peek_ident("crate") || inner.peek_ident("self") || inner.peek_ident("super")) && !inner.peek(1)) {
      vis.kind = Visibility::Kind::Restricted;
      c.advance();
    } else if (inner.peek_ident("in")) {
      inner.advance();
      auto path = parse_mod_style_path(inner);
      if (!path) return std::move(path).error();
      if (!inner.eof()) return inner.expected("`)`");
      vis.kind = Visibility::Kind::Restricted;
      c.advance();
    }
  }
  // Reads from `pub` up to the cursor, so the parentheses are included just when a branch above
  // stepped over them.
  vis.tokens = detail::tokens_of(c.since(start));
  return vis;
}

}  // namespace feldane::syntax
