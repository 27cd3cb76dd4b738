/*
 * Checks that top-level `compile_error!` invocations are lifted out of an expansion as messages
 * with spans, and that the remaining tokens stay as they were. Both tests lex one line with
 * `lex_by_column`, split it, and compare the code that is left in canonical form, where spacing
 * doesn't matter.
 */
#include "feldane_expand/compile_errors.hpp"

#include <gtest/gtest.h>

#include "syntax/lexer.hpp"
#include "syntax/printer.hpp"

namespace feldane::tools {
namespace {

/// Lexes one line, each token's handle being its column + 1.
syntax::TokenStream lex_by_column(std::string_view text) {
  // Adding 1 keeps column 0 from becoming handle 0. A failed lex is recorded and yields an empty
  // stream, so the calling test still runs on.
  auto lexed = syntax::lex(text, [](syntax::SourcePosition start, syntax::SourcePosition) { return start.column + 1; });
  EXPECT_TRUE(lexed) << text;
  return lexed ? lexed.value() : syntax::TokenStream{};
}

TEST(CompileErrors, TakesOutEveryInvocationFormAndKeepsTheCode) {
  syntax::TokenStream expansion = lex_by_column(
      R"(::core::compile_error! { "a" } impl X {} compile_error!("b \"q\""); ::std::compile_error! { "c" })");
  SplitExpansion split = split_compile_errors(expansion);
  ASSERT_EQ(split.errors.size(), 3u);
  EXPECT_EQ(split.errors[0].message, "a");
  EXPECT_EQ(split.errors[0].span.lo, 1u);
  EXPECT_EQ(split.errors[1].message, "b \"q\"");
  // The second `compile_error` starts at column 41, hence handle 42. In the first invocation the
  // span starts at the leading `::`, column 0, hence handle 1.
  EXPECT_EQ(split.errors[1].span.lo, 42u);
  EXPECT_EQ(split.errors[2].message, "c");
  // The `;` that ends the parenthesized invocation goes away with it.
  EXPECT_EQ(syntax::canonical_tokens(split.code), "impl X { }");
}

// An invocation counts only with a single string literal, a `!`, a known path and a place at the
// top level. One inside a function body stays in the code.
TEST(CompileErrors, LeavesLookAlikesInTheCode) {
  for (std::string_view text : {
           "compile_error! { 1 }",
           "compile_error! { \"a\", \"b\" }",
           "::other::compile_error! { \"a\" }",
           "compile_error { \"a\" }",
           "fn f() { compile_error!(\"nested\"); }",
       }) {
    syntax::TokenStream expansion = lex_by_column(text);
    SplitExpansion split = split_compile_errors(expansion);
    EXPECT_TRUE(split.errors.empty()) << text;
    EXPECT_EQ(syntax::canonical_tokens(split.code), syntax::canonical_tokens(expansion)) << text;
  }
}

}  // namespace
}  // namespace feldane::tools
