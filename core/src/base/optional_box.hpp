// An optional value kept on the heap, for options that are rarely given:
// absent, it takes one pointer instead of the room of a whole value.
#pragma once

#include <optional>
#include <utility>

#include "base/always_inline.hpp"

namespace feldane {

/// Holds one `T` on the heap, or nothing; reads like a `std::optional<T>`
/// (`has_value`, `*`, `->`, `emplace`, `reset`, assignment from a `T` or
/// `std::nullopt`), and copying copies the `T`. A plain pointer, as in
/// `Box`, keeps `<memory>` out of the files that include it.
template <class T>
class OptionalBox {
 public:
  using value_type = T;

  FELDANE_ALWAYS_INLINE OptionalBox() = default;
  FELDANE_ALWAYS_INLINE OptionalBox(std::nullopt_t) {}
  // By reference, as in `Box`: the value moves once, onto the heap.
  OptionalBox(T&& value) : p_(new T(static_cast<T&&>(value))) {}
  OptionalBox(const T& value) : p_(new T(value)) {}
  OptionalBox(const OptionalBox& other) : p_(other.p_ ? new T(*other.p_) : nullptr) {}
  FELDANE_ALWAYS_INLINE OptionalBox(OptionalBox&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  OptionalBox& operator=(const OptionalBox& other) {
    if (this != &other) replace(other.p_ ? new T(*other.p_) : nullptr);
    return *this;
  }
  OptionalBox& operator=(OptionalBox&& other) noexcept {
    if (this != &other) {
      T* p = other.p_;
      other.p_ = nullptr;
      replace(p);
    }
    return *this;
  }
  FELDANE_ALWAYS_INLINE OptionalBox& operator=(std::nullopt_t) {
    replace(nullptr);
    return *this;
  }
  ~OptionalBox() {
    static_assert(sizeof(T) > 0, "OptionalBox<T> is destroyed where T is complete");
    delete p_;
  }

  template <class... Args>
  T& emplace(Args&&... args) {
    replace(new T(std::forward<Args>(args)...));
    return *p_;
  }
  FELDANE_ALWAYS_INLINE void reset() { replace(nullptr); }

  FELDANE_ALWAYS_INLINE bool has_value() const { return p_ != nullptr; }
  FELDANE_ALWAYS_INLINE explicit operator bool() const { return p_ != nullptr; }
  FELDANE_ALWAYS_INLINE T& operator*() { return *p_; }
  FELDANE_ALWAYS_INLINE const T& operator*() const { return *p_; }
  FELDANE_ALWAYS_INLINE T* operator->() { return p_; }
  FELDANE_ALWAYS_INLINE const T* operator->() const { return p_; }

 private:
  // Takes `p` before the old value goes, as `unique_ptr::reset` does: the
  // old value may own what `p` was built from.
  void replace(T* p) noexcept {
    T* old = p_;
    p_ = p;
    delete old;
  }

  T* p_ = nullptr;
};

}  // namespace feldane
