// An owning pointer with value semantics, for recursive syntax nodes.
#pragma once

#include <utility>

#include "base/always_inline.hpp"

namespace feldane {

/// Owns one `T` on the heap; copying copies the `T`. Never null once built
/// from a value (a moved-from Box is only destroyed or assigned to).
///
/// Holds a plain pointer rather than a `std::unique_ptr`: `<memory>` is
/// among the costliest standard headers to parse, and every source file
/// that sees a syntax node includes this one.
template <class T>
class Box {
 public:
  // By reference, not by value: a value given moves once, onto the heap,
  // with no emptied parameter left to destroy at the caller.
  Box(T&& value) : p_(new T(static_cast<T&&>(value))) {}
  Box(const T& value) : p_(new T(value)) {}
  Box(const Box& other) : p_(new T(*other.p_)) {}
  FELDANE_ALWAYS_INLINE Box(Box&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  Box& operator=(const Box& other) {
    if (this != &other) reset(new T(*other.p_));
    return *this;
  }
  Box& operator=(Box&& other) noexcept {
    if (this != &other) {
      T* p = other.p_;
      other.p_ = nullptr;
      reset(p);
    }
    return *this;
  }
  ~Box() {
    static_assert(sizeof(T) > 0, "Box<T> is destroyed where T is complete");
    delete p_;
  }

  FELDANE_ALWAYS_INLINE T& operator*() { return *p_; }
  FELDANE_ALWAYS_INLINE const T& operator*() const { return *p_; }
  FELDANE_ALWAYS_INLINE T* operator->() { return p_; }
  FELDANE_ALWAYS_INLINE const T* operator->() const { return p_; }

 private:
  // Takes `p` before the old value goes, as `unique_ptr::reset` does: the
  // old value may own the one `p` was copied from.
  void reset(T* p) noexcept {
    T* old = p_;
    p_ = p;
    delete old;
  }

  T* p_;
};

}  // namespace feldane
