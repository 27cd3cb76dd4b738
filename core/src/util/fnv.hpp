// 64-bit FNV-1a hashing.
#pragma once

#include <cstdint>
#include <string_view>

namespace feldane::util {

inline constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
inline constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

/// FNV-1a of the bytes of `bytes`, continuing from `state`.
constexpr std::uint64_t fnv1a(std::string_view bytes, std::uint64_t state = kFnvOffsetBasis) {
  for (char c : bytes) {
    state ^= static_cast<unsigned char>(c);
    state *= kFnvPrime;
  }
  return state;
}

}  // namespace feldane::util
