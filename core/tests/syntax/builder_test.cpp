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
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i].is_open()) open.push_back(i);
    if (v[i].is_close()) {
      ASSERT_FALSE(open.empty());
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
  b.text("fn f(").ident("x", 5).text(": u8) -> u8 {").at(9).text("x + ").integer(1, 11).text("}");
  const TokenStream s = std::move(b).finish();
  EXPECT_EQ(canonical_tokens(s), "fn f ( x : u8 ) - > u8 { x + 1 }");
  expect_balanced(s);
  const SpanHandle spans[] = {7, 7, 7, 5, 7, 7, 7, 7, 7, 7, 7, 9, 9, 11, 9};
  ASSERT_EQ(s.size(), std::size(spans));
  for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s.tokens[i].span, spans[i]) << "token " << i;
}

TEST(Builder, StringsAndIntegersAreLiterals) {
  TokenBuilder b;
  b.str("say \"hi\"\n").str("x", 4).integer(18446744073709551615ull, 2);
  const TokenStream s = std::move(b).finish();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(decode_string(s.tokens[0].text), "say \"hi\"\n");
  EXPECT_EQ(s.tokens[0].span, kCallSite);
  EXPECT_EQ(s.tokens[1].span, 4u);
  EXPECT_EQ(decode_int(s.tokens[2].text), 18446744073709551615ull);
  EXPECT_EQ(classify_literal(s.tokens[2].text), LitKind::Int);
}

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
  EXPECT_EQ(s.tokens[8].span, 8u);
  EXPECT_EQ(s.tokens[0].span, kCallSite);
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
    b.text("let s = \"open");
    ADD_FAILURE() << "text did not stop";
  } catch (const Stop& stop) {
    EXPECT_NE(stop.message().find("`let s = \"open`"), std::string::npos) << stop.message();
  }
}

}  // namespace
}  // namespace feldane::syntax
