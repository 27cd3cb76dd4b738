/*
 * Decodes UTF-8 by hand: the lead byte fixes the sequence length and the smallest value that
 * length may carry, and continuation bytes add six bits apiece. A failed check consumes just the
 * lead byte, so the loop in decode_utf8 still moves forward and tries the next byte as a lead.
 */
#include "util/utf8.hpp"

namespace feldane::util {

namespace {

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

DecodedChar invalid(unsigned char b) { return {static_cast<char32_t>(0xDC00 + b), 1}; }

}  // namespace

DecodedChar decode_utf8_at(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};

  std::size_t length = 0;
  char32_t value = 0;
  char32_t min_value = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
    min_value = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
    min_value = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
    min_value = 0x10000;
  } else {
    return invalid(lead);
  }
  // Subtracting `pos` cannot wrap, since `pos` is below the size, and it keeps byte(i) inside
  // `text`.
  if (text.size() - pos < length) return invalid(lead);
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_continuation(byte(i))) return invalid(lead);
    value = (value << 6) | (byte(i) & 0x3F);
  }
  // The minimum catches overlong forms: C0 80 yields 0, below 0x80, so it decodes as U+DCC0, then
  // U+DC80.
  if (value < min_value || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return invalid(lead);
  return {value, length};
}

Vec<char32_t> decode_utf8(std::string_view text) {
  Vec<char32_t> out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const DecodedChar c = decode_utf8_at(text, pos);
    out.push_back(c.value);
    pos += c.length;
  }
  return out;
}

}  // namespace feldane::util
