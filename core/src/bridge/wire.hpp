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
// The buffer is exactly as long as the header says.
//
// The compact form, in which the Rust crate and feldane-expand send items
// and the engine answers: the same header with the magic 0x43444C46 (the
// bytes "FLDC") and version 1, then token_count records of 6 to 10 bytes,
// one after the other, then the text area (the last text_len bytes of the
// buffer).
//     0  tag          u8: bits 0-2 the kind, bits 3-4 the delimiter (Open
//                     and Close), bit 5 the spacing (Punct); others 0
//     1  span         span handle, as in the records above (flag bits
//                     included)
//     5  Punct: the ASCII punctuation character, one byte
//        Open and Close: extent, as in the records above
//        Ident and Literal: the text length, at least 1, in LEB128 (seven
//        bits a byte, low bits first, the top bit set on every byte but
//        the last; at most 5 bytes); the texts lie in the text area in
//        record order, each where the one before ends, and fill it
//
// In both forms, Ident text is the identifier as written (`r#` included for
// a raw one); Literal text is the literal's source text (a negative number
// may be one literal); each text lexes as exactly that one token. A lifetime is a joint `'` followed by an
// Ident, and a `'` stands nowhere else. Groups nest properly, and each
// Open/Close pair shares its delimiter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/expected.hpp"
#include "base/vec.hpp"
#include "syntax/token.hpp"

namespace feldane::bridge {

inline constexpr std::uint32_t kWireMagic = 0x57444C46;
inline constexpr std::uint32_t kWireVersion = 1;
/// The magic of the compact form, whose records take 6 to 10 bytes.
inline constexpr std::uint32_t kCompactWireMagic = 0x43444C46;

/// The two forms of the format: records of 20 bytes, or compact ones.
enum class WireForm : std::uint8_t { Fixed, Compact };
inline constexpr std::size_t kWireHeaderSize = 20;
inline constexpr std::size_t kWireRecordSize = 20;

/// A decoded stream, the number of span handles its sender knows and the
/// form it came in.
struct WireTokens {
  syntax::TokenStream tokens;
  std::uint32_t span_count = 1;
  WireForm form = WireForm::Fixed;
};

/// Where the texts of decoded tokens are: copied into the stream's store,
/// or viewed in the buffer itself as texts of a call's input
/// (`syntax::TokenText::borrowed`), for a caller whose buffer outlives every
/// use of the tokens.
enum class WireTexts : std::uint8_t { Copied, Borrowed };

/// Reads a buffer of either form, checking every header field and every
/// record; anything out of place gives a message naming the first fault
/// found.
Expected<WireTokens, std::string> decode_wire(std::span<const std::uint8_t> bytes, WireTexts texts = WireTexts::Copied);

/// Writes `tokens` in `form` for a receiver that knows `span_count`
/// handles. Tokens that break the format (a handle the receiver does not
/// know, an unpaired delimiter, empty text, a bad punctuation character)
/// give a message.
Expected<Vec<std::uint8_t>, std::string> encode_wire(syntax::TokenView tokens, std::uint32_t span_count,
                                                     WireForm form = WireForm::Fixed);

/// The number of bytes `encode_wire` writes for `tokens`, or the same
/// message it gives.
Expected<std::size_t, std::string> wire_size(syntax::TokenView tokens, std::uint32_t span_count,
                                             WireForm form = WireForm::Fixed);
/// Writes the `wire_size(tokens, span_count, form)` bytes of `tokens` to
/// `out`, which holds room for them: for a caller that owns the buffer.
void write_wire(syntax::TokenView tokens, std::uint32_t span_count, std::uint8_t* out, WireForm form = WireForm::Fixed);

/// Whether `c` is one of Rust's punctuation characters.
bool is_wire_punct(char c);

}  // namespace feldane::bridge
