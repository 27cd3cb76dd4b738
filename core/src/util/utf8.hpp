// Walking UTF-8 text one Unicode scalar value at a time.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/vec.hpp"

namespace feldane::util {

/// One decoded character: its scalar value and how many bytes it took.
struct DecodedChar {
  char32_t value = 0;
  std::size_t length = 1;
};

/// Decodes the character that starts at byte `pos` of `text` (which must be
/// less than `text.size()`). A byte that starts no well-formed sequence
/// (stray continuation byte, overlong form, surrogate, value past U+10FFFF,
/// truncated sequence) decodes alone to U+DC00 + the byte, a value no
/// well-formed sequence yields, so ill-formed input still compares
/// consistently.
DecodedChar decode_utf8_at(std::string_view text, std::size_t pos);

/// Every character of `text`, decoded as by `decode_utf8_at`.
Vec<char32_t> decode_utf8(std::string_view text);

}  // namespace feldane::util
