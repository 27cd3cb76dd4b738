// `Vec<T>`, the engine's growable array: contiguous elements behind one
// pointer and two 32-bit counts.
//
// The engine's debug builds (-O0, -Og) inline nothing that is not forced:
// there every layer of `std::vector` (the vector, its base, iterators,
// allocator traits, construct and destroy helpers) is a function of its
// own for every element type. `Vec` forces its one-line members inline and
// grows through one function for all element types, which relocates the
// elements through a pointer to a small function per type (or `memcpy`,
// for trivially copyable ones); so an element type costs a few functions
// (copy, destroy, insert where used) instead of dozens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

#include "base/always_inline.hpp"

namespace feldane {

namespace vec_detail {

/// Moves `count` elements from `from` into the raw memory at `to` and
/// destroys the originals; the two do not overlap.
using Relocate = void (*)(void* to, void* from, std::size_t count) noexcept;

/// The most elements a `Vec` holds: its counts are 32 bits wide.
inline constexpr std::size_t kMaxSize = 0xFFFFFFFF;

/// Moves the `size` elements at `data` (with room for `capacity` of
/// `element_size` bytes each) into a new buffer with room for at least
/// `extra` more, frees the old one and returns the new one; `capacity`
/// becomes its room. Exactly that room when `exact`, else at least twice
/// `size`, as a vector grows. `relocate` moves the elements, or `memcpy`
/// when null. Throws `std::length_error` when more elements than
/// `kMaxSize` (or than fit in memory) are asked for, `std::bad_alloc` when
/// there is no memory; the elements are then left where they are.
void* grow(void* data, std::uint32_t size, std::uint32_t& capacity, std::size_t extra, bool exact,
           std::size_t element_size, Relocate relocate);

/// Frees a buffer made by `grow` (or null).
void release(void* data) noexcept;

/// Throws `std::out_of_range` for `index` into elements of `size`.
[[noreturn]] void out_of_range(std::size_t index, std::size_t size);

template <class T>
void relocate(void* to, void* from, std::size_t count) noexcept {
  T* const dst = static_cast<T*>(to);
  T* const src = static_cast<T*>(from);
  for (std::size_t i = 0; i < count; ++i) {
    ::new (static_cast<void*>(dst + i)) T(std::move(src[i]));
    src[i].~T();
  }
}

/// What relocates a `T`: null (`memcpy`) for a trivially copyable one.
/// A constant, so that choosing it emits no function.
template <class T, bool = std::is_trivially_copyable_v<T>>
inline constexpr Relocate relocator_of = &relocate<T>;
template <class T>
inline constexpr Relocate relocator_of<T, true> = nullptr;

}  // namespace vec_detail

/// A contiguous growable array, in the subset of `std::vector`'s interface
/// that the engine uses; iterators are plain pointers, so a `Vec` is a
/// contiguous range (`std::span<T>(vec)` views it). It grows as a vector
/// does (doubling), holds at most `vec_detail::kMaxSize` elements (asking
/// for more throws `std::length_error`), and needs element types that move
/// without throwing, as it relocates them when it grows. `T` may be
/// incomplete where a `Vec<T>` is declared, as in recursive syntax nodes.
template <class T>
class Vec {
 public:
  using value_type = T;
  using size_type = std::size_t;
  using iterator = T*;
  using const_iterator = const T*;

  Vec() noexcept = default;
  FELDANE_ALWAYS_INLINE Vec(std::initializer_list<T> items) { append_copies(items.begin(), items.size()); }
  /// `count` value-initialized elements.
  explicit Vec(std::size_t count) {
    reserve(count);
    for (std::size_t i = 0; i < count; ++i) ::new (static_cast<void*>(data_ + i)) T();
    size_ = static_cast<std::uint32_t>(count);
  }
  /// A copy of each element of [first, last), converted to `T`.
  template <class It>
  requires(!std::is_integral_v<It>) Vec(It first, It last) { assign(first, last); }
  Vec(const Vec& other) { append_copies(other.data_, other.size_); }
  // Plain assignments rather than `std::exchange` and `std::swap`, which
  // would be functions of their own for every element type at -O0.
  FELDANE_ALWAYS_INLINE Vec(Vec&& other) noexcept : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
    other.forget();
  }
  Vec& operator=(const Vec& other) {
    if (this != &other) {
      clear();
      append_copies(other.data_, other.size_);
    }
    return *this;
  }
  FELDANE_ALWAYS_INLINE Vec& operator=(Vec&& other) noexcept {
    if (this != &other) {
      free_all();
      data_ = other.data_;
      size_ = other.size_;
      capacity_ = other.capacity_;
      other.forget();
    }
    return *this;
  }
  FELDANE_ALWAYS_INLINE ~Vec() { free_all(); }

  FELDANE_ALWAYS_INLINE std::size_t size() const noexcept { return size_; }
  FELDANE_ALWAYS_INLINE std::size_t capacity() const noexcept { return capacity_; }
  FELDANE_ALWAYS_INLINE bool empty() const noexcept { return size_ == 0; }
  FELDANE_ALWAYS_INLINE T* data() noexcept { return data_; }
  FELDANE_ALWAYS_INLINE const T* data() const noexcept { return data_; }
  FELDANE_ALWAYS_INLINE T* begin() noexcept { return data_; }
  FELDANE_ALWAYS_INLINE const T* begin() const noexcept { return data_; }
  FELDANE_ALWAYS_INLINE T* end() noexcept { return data_ + size_; }
  FELDANE_ALWAYS_INLINE const T* end() const noexcept { return data_ + size_; }
  FELDANE_ALWAYS_INLINE T& operator[](std::size_t i) noexcept { return data_[i]; }
  FELDANE_ALWAYS_INLINE const T& operator[](std::size_t i) const noexcept { return data_[i]; }
  /// The element at `i`; throws `std::out_of_range` past the end.
  FELDANE_ALWAYS_INLINE T& at(std::size_t i) {
    if (i >= size_) vec_detail::out_of_range(i, size_);
    return data_[i];
  }
  FELDANE_ALWAYS_INLINE const T& at(std::size_t i) const {
    if (i >= size_) vec_detail::out_of_range(i, size_);
    return data_[i];
  }
  FELDANE_ALWAYS_INLINE T& front() noexcept { return data_[0]; }
  FELDANE_ALWAYS_INLINE const T& front() const noexcept { return data_[0]; }
  FELDANE_ALWAYS_INLINE T& back() noexcept { return data_[size_ - 1]; }
  FELDANE_ALWAYS_INLINE const T& back() const noexcept { return data_[size_ - 1]; }

  /// Room for `count` elements in all, without another allocation.
  FELDANE_ALWAYS_INLINE void reserve(std::size_t count) {
    if (count > capacity_) grow(count - size_, true);
  }

  FELDANE_ALWAYS_INLINE void push_back(const T& value) { emplace_back(value); }
  FELDANE_ALWAYS_INLINE void push_back(T&& value) { emplace_back(std::move(value)); }
  template <class... Args>
  FELDANE_ALWAYS_INLINE T& emplace_back(Args&&... args) {
    if (size_ == capacity_) return emplace_back_grown(std::forward<Args>(args)...);
    T* const at = ::new (static_cast<void*>(data_ + size_)) T(std::forward<Args>(args)...);
    ++size_;
    return *at;
  }
  FELDANE_ALWAYS_INLINE void pop_back() noexcept {
    --size_;
    if constexpr (!std::is_trivially_destructible_v<T>) data_[size_].~T();
  }
  FELDANE_ALWAYS_INLINE void clear() noexcept {
    if constexpr (!std::is_trivially_destructible_v<T>) destroy(data_, data_ + size_);
    size_ = 0;
  }
  FELDANE_ALWAYS_INLINE void swap(Vec& other) noexcept {
    T* const data = data_;
    const std::uint32_t size = size_;
    const std::uint32_t capacity = capacity_;
    data_ = other.data_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.data_ = data;
    other.size_ = size;
    other.capacity_ = capacity;
  }

  /// `count` elements: the first ones kept, the rest value-initialized
  /// (or copies of `value`).
  void resize(std::size_t count) { resize_with(count, nullptr); }
  void resize(std::size_t count, T value) { resize_with(count, &value); }

  /// Replaces the elements with copies of [first, last), converted to `T`.
  template <class It>
  void assign(It first, It last) {
    clear();
    std::size_t count = 0;
    for (It i = first; i != last; ++i) ++count;
    reserve(count);
    for (; first != last; ++first) {
      ::new (static_cast<void*>(data_ + size_)) T(*first);
      ++size_;
    }
  }

  /// Inserts `value` before `pos`; returns where it now is.
  T* insert(const T* pos, T&& value) {
    const std::size_t index = static_cast<std::size_t>(pos - data_);
    T moved(std::move(value));  // before the buffer moves: it may be an element
    if (size_ == capacity_) grow(1, false);
    T* const p = data_ + index;
    shift_up(p, data_ + size_, 1);
    ::new (static_cast<void*>(p)) T(std::move(moved));
    ++size_;
    return p;
  }

  T* insert(const T* pos, const T& value) { return insert(pos, T(value)); }

  T* insert(const T* pos, std::initializer_list<T> items) { return insert(pos, items.begin(), items.end()); }

  /// Removes the elements of [first, last); returns where the one after
  /// them now is.
  T* erase(const T* first, const T* last) noexcept {
    T* const p = data_ + (first - data_);
    const std::size_t count = static_cast<std::size_t>(last - first);
    if (count == 0) return p;
    destroy(p, p + count);
    shift_down(p + count, data_ + size_, count);
    size_ -= static_cast<std::uint32_t>(count);
    return p;
  }
  T* erase(const T* pos) noexcept { return erase(pos, pos + 1); }

  /// Inserts copies of [first, last), which lies outside this `Vec`, before
  /// `pos`; returns where the first of them now is. If a copy throws, the
  /// elements are as they were.
  template <class It>
  T* insert(const T* pos, It first, It last) {
    const std::size_t index = static_cast<std::size_t>(pos - data_);
    std::size_t count = 0;
    for (It i = first; i != last; ++i) ++count;
    if (count > capacity_ - size_) grow(count, false);
    T* const p = data_ + index;
    T* const end = data_ + size_;
    shift_up(p, end, count);
    std::size_t built = 0;
    try {
      for (; first != last; ++first, ++built) ::new (static_cast<void*>(p + built)) T(*first);
    } catch (...) {
      destroy(p, p + built);
      shift_down(p + count, end + count, count);
      throw;
    }
    size_ += static_cast<std::uint32_t>(count);
    return p;
  }

  friend bool operator==(const Vec& a, const Vec& b) {
    if (a.size_ != b.size_) return false;
    for (std::uint32_t i = 0; i < a.size_; ++i) {
      if (!(a.data_[i] == b.data_[i])) return false;
    }
    return true;
  }

 private:
  FELDANE_ALWAYS_INLINE void grow(std::size_t extra, bool exact) {
    static_assert(std::is_nothrow_move_constructible_v<T>, "Vec relocates its elements: their moves must not throw");
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "Vec allocates with the default alignment");
    data_ = static_cast<T*>(
        vec_detail::grow(data_, size_, capacity_, extra, exact, sizeof(T), vec_detail::relocator_of<T>));
  }

  // Lets go of the buffer without freeing it (it was moved away).
  FELDANE_ALWAYS_INLINE void forget() noexcept {
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
  }

  FELDANE_ALWAYS_INLINE void free_all() noexcept {
    if constexpr (!std::is_trivially_destructible_v<T>) destroy(data_, data_ + size_);
    vec_detail::release(data_);
  }

  static void destroy(T* first, T* last) noexcept {
    for (; first != last; ++first) first->~T();
  }

  // Moves [first, last) `by` places towards the end, into raw memory or
  // places already moved from; the places left are raw.
  static void shift_up(T* first, T* last, std::size_t by) noexcept {
    if (first == last) return;
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::memmove(static_cast<void*>(first + by), static_cast<const void*>(first),
                   static_cast<std::size_t>(last - first) * sizeof(T));
    } else {
      while (last != first) {
        --last;
        ::new (static_cast<void*>(last + by)) T(std::move(*last));
        last->~T();
      }
    }
  }

  // Moves [first, last) `by` places towards the start, into raw places.
  static void shift_down(T* first, T* last, std::size_t by) noexcept {
    if (first == last) return;
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::memmove(static_cast<void*>(first - by), static_cast<const void*>(first),
                   static_cast<std::size_t>(last - first) * sizeof(T));
    } else {
      for (; first != last; ++first) {
        ::new (static_cast<void*>(first - by)) T(std::move(*first));
        first->~T();
      }
    }
  }

  // Appends copies of `count` elements from outside this `Vec`, into room
  // reserved for exactly them if there is not enough.
  void append_copies(const T* from, std::size_t count) {
    reserve(size_ + count);
    for (std::size_t i = 0; i < count; ++i) {
      ::new (static_cast<void*>(data_ + size_)) T(from[i]);
      ++size_;
    }
  }

  // The new element is built before the buffer moves: `args` may refer to
  // an element of this very `Vec`.
  template <class... Args>
  T& emplace_back_grown(Args&&... args) {
    T value(std::forward<Args>(args)...);
    grow(1, false);
    T* const at = ::new (static_cast<void*>(data_ + size_)) T(std::move(value));
    ++size_;
    return *at;
  }

  void resize_with(std::size_t count, const T* value) {
    if (count <= size_) {
      if constexpr (!std::is_trivially_destructible_v<T>) destroy(data_ + count, data_ + size_);
      size_ = static_cast<std::uint32_t>(count);
      return;
    }
    if (count > capacity_) grow(count - size_, false);
    for (std::size_t i = size_; i < count; ++i) {
      if (value != nullptr) {
        ::new (static_cast<void*>(data_ + i)) T(*value);
      } else {
        ::new (static_cast<void*>(data_ + i)) T();
      }
      ++size_;
    }
  }

  T* data_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

}  // namespace feldane
