// A value together with the span it was read from, so that later checks can
// point at the value the user wrote.
#pragma once

#include <utility>

#include "base/always_inline.hpp"
#include "error/error.hpp"
#include "syntax/ast.hpp"

namespace feldane::meta {

template <class T>
class SpannedValue {
 public:
  /// `T`'s default value at the call site.
  SpannedValue() : value_(), span_(syntax::Span::call_site()) {}
  SpannedValue(T value, syntax::Span span) : value_(std::move(value)), span_(span) {}

  FELDANE_ALWAYS_INLINE syntax::Span span() const { return span_; }
  FELDANE_ALWAYS_INLINE const T& value() const { return value_; }
  FELDANE_ALWAYS_INLINE T& value() { return value_; }
  FELDANE_ALWAYS_INLINE const T& operator*() const { return value_; }
  FELDANE_ALWAYS_INLINE T& operator*() { return value_; }
  FELDANE_ALWAYS_INLINE const T* operator->() const { return &value_; }
  FELDANE_ALWAYS_INLINE T* operator->() { return &value_; }

 private:
  T value_;
  syntax::Span span_;
};

}  // namespace feldane::meta
