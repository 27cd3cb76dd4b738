/*
 * Checks token streams put together piece by piece: fixed texts, identifiers, literals and whole
 * subtrees are chained onto a builder, which is then moved into finish to yield the stream. Each
 * test compares the printed token text and then looks at what printing hides, namely spans,
 * hygiene and the open-to-close distances. Other tests build one stream by copying and again by
 * moving and require equal results. The last test covers input that must stop with an exception,
 * either at finish or as soon as a text is added.
 */
#include "syntax/builder.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/stop.hpp"
#include "syntax/lexer.hpp"
#include "syntax/literal.hpp"
#include "syntax/printer.hpp"

namespace feldane::syntax {
namespace {

// Checks that every Open/Close pair records the distance to its partner.
void expect_balanced(TokenView v) {
  // Indices of groups still open, innermost last, so a close token always pairs with the back of
  // this stack.
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i].is_open()) open.push_back(i);
    if (v[i].is_close()) {
      // A fatal assertion returns from this helper only. The calling test goes on, but the next
      // line never reads back() of an empty stack.
      ASSERT_FALSE(open.empty());
      // Both partners store the same distance: an open at 2 and its close at 5 each hold 3.
      EXPECT_EQ(v[open.back()].extent, i - open.back());
      EXPECT_EQ(v[i].extent, i - open.back());
      EXPECT_EQ(v[open.back()].delimiter, v[i].delimiter);
      open.pop_back();
    }
  }
  EXPECT_TRUE(open.empty());
}

TEST(Builder, BalancesGroupsOpenedAndClosedByDifferentTexts) {
  TokenBuilder b(7);
  // The parenthesis opened by the first text is closed by the second, so pairing has to happen
  // across pieces and not within one.
  b.text("fn f(").ident("x", 5).text(": u8) -> u8 {").at(9).text("x + ").integer(1, 11).text("}");
  const TokenStream s = std::move(b).finish();
  EXPECT_EQ(canonical_tokens(s), "fn f ( x : u8 ) - > u8 { x + 1 }");
  expect_balanced(s);
  // at(9) affects only what follows it, so the brace pair opens with span 7 and closes with span
  // 9, while the integer keeps its own 11.
  const SpanHandle spans[] = {7, 7, 7, 5, 7, 7, 7, 7, 7, 7, 7, 9, 9, 11, 9};
  ASSERT_EQ(s.size(), std::size(spans));
  for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s.tokens[i].span, spans[i]) << "token " << i;
}

TEST(Builder, GeneratedBindingsInFixedTextsGetMixedSiteHygieneAtTheCurrentSpan) {
  TokenBuilder b(7);
  b.text("let __a = f(|e| e);").ident("__b", 5).text("lit expr").at(9).text("__c elit");
  const TokenStream s = std::move(b).finish();
  EXPECT_EQ(canonical_tokens(s), "let __a = f ( | e | e ) ; __b lit expr __c elit");
  // An identifier appended by name keeps the span it is given.
  const SpanHandle m = mixed_site(7);
  // In fixed texts `__a`, `e`, `lit`, `expr` and `__c` get the mixed-site form of the current
  // span, while `let`, `f`, `elit` and punctuation keep the plain one.
  const SpanHandle spans[] = {7, m, 7, 7, 7, 7, m, 7, m, 7, 7, 5, m, m, mixed_site(9), 9};
  ASSERT_EQ(s.size(), std::size(spans));
  for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s.tokens[i].span, spans[i]) << "token " << i;
  EXPECT_EQ(location_of(m), 7u);
  // Asking for mixed-site on a handle that already resolves at the call site gives the same handle
  // as starting from the plain one.
  EXPECT_EQ(mixed_site(resolved_at_call_site(7)), m);
}

TEST(Builder, StringsAndIntegersAreLiterals) {
  TokenBuilder b;
  // The integer is 2^64 - 1, the largest 64-bit value, so a signed or narrower path would show up.
  // The first string names no span and falls back to the builder's default.
  b.str("say \"hi\"\n").str("x", 4).integer(18446744073709551615ull, 2);
  const TokenStream s = std::move(b).finish();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(decode_string(s.tokens[0].text), "say \"hi\"\n");
  EXPECT_EQ(s.tokens[0].span, kCallSite);
  EXPECT_EQ(s.tokens[1].span, 4u);
  EXPECT_EQ(decode_int(s.tokens[2].text), 18446744073709551615ull);
  EXPECT_EQ(classify_literal(s.tokens[2].text), LitKind::Int);
}

// A minimal appendable type: node() is given an object whose to_tokens writes one bracket group
// into the stream.
struct Node {
  SpanHandle span;
  void to_tokens(TokenStream& out) const {
    auto inner = lex_at("a, (b)", span);
    out.push_group(Delimiter::Bracket, span, span, inner.value());
  }
};

TEST(Builder, AppendedTreesKeepSpansInsideBuiltGroups) {
  auto lexed = lex_at("x [y] z", 3);
  ASSERT_TRUE(lexed.ok());
  TokenBuilder b;
  b.text("m!{").tokens(lexed.value()).node(Node{8}).text("}");
  const TokenStream s = std::move(b).finish();
  EXPECT_EQ(canonical_tokens(s), "m ! { x [ y ] z [ a , ( b ) ] }");
  expect_balanced(s);
  EXPECT_EQ(s.tokens[3].span, 3u);
  // Index 8 is the bracket the node pushed, after `m ! {` at 0 to 2 and `x [ y ] z` at 3 to 7.
  EXPECT_EQ(s.tokens[8].span, 8u);
  EXPECT_EQ(s.tokens[0].span, kCallSite);
}

// Every field of every token, for comparing streams built two ways.
std::string describe(TokenView v) {
  std::string out;
  for (const Token& t : v) {
    // A zero punct leaves its field empty instead of putting a NUL character into the string.
    out += std::to_string(static_cast<int>(t.kind)) + "/" + std::to_string(static_cast<int>(t.delimiter)) + "/" +
           std::to_string(static_cast<int>(t.spacing)) + "/" + (t.punct != 0 ? std::string(1, t.punct) : "") + "/" +
           std::to_string(t.span) + "/" + std::to_string(t.extent) + "/" + std::string(t.text) + " ";
  }
  return out;
}

TEST(Builder, MovedStreamsGiveTheTokensCopiedOnesGive) {
  const TokenStream head = lex_at("impl X for Y", 2).value();
  const TokenStream body = lex_at("fn f(&self) -> u8 { [1, 2][0] }", 4).value();
  // The reference result is built from views, which leave head and body usable for the moving
  // variants below.
  TokenStream copied = head;
  copied.push_group(Delimiter::Brace, 6, 7, body.view());
  copied.append(head.view());

  // The group's contents with room to spare for what comes before them,
  // and without.
  for (const std::size_t spare : {std::size_t{0}, std::size_t{64}}) {
    TokenStream moved_body = body;
    moved_body.tokens.reserve(body.size() + spare);
    TokenStream moved = head;
    moved.push_group(Delimiter::Brace, 6, 7, std::move(moved_body));
    TokenStream tail = head;
    moved.append(std::move(tail));
    EXPECT_EQ(describe(moved), describe(copied)) << "spare " << spare;
    expect_balanced(moved);
    // The standard promises little about moved-from objects in general, so emptiness is checked
    // here as a rule of the stream itself.
    EXPECT_TRUE(moved_body.empty());
    EXPECT_TRUE(tail.empty());
  }

  TokenStream into_empty;
  TokenStream whole = copied;
  into_empty.append(std::move(whole));
  EXPECT_EQ(describe(into_empty), describe(copied));

  TokenBuilder b;
  // body is const, so a temporary copy is made to reach the overload taking an rvalue. The second
  // builder passes a view of the same tokens.
  b.text("a").tokens(TokenStream(body)).text("b");
  TokenBuilder c;
  c.text("a").tokens(body.view()).text("b");
  EXPECT_EQ(describe(std::move(b).finish()), describe(std::move(c).finish()));
}

TEST(Builder, InternalFaultsStop) {
  const std::pair<const char*, const char*> unbalanced[] = {
      {"impl X {", "leave a delimiter open"},
      {"x)", "close a delimiter that was never opened"},
      {"(x]", "close a delimiter with another one"},
  };
  for (const auto& [text, message] : unbalanced) {
    SCOPED_TRACE(text);
    TokenBuilder b;
    // Adding an unbalanced text is accepted, because a later piece could still balance it. Only
    // finish can tell that none did.
    b.text(text);
    try {
      (void)std::move(b).finish();
      ADD_FAILURE() << "finish did not stop";
    } catch (const Stop& stop) {
      EXPECT_NE(stop.message().find(message), std::string::npos) << stop.message();
    }
  }
  TokenBuilder b;
  try {
    // An unterminated string is no valid fragment whatever follows, so this stops in text() and
    // the message quotes the offending text.
    b.text("let s = \"open");
    ADD_FAILURE() << "text did not stop";
  } catch (const Stop& stop) {
    EXPECT_NE(stop.message().find("`let s = \"open`"), std::string::npos) << stop.message();
  }
}

}  // namespace
}  // namespace feldane::syntax
