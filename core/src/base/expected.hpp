// A value or an error, for every fallible operation of the engine.
#pragma once

#include <exception>
#include <new>
#include <type_traits>
#include <utility>

#include "base/always_inline.hpp"

namespace feldane {

/// The empty success value of operations that only succeed or fail.
struct Unit {
  friend bool operator==(const Unit&, const Unit&) = default;
};

namespace detail {

/// Thrown only through a bug: the side of an `Expected` that it does not
/// hold was asked for. A `std::exception`, so that the bridge reports it as
/// an internal error with this text.
class WrongSide : public std::exception {
 public:
  explicit WrongSide(const char* what) noexcept : what_(what) {}
  const char* what() const noexcept override { return what_; }

 private:
  const char* what_;  // a literal
};

/// Kept out of the callers' code, which only test the flag.
[[noreturn, gnu::cold, gnu::noinline]] inline void expected_wrong_side(bool wanted_value) {
  throw WrongSide(wanted_value ? "Expected: value() of an error" : "Expected: error() of a value");
}

}  // namespace detail

/// Either a `T` or an `E`. Construction from either side is implicit, so a
/// function returning `Expected<T, E>` can `return value;` or `return error;`.
/// `T` and `E` must be different types.
///
/// A tagged union of its own rather than a `std::variant`: the engine
/// instantiates it for well over a hundred pairs of types, and the
/// variant's layers of bases and visitor tables made a large part of the
/// engine's compile time.
template <class T, class E>
class Expected {
  static_assert(!std::is_same_v<T, E>, "Expected<T, E> needs two different types");
  static constexpr bool kNothrowMove =
      std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_constructible_v<E>;

 public:
  // By reference, not by value: a caller's `return value;` or `return
  // std::move(r).error();` then moves straight into place, with no
  // temporary to destroy (and no cleanup for it) at every return. Inline
  // everywhere, as the accessors below are (the engine's build compiles
  // at levels that inline nothing else): each is one construction or one
  // test of the flag, and a function per pair of types would outweigh it.
  // Casts stand for `std::move`, a function call too at those levels.
  FELDANE_ALWAYS_INLINE Expected(T&& value) : ok_(true) {
    ::new (static_cast<void*>(&value_)) T(static_cast<T&&>(value));
  }
  FELDANE_ALWAYS_INLINE Expected(const T& value) : ok_(true) { ::new (static_cast<void*>(&value_)) T(value); }
  FELDANE_ALWAYS_INLINE Expected(E&& error) : ok_(false) {
    ::new (static_cast<void*>(&error_)) E(static_cast<E&&>(error));
  }
  FELDANE_ALWAYS_INLINE Expected(const E& error) : ok_(false) { ::new (static_cast<void*>(&error_)) E(error); }

  Expected(const Expected& other) : ok_(other.ok_) {
    if (ok_) {
      ::new (static_cast<void*>(&value_)) T(other.value_);
    } else {
      ::new (static_cast<void*>(&error_)) E(other.error_);
    }
  }
  Expected(Expected&& other) noexcept(kNothrowMove) : ok_(other.ok_) { take(other); }
  Expected& operator=(const Expected& other) {
    if (this != &other) {
      Expected copy(other);
      *this = static_cast<Expected&&>(copy);
    }
    return *this;
  }
  Expected& operator=(Expected&& other) noexcept(kNothrowMove) {
    if (this != &other) {
      destroy();
      ok_ = other.ok_;
      take(other);
    }
    return *this;
  }
  // One function per pair of types, not inline: it runs at every exit of
  // every caller, the unwinding ones too.
  ~Expected() { destroy(); }

  FELDANE_ALWAYS_INLINE bool ok() const { return ok_; }
  FELDANE_ALWAYS_INLINE explicit operator bool() const { return ok_; }

  // The side asked for is checked on every access; the throw is out of line.
  FELDANE_ALWAYS_INLINE T& value() & {
    if (!ok_) detail::expected_wrong_side(true);
    return value_;
  }
  FELDANE_ALWAYS_INLINE const T& value() const& {
    if (!ok_) detail::expected_wrong_side(true);
    return value_;
  }
  FELDANE_ALWAYS_INLINE T&& value() && {
    if (!ok_) detail::expected_wrong_side(true);
    return static_cast<T&&>(value_);
  }

  FELDANE_ALWAYS_INLINE E& error() & {
    if (ok_) detail::expected_wrong_side(false);
    return error_;
  }
  FELDANE_ALWAYS_INLINE const E& error() const& {
    if (ok_) detail::expected_wrong_side(false);
    return error_;
  }
  FELDANE_ALWAYS_INLINE E&& error() && {
    if (ok_) detail::expected_wrong_side(false);
    return static_cast<E&&>(error_);
  }

  FELDANE_ALWAYS_INLINE T* operator->() { return &value(); }
  FELDANE_ALWAYS_INLINE const T* operator->() const { return &value(); }
  FELDANE_ALWAYS_INLINE T& operator*() & { return value(); }
  FELDANE_ALWAYS_INLINE const T& operator*() const& { return value(); }

 private:
  /// Moves `other`'s side, the one `ok_` already names, into place.
  FELDANE_ALWAYS_INLINE void take(Expected& other) noexcept(kNothrowMove) {
    if (ok_) {
      ::new (static_cast<void*>(&value_)) T(static_cast<T&&>(other.value_));
    } else {
      ::new (static_cast<void*>(&error_)) E(static_cast<E&&>(other.error_));
    }
  }
  FELDANE_ALWAYS_INLINE void destroy() {
    if (ok_) {
      value_.~T();
    } else {
      error_.~E();
    }
  }

  union {
    T value_;
    E error_;
  };
  bool ok_;
};

}  // namespace feldane
