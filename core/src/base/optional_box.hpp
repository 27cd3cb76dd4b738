// An optional value kept on the heap, for options that are rarely given:
// absent, it takes one pointer instead of the room of a whole value.
#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace feldane {

/// Holds one `T` on the heap, or nothing; reads like a `std::optional<T>`
/// (`has_value`, `*`, `->`, `emplace`, `reset`, assignment from a `T` or
/// `std::nullopt`), and copying copies the `T`.
template <class T>
class OptionalBox {
 public:
  using value_type = T;

  OptionalBox() = default;
  OptionalBox(std::nullopt_t) {}
  OptionalBox(T value) : p_(std::make_unique<T>(std::move(value))) {}
  OptionalBox(const OptionalBox& other) : p_(other.p_ ? std::make_unique<T>(*other.p_) : nullptr) {}
  OptionalBox(OptionalBox&&) noexcept = default;
  OptionalBox& operator=(const OptionalBox& other) {
    if (this != &other) p_ = other.p_ ? std::make_unique<T>(*other.p_) : nullptr;
    return *this;
  }
  OptionalBox& operator=(OptionalBox&&) noexcept = default;
  OptionalBox& operator=(std::nullopt_t) {
    p_.reset();
    return *this;
  }
  ~OptionalBox() = default;

  template <class... Args>
  T& emplace(Args&&... args) {
    p_ = std::make_unique<T>(std::forward<Args>(args)...);
    return *p_;
  }
  void reset() { p_.reset(); }

  bool has_value() const { return p_ != nullptr; }
  explicit operator bool() const { return p_ != nullptr; }
  T& operator*() { return *p_; }
  const T& operator*() const { return *p_; }
  T* operator->() { return p_.get(); }
  const T* operator->() const { return p_.get(); }

 private:
  std::unique_ptr<T> p_;
};

}  // namespace feldane
