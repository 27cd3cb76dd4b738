// Writing wire buffers record by record, so that tests can build both good
// buffers and every kind of broken one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/wire.hpp"

namespace feldane::bridge::testing {

// Holds one 20-byte wire record in the order bytes() writes it: four single bytes, then four
// 32-bit words. Nothing checks the values, so a test can store a kind or an extent that decoding
// must refuse.
struct RawRecord {
  std::uint8_t kind = 0;
  std::uint8_t delimiter = 0;
  std::uint8_t spacing = 0;
  std::uint8_t punct = 0;
  std::uint32_t span = 0;
  std::uint32_t extent = 0;
  std::uint32_t text_offset = 0;
  std::uint32_t text_length = 0;
};

struct RawBuffer {
  std::uint32_t magic = kWireMagic;
  std::uint32_t version = kWireVersion;
  std::uint32_t span_count = 8;
  std::vector<RawRecord> records;
  std::string text;

  /// The bytes, with token_count and text_len taken from the contents.
  Vec<std::uint8_t> bytes() const {
    Vec<std::uint8_t> out;
    auto word = [&](std::uint32_t v) {
      // Lowest byte first, whatever the byte order of the host: 0x12345678 goes out as 78 56 34
      // 12.
      for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    word(magic);
    word(version);
    word(span_count);
    // Both sizes follow the contents, so a header that disagrees with them has to be made by
    // editing the finished bytes.
    word(static_cast<std::uint32_t>(records.size()));
    word(static_cast<std::uint32_t>(text.size()));
    for (const RawRecord& r : records) {
      out.insert(out.end(), {r.kind, r.delimiter, r.spacing, r.punct});
      word(r.span);
      word(r.extent);
      word(r.text_offset);
      word(r.text_length);
    }
    out.insert(out.end(), text.begin(), text.end());
    return out;
  }
};

// Record makers for the common kinds.
inline RawRecord ident(std::uint32_t offset, std::uint32_t length, std::uint32_t span = 1) {
  return {0, 0, 0, 0, span, 0, offset, length};
}
inline RawRecord punct(char c, std::uint8_t spacing = 0, std::uint32_t span = 1) {
  // Spacing 1 decodes as Joint and 0 as Alone, so the first `:` of `::` needs 1.
  return {1, 0, spacing, static_cast<std::uint8_t>(c), span, 0, 0, 0};
}
inline RawRecord literal(std::uint32_t offset, std::uint32_t length, std::uint32_t span = 1) {
  return {2, 0, 0, 0, span, 0, offset, length};
}
inline RawRecord open(std::uint8_t delimiter, std::uint32_t extent, std::uint32_t span = 1) {
  return {3, delimiter, 0, 0, span, extent, 0, 0};
}
inline RawRecord close(std::uint8_t delimiter, std::uint32_t extent, std::uint32_t span = 1) {
  return {4, delimiter, 0, 0, span, extent, 0, 0};
}

/// `r#type 'a ( [ 1u8 ] ) ::` spread over handles 1 to 8.
inline RawBuffer sample_buffer() {
  RawBuffer b;
  // A handle must be below the count, so 8 needs a count of 9. The extents below are distances in
  // tokens between partners: 3 + 4 = 7 for the parentheses and 4 + 2 = 6 for the brackets.
  b.span_count = 9;
  b.text = "r#typea1u8";
  b.records = {ident(0, 6, 1),   punct('\'', 1, 2), ident(6, 1, 3), open(0, 4, 4),    open(2, 2, 5),
               literal(7, 3, 6), close(2, 2, 7),    close(0, 4, 8), punct(':', 1, 1), punct(':', 0, 2)};
  return b;
}

}  // namespace feldane::bridge::testing
