// Lexing Rust source text into tokens.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "base/optional.hpp"
#include "syntax/parse_error.hpp"
#include "syntax/token.hpp"

namespace feldane::syntax {

/// Where a token starts and ends in the text (1-based line, 0-based column
/// counted in characters, as the compiler reports them).
struct SourcePosition {
  std::uint32_t line = 1;
  std::uint32_t column = 0;
};

/// Gives the handle for a token that runs from `start` to `end` in the text:
/// `allocate` called with `context`. The template `lex` below builds one
/// from any callable.
struct SpanAllocator {
  SpanHandle (*allocate)(void* context, SourcePosition start, SourcePosition end);
  void* context;

  SpanHandle operator()(SourcePosition start, SourcePosition end) const { return allocate(context, start, end); }
};

/// Lexes `text` into a balanced token stream. Comments are dropped, except
/// doc comments, which become `#[doc = "..."]` (`///`, `/** */`) and
/// `#![doc = "..."]` (`//!`, `/*! */`) attributes. Lifetimes become a joint
/// `'` and an identifier. Unbalanced delimiters, unterminated literals and
/// characters that start no token are errors at their position.
ParseResult<TokenStream> lex(std::string_view text, SpanAllocator spans);

/// As above, asking `spans(start, end)` for each handle. (A
/// `SpanAllocator` itself takes the overload above.)
template <class F>
ParseResult<TokenStream> lex(std::string_view text, F&& spans) {
  using Fn = std::remove_reference_t<F>;
  auto call = [](void* context, SourcePosition start, SourcePosition end) -> SpanHandle {
    return (*static_cast<Fn*>(context))(start, end);
  };
  return lex(text, SpanAllocator{call, const_cast<void*>(static_cast<const void*>(&spans))});
}

/// Lexes `text` giving every token (and every group) the span `span`: used
/// for the contents of a string literal and for fixed texts.
ParseResult<TokenStream> lex_at(std::string_view text, SpanHandle span);

/// Lexes a fragment that may open or close delimiters without balancing
/// them; Open/Close tokens get `extent` 0. Used by the token builder, which
/// balances the whole stream when it is finished. `text` must be in static
/// storage: the tokens view it.
ParseResult<TokenStream> lex_fragment(std::string_view text, SpanHandle span);
/// The same, appending the tokens to `out`, which an error leaves as it
/// was. The texts of the tokens are views of `text`: `out` copies none.
Optional<ParseError> lex_fragment_into(std::string_view text, SpanHandle span, TokenStream& out);

}  // namespace feldane::syntax
