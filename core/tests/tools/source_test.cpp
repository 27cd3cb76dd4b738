/*
 * Checks that the handles on a lexed source's tokens lead back to the right lines and columns. The
 * lexer's own reports, gathered by `lexer_starts`, serve as the reference for whole texts; the
 * other tests give positions by hand. Lines count from 1 and columns from 0, in characters.
 */
#include "feldane_expand/source.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace feldane::tools {
namespace {

using syntax::SourcePosition;
using syntax::Token;

std::string at(SourcePosition p) { return std::to_string(p.line) + ":" + std::to_string(p.column); }

/// Where the lexer itself puts each token of `text`, in stream order.
std::vector<std::string> lexer_starts(std::string_view text) {
  std::vector<std::string> starts;
  auto record = [&starts](SourcePosition start, SourcePosition) {
    starts.push_back(at(start));
    // The handle is the number of starts recorded so far, hence 1 for the first. Looking a token
    // up at `span - 1` thus works whatever order the lexer makes its calls in.
    return static_cast<syntax::SpanHandle>(starts.size());
  };
  auto lexed = syntax::lex(text, record);
  EXPECT_TRUE(lexed.ok()) << text;
  std::vector<std::string> out;
  if (!lexed.ok()) return out;
  for (const Token& t : lexed.value().tokens) out.push_back(starts[t.span - 1]);
  return out;
}

TEST(LexedSource, HandlesNameWhereTheLexerPutsTheirTokens) {
  for (std::string_view text : {
           "struct A { x: u32 }",
           "a\n\nb (c\n  d)\n",
           "é ü 'x' \"ß😀\" x",  // columns count characters, not bytes
           "a\r\nb\r\n\r\n  c",
           "/* ü\n */ a /// é\nb",
           "\ta\n\t\tb[\n]",
       }) {
    auto source = lex_source(text);
    ASSERT_TRUE(source) << text;
    std::vector<std::string> actual;
    for (const Token& t : source->tokens.tokens) {
      ASSERT_LT(t.span, source->span_count()) << text;
      actual.push_back(at(source->position(t.span, {99, 99})));
    }
    EXPECT_EQ(actual, lexer_starts(text)) << text;
  }
}

TEST(LexedSource, PositionsAfterTheFilePreludeKeepTheirLines) {
  auto source = lex_source("\xEF\xBB\xBF#!/usr/bin/env x\né a");
  ASSERT_TRUE(source);
  ASSERT_EQ(source->tokens.size(), 2u);
  EXPECT_EQ(at(source->position(source->tokens.tokens[0].span, {})), "2:0");
  EXPECT_EQ(at(source->position(source->tokens.tokens[1].span, {})), "2:2");
}

TEST(LexedSource, TheCallSiteAndUnknownHandlesGiveTheCallSite) {
  auto source = lex_source("a\nb");
  ASSERT_TRUE(source);
  const SourcePosition call_site{7, 3};
  // Valid handles lie below `span_count()`, so the count itself is the first unknown one.
  for (syntax::SpanHandle h : {syntax::kCallSite, source->span_count(), source->span_count() + 5}) {
    EXPECT_EQ(at(source->position(h, call_site)), "7:3") << h;
  }
  // A hygiene bit does not move a token.
  const syntax::SpanHandle b = source->tokens.tokens[1].span;
  EXPECT_EQ(at(source->position(syntax::mixed_site(b), call_site)), "2:0");
  EXPECT_EQ(at(source->position(syntax::resolved_at_call_site(b), call_site)), "2:0");
}

TEST(LexedSource, LexErrorsPointWhereTheLexerDoes) {
  auto unterminated = lex_source("a\n  é \"open");
  ASSERT_FALSE(unterminated);
  EXPECT_EQ(unterminated.error().message, "unterminated double quote string");
  // Points at the opening quote, not the end of the text: two spaces, `é` and a space come before
  // it. An unclosed brace is likewise reported where it opens, at column 2 of `y { z`.
  EXPECT_EQ(at(unterminated.error().position), "2:4");
  auto unclosed = lex_source("x\ny { z");
  ASSERT_FALSE(unclosed);
  EXPECT_EQ(at(unclosed.error().position), "2:2");
}

}  // namespace
}  // namespace feldane::tools
