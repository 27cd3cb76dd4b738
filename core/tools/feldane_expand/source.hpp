// A Rust source file lexed into tokens whose span handles name positions in
// the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "syntax/lexer.hpp"
#include "syntax/parse_error.hpp"
#include "syntax/token.hpp"

namespace feldane::tools {

/// A token's handle names where it starts: one more than the number of
/// characters before it (each line break counted as one), so that the only
/// table kept is where each line starts.
struct LexedSource {
  syntax::TokenStream tokens;
  /// How many characters come before each line (line breaks included).
  std::vector<std::uint32_t> line_starts;
  /// One more than the largest handle.
  std::uint32_t handle_limit = 1;

  std::uint32_t span_count() const { return handle_limit; }
  /// The start of `handle`, or `call_site` for handle 0 or an unknown one.
  syntax::SourcePosition position(syntax::SpanHandle handle, syntax::SourcePosition call_site) const;
};

/// Why a file does not lex: the lexer's first message and where it points.
struct LexFailure {
  std::string message;
  syntax::SourcePosition position;
};

/// Lexes `text`, giving every token a handle of its own (from 1).
Expected<LexedSource, LexFailure> lex_source(std::string_view text);

/// "path:line:col" with the column counted from 1, as the compiler writes it.
std::string format_location(std::string_view path, syntax::SourcePosition position);

}  // namespace feldane::tools
