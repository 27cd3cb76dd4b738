// A hash index from texts to positions in a list its owner keeps, for sets
// and maps keyed by names: open addressing with linear probing, each slot a
// text's hash and its position. The owner gives the text at a position
// (`key_of`), so the index holds no views and copies with the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/always_inline.hpp"
#include "base/vec.hpp"
#include "util/fnv.hpp"

namespace feldane::util {

class TextIndex {
 public:
  /// No position: the answer for an absent text.
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};

  static std::uint32_t hash(std::string_view text) {
    const std::uint64_t h = fnv1a(text);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
  }

  FELDANE_ALWAYS_INLINE std::size_t size() const { return size_; }

  /// Room for `n` positions without growing.
  void reserve(std::size_t n) {
    if (n * 2 > slots_.size()) rehash(n);
  }

  /// The position whose text (`key_of(position)`) is `text`, or kNone.
  template <class KeyOf>
  std::uint32_t find(std::string_view text, const KeyOf& key_of) const {
    if (slots_.empty()) return kNone;
    const std::uint32_t h = hash(text);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.position == kNone) return kNone;
      if (s.hash == h && key_of(s.position) == text) return s.position;
    }
  }

  /// The position whose text is `text` if there is one; else adds
  /// `position` (not kNone) under `text` and answers kNone.
  template <class KeyOf>
  std::uint32_t find_or_add(std::string_view text, std::uint32_t position, const KeyOf& key_of) {
    if ((size_ + 1) * 2 > slots_.size()) rehash(size_ + 1);
    const std::uint32_t h = hash(text);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (s.position == kNone) {
        s = Slot{h, position};
        ++size_;
        return kNone;
      }
      if (s.hash == h && key_of(s.position) == text) return s.position;
    }
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t position = kNone;
  };

  // At least twice as many slots as `n`, a power of two: at most half of
  // them are full, so a probe ends soon at an empty one.
  void rehash(std::size_t n) {
    std::size_t capacity = 16;
    while (capacity < n * 2) capacity *= 2;
    Vec<Slot> old(capacity);
    old.swap(slots_);
    const std::size_t mask = capacity - 1;
    for (const Slot& s : old) {
      if (s.position == kNone) continue;
      std::size_t i = s.hash & mask;
      while (slots_[i].position != kNone) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }

  Vec<Slot> slots_;  // empty, or a power of two of them
  std::size_t size_ = 0;
};

}  // namespace feldane::util
