/*
 * Grows and frees the raw buffers behind every `Vec<T>`, knowing elements only by their size and
 * by the function that moves them.
 */
#include "base/vec.hpp"

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

namespace feldane::vec_detail {

void* grow(void* data, std::uint32_t size, std::uint32_t& capacity, std::size_t extra, bool exact,
           std::size_t element_size, Relocate relocate) {
  // Both bounds keep `room * element_size` below PTRDIFF_MAX.
  std::size_t most = static_cast<std::size_t>(PTRDIFF_MAX) / element_size;
  if (most > kMaxSize) most = kMaxSize;
  // `size > most` is tested first, so `most - size` cannot wrap.
  if (size > most || extra > most - size) throw std::length_error("feldane::Vec: too many elements");
  std::size_t room = std::size_t{size} + extra;
  // Doubling stops at `most`: size 3 with 1 extra gets room for 6, while 3 with 10 extra keeps 13.
  if (!exact && room < std::size_t{size} * 2) room = std::size_t{size} * 2 < most ? std::size_t{size} * 2 : most;
  const std::size_t bytes = room * element_size;
  // Last step that can throw, with `data` and `capacity` still untouched.
  void* const fresh = ::operator new(bytes);
  if (size != 0) {
    if (relocate != nullptr) {
      relocate(fresh, data, size);
    } else {
      std::memcpy(fresh, data, size * element_size);
    }
  }
  ::operator delete(data);
  capacity = static_cast<std::uint32_t>(room);
  return fresh;
}

void release(void* data) noexcept { ::operator delete(data); }

void out_of_range(std::size_t index, std::size_t size) {
  throw std::out_of_range("feldane::Vec: index " + std::to_string(index) + " of " + std::to_string(size) + " elements");
}

}  // namespace feldane::vec_detail
