// The wire format that carries token streams between the Rust macro crate
// and the engine, in both directions.
//
// One contiguous byte buffer; every integer is an unsigned 32-bit value in
// little-endian byte order, so the buffer needs no alignment.
//
//   header, 20 bytes
//     0  magic        0x57444C46 (the bytes "FLDW")
//     4  version      1
//     8  span_count   how many span handles the sender knows: every handle
//                     in the stream is below it; at least 1 (handle 0 is
//                     the call site)
//    12  token_count  number of token records
//    16  text_len     number of text bytes after the records
//   token_count records, 20 bytes each
//     0  kind         u8: 0 Ident, 1 Punct, 2 Literal, 3 Open, 4 Close
//     1  delimiter    u8: 0 Parenthesis, 1 Brace, 2 Bracket, 3 None
//                     (Open and Close; 0 otherwise)
//     2  spacing      u8: 0 Alone, 1 Joint (Punct; 0 otherwise)
//     3  punct        u8: the ASCII punctuation character (Punct; 0 otherwise)
//     4  span         span handle. Open: the whole group; Close: the
//                     closing delimiter; others: the token itself. With
//                     the top bit set (syntax::kResolvedAtCallSite): reported
//                     at the handle below it, resolved like the call site;
//                     with the bit below it set instead (syntax::kMixedSite,
//                     0x40000000): reported at the handle below both,
//                     resolved with mixed-site hygiene
//     8  extent       Open: index of the matching Close minus its own index;
//                     Close: its own index minus that of the matching Open;
//                     0 otherwise
//    12  text_offset  Ident and Literal: where the token's text starts in
//                     the text area; 0 otherwise
//    16  text_length  Ident and Literal: length of the text, at least 1;
//                     0 otherwise
//   text_len bytes of UTF-8 text
//
// The buffer is exactly as long as the header says. Ident text is the
// identifier as written (`r#` included for a raw one); Literal text is the
// literal's source text (a negative number may be one literal); each text
// lexes as exactly that one token. A lifetime is a joint `'` followed by an
// Ident, and a `'` stands nowhere else. Groups nest properly, and each
// Open/Close pair shares its delimiter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/expected.hpp"
#include "syntax/token.hpp"

namespace feldane::bridge {

inline constexpr std::uint32_t kWireMagic = 0x57444C46;
inline constexpr std::uint32_t kWireVersion = 1;
inline constexpr std::size_t kWireHeaderSize = 20;
inline constexpr std::size_t kWireRecordSize = 20;

/// A decoded stream and the number of span handles its sender knows.
struct WireTokens {
  syntax::TokenStream tokens;
  std::uint32_t span_count = 1;
};

/// Reads a buffer, checking every header field and every record; anything
/// out of place gives a message naming the first fault found.
Expected<WireTokens, std::string> decode_wire(std::span<const std::uint8_t> bytes);

/// Writes `tokens` for a receiver that knows `span_count` handles. Tokens
/// that break the format (a handle the receiver does not know, an unpaired
/// delimiter, empty text, a bad punctuation character) give a message.
Expected<std::vector<std::uint8_t>, std::string> encode_wire(syntax::TokenView tokens, std::uint32_t span_count);

/// The number of bytes `encode_wire` writes for `tokens`, or the same
/// message it gives.
Expected<std::size_t, std::string> wire_size(syntax::TokenView tokens, std::uint32_t span_count);
/// Writes the `wire_size(tokens, span_count)` bytes of `tokens` to `out`,
/// which holds room for them: for a caller that owns the buffer.
void write_wire(syntax::TokenView tokens, std::uint32_t span_count, std::uint8_t* out);

/// Whether `c` is one of Rust's punctuation characters.
bool is_wire_punct(char c);

}  // namespace feldane::bridge
