// A value or an error, for every fallible operation of the engine.
#pragma once

#include <utility>
#include <variant>

namespace feldane {

/// The empty success value of operations that only succeed or fail.
struct Unit {
  friend bool operator==(const Unit&, const Unit&) = default;
};

/// Either a `T` or an `E`. Construction from either side is implicit, so a
/// function returning `Expected<T, E>` can `return value;` or `return error;`.
/// `T` and `E` must be different types.
template <class T, class E>
class Expected {
 public:
  Expected(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Expected(E error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(v_); }
  const T& value() const& { return std::get<0>(v_); }
  T&& value() && { return std::get<0>(std::move(v_)); }

  E& error() & { return std::get<1>(v_); }
  const E& error() const& { return std::get<1>(v_); }
  E&& error() && { return std::get<1>(std::move(v_)); }

  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

 private:
  std::variant<T, E> v_;
};

}  // namespace feldane
