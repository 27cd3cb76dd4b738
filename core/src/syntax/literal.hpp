// Classifying and decoding literal tokens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/optional.hpp"
#include "syntax/ast.hpp"

namespace feldane::syntax {

/// The kind of a literal token's source text (never `Bool`: booleans are
/// identifiers). Text that is no well-formed literal gives `Verbatim`.
LitKind classify_literal(std::string_view repr);

/// The value of a string, raw string, byte string, raw byte string, C string
/// or raw C string literal with every escape resolved and quotes, prefix and
/// suffix removed (byte strings: one char per byte). nullopt when `repr` is
/// not such a literal or holds an invalid escape.
Optional<std::string> decode_string(std::string_view repr);

/// The value of a character or byte literal, as a Unicode scalar value.
Optional<std::uint32_t> decode_char(std::string_view repr);

/// An integer or float literal split into digits and suffix: `0x1F_u8` gives
/// digits "0x1F" (underscores removed) and suffix "u8".
struct NumberParts {
  std::string digits;
  std::string suffix;
};
Optional<NumberParts> split_number(std::string_view repr);

/// The value of an integer literal without its suffix; nullopt when it does
/// not fit 64 bits.
Optional<std::uint64_t> decode_int(std::string_view repr);

/// The suffix of any literal (`"a"x` gives "x", `1u8` gives "u8"), or "".
std::string_view literal_suffix(std::string_view repr);

/// The source text of a plain string literal whose value is `value`
/// (quotes added, `"` `\` and control characters escaped).
std::string quote_string(std::string_view value);

/// The string value of a `Str` literal (see decode_string).
Optional<std::string> string_value(const Lit& lit);

}  // namespace feldane::syntax
