// Helpers for the parser tests: tokens from text, with every token's span
// handle naming its column (handle = column + 1), and parsing through
// `parse_all`.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "syntax/lexer.hpp"
#include "syntax/parse.hpp"
#include "syntax/printer.hpp"

namespace feldane::syntax::testing {

/// Tokens of one line of text; a token's span handle is its start column
/// plus one (0 stays the call site).
inline TokenStream lex_columns(std::string_view text) {
  auto r = lex(text, [](SourcePosition start, SourcePosition) { return static_cast<SpanHandle>(start.column + 1); });
  EXPECT_TRUE(r.ok()) << "lexing failed: " << text;
  return r.ok() ? std::move(r).value() : TokenStream{};
}

template <class T>
ParseResult<T> parse_text(std::string_view text, ParseResult<T> (*parse)(Cursor&)) {
  const TokenStream tokens = lex_columns(text);
  return parse_all<T>(tokens.view(), parse);
}

template <class Node>
std::string printed(const Node& n) {
  TokenStream t;
  n.to_tokens(t);
  return canonical_tokens(t.view());
}

inline std::string canon(std::string_view text) { return canonical_tokens(lex_columns(text).view()); }

/// `inner` wrapped in an invisible group, as a macro fragment arrives.
inline TokenStream invisible(const TokenStream& inner) {
  TokenStream out;
  out.push_group(Delimiter::None, 0, 0, inner.view());
  return out;
}

}  // namespace feldane::syntax::testing
