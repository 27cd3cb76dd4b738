/*
 * Checks the tokens that errors become when written out as `::core::compile_error! { "..." }`
 * invocations, one per leaf error. The tests build errors, write them to a token stream and pass
 * it to a reader that verifies token shape and spans, then folds each invocation into a message
 * and a span so that plain lists can be compared. The expectations pin down where an error's
 * location shows: with an explicit span the path is left out of the text, and at the call site it
 * is appended, as in ` at a/b`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error/error.hpp"
#include "syntax/literal.hpp"

namespace feldane {
namespace {

using syntax::Span;
using syntax::Token;
using syntax::TokenKind;

// One compile-error invocation read back from tokens.
struct Written {
  std::string message;
  Span span;  // lo: the leading `::`; hi: the closing brace group
  bool operator==(const Written&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Written& w) {
  return os << "{\"" << w.message << "\" @" << w.span.lo << ".." << w.span.hi << "}";
}

// Reads `::core::compile_error! { "..." }` invocations, checking the exact
// token shape of each and the spans that every token carries.
std::vector<Written> read_compile_errors(const syntax::TokenStream& s) {
  std::vector<Written> out;
  const auto& t = s.tokens;
  std::size_t i = 0;
  while (i < t.size()) {
    // An invocation is ten tokens: six for `::core::compile_error`, then `!`, the opening brace,
    // the literal and the closing brace. Checking the remainder first keeps the fixed offsets up
    // to `i + 9` in bounds. A leftover of 1 to 9 tokens fails the test and ends the loop, but the
    // invocations already read are still returned.
    if (t.size() - i < 10) {
      ADD_FAILURE() << "truncated invocation at token " << i;
      break;
    }
    const auto lo = t[i].span;
    // The `!` is the first token to carry the end of the span; tokens 6 to 9 must all agree with
    // it, as tokens 0 to 5 must with the start.
    const auto hi = t[i + 6].span;
    // Joint on the first colon and Alone on the second are what make the pair one `::` rather than
    // two separate colons.
    EXPECT_TRUE(t[i].is_punct(':') && t[i].spacing == syntax::Spacing::Joint);
    EXPECT_TRUE(t[i + 1].is_punct(':') && t[i + 1].spacing == syntax::Spacing::Alone);
    EXPECT_TRUE(t[i + 2].is_ident("core"));
    EXPECT_TRUE(t[i + 3].is_punct(':') && t[i + 3].spacing == syntax::Spacing::Joint);
    EXPECT_TRUE(t[i + 4].is_punct(':') && t[i + 4].spacing == syntax::Spacing::Alone);
    EXPECT_TRUE(t[i + 5].is_ident("compile_error"));
    for (std::size_t k = i; k < i + 6; ++k) EXPECT_EQ(t[k].span, lo) << "token " << k;
    EXPECT_TRUE(t[i + 6].is_punct('!'));
    EXPECT_TRUE(t[i + 7].is_open(syntax::Delimiter::Brace));
    // The extent equals the distance from the opening brace at `i + 7` to its closing brace at `i
    // + 9`, with just the literal between them.
    EXPECT_EQ(t[i + 7].extent, 2u);
    EXPECT_TRUE(t[i + 8].is_literal());
    EXPECT_EQ(syntax::classify_literal(t[i + 8].text), syntax::LitKind::Str);
    EXPECT_TRUE(t[i + 9].is_close());
    for (std::size_t k = i + 6; k < i + 10; ++k) EXPECT_EQ(t[k].span, hi) << "token " << k;
    // A literal that cannot be decoded yields a marker text, so the fault shows up in the caller's
    // comparison instead of stopping the read.
    out.push_back({syntax::decode_string(t[i + 8].text).value_or("<undecodable>"), Span{lo, hi}});
    i += 10;
  }
  return out;
}

TEST(WriteCompileError, TokensAndSpans) {
  syntax::TokenStream s;
  write_compile_error(s, "plain", Span{3, 7});
  // Quotes, a backslash and a newline all need escaping in the literal, so this message proves the
  // round trip through writing and decoding.
  write_compile_error(s, "with \"quotes\", a \\ and a\nnewline", Span::of(5));
  // Two invocations of ten tokens each; the assertion also guards the index below, where token 8
  // is the first invocation's literal.
  ASSERT_EQ(s.size(), 20u);
  EXPECT_EQ(s.tokens[8].text, "\"plain\"");
  EXPECT_EQ(read_compile_errors(s),
            (std::vector<Written>{{"plain", {3, 7}}, {"with \"quotes\", a \\ and a\nnewline", Span::of(5)}}));
}

TEST(WriteErrors, ExplicitSpanShowsTheKindCallSiteShowsThePath) {
  // Locations are added from the inside out, so `.at("b").at("a")` reads as `a/b`.
  EXPECT_EQ(read_compile_errors(Error::unknown_field("x").with_span(Span{4, 6}).at("b").at("a").write_errors()),
            (std::vector<Written>{{"Unknown field: `x`", {4, 6}}}));
  EXPECT_EQ(read_compile_errors(Error::unknown_field("x").at("b").at("a").write_errors()),
            (std::vector<Written>{{"Unknown field: `x` at a/b", Span::call_site()}}));
  EXPECT_EQ(
      read_compile_errors(Error::custom("feldane::FromMetaItem has been replaced by feldane::FromMeta").write_errors()),
      (std::vector<Written>{{"feldane::FromMetaItem has been replaced by feldane::FromMeta", Span::call_site()}}));
}

TEST(WriteErrors, WhatWasExpectedFollowsTheKindWhereverItIsWritten) {
  // Set once, by the innermost reader: an outer reader's guess is ignored.
  const auto error = [] { return Error::unexpected_type("lit").expected("a path or a closure").expected("a string"); };
  EXPECT_EQ(error().display(), "Unexpected type `lit`. Expected a path or a closure.");
  EXPECT_EQ(read_compile_errors(error().with_span(Span{4, 6}).at("with").write_errors()),
            (std::vector<Written>{{"Unexpected type `lit`. Expected a path or a closure.", {4, 6}}}));
  // The path comes after the whole display text, which is why ` at with` follows the full stop.
  EXPECT_EQ(
      read_compile_errors(error().at("with").write_errors()),
      (std::vector<Written>{{"Unexpected type `lit`. Expected a path or a closure. at with", Span::call_site()}}));
  // A bundle says nothing of its own; its members keep theirs.
  const Error both = Error::multiple({error(), Error::missing_field("a")}).expected("a list");
  EXPECT_EQ(read_compile_errors(Error(both).write_errors()),
            (std::vector<Written>{{"Unexpected type `lit`. Expected a path or a closure.", Span::call_site()},
                                  {"Missing field `a`", Span::call_site()}}));
}

TEST(WriteErrors, OneInvocationPerLeafInOrder) {
  // Locations set on a bundle reach its leaves: `b` collects `top`, `mid` and its own `in`. The
  // `renam` leaf has `deep` too, but its explicit span keeps the path out of the text.
  const Error e =
      Error::multiple(
          {
              Error::duplicate_field("a").with_span(Span::of(2)),
              Error::multiple({Error::missing_field("b").at("in"),
                               Error::unknown_field_with_alts("renam", {"rename"}).with_span(Span{8, 9}).at("deep")})
                  .at("mid"),
              Error::too_few_items(1),
          })
          .with_span(Span::of(50))  // a Multiple's own span reaches no member
          .at("top");
  // The length counts leaves through nested bundles: 1 + 2 + 1, with the inner bundle itself not
  // counted.
  EXPECT_EQ(e.len(), 4u);
  EXPECT_EQ(read_compile_errors(Error(e).write_errors()),
            (std::vector<Written>{
                {"Duplicate field `a`", Span::of(2)},
                {"Missing field `b` at top/mid/in", Span::call_site()},
                {"Unknown field: `renam`. Did you mean `rename`?", {8, 9}},
                {"Too few items: Expected at least 1 at top", Span::call_site()},
            }));
  // Both conversions work on copies, so `e` is still whole here. The parse error must carry the
  // same leaves in the same order, with the path in the text as before.
  const syntax::ParseError pe = Error(e).into_parse_error();
  ASSERT_EQ(pe.messages().size(), 4u);
  EXPECT_EQ(pe.messages()[1].message, "Missing field `b` at top/mid/in");
}

}  // namespace
}  // namespace feldane
