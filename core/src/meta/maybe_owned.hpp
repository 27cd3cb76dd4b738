// A value that is either borrowed from a longer-lived owner or owned here,
// for results that are usually a reference into a record but sometimes made
// on the spot.
#pragma once

#include <utility>

#include "base/always_inline.hpp"
#include "base/optional.hpp"

namespace feldane::meta {

template <class T>
class MaybeOwned {
 public:
  static MaybeOwned borrowed(const T& value) { return MaybeOwned(&value); }
  static MaybeOwned owned(T value) { return MaybeOwned(std::move(value)); }

  FELDANE_ALWAYS_INLINE bool is_owned() const { return owned_.has_value(); }
  FELDANE_ALWAYS_INLINE const T& get() const { return owned_ ? *owned_ : *borrowed_; }
  FELDANE_ALWAYS_INLINE const T& operator*() const { return get(); }
  FELDANE_ALWAYS_INLINE const T* operator->() const { return &get(); }

 private:
  explicit MaybeOwned(const T* p) : borrowed_(p) {}
  explicit MaybeOwned(T value) : owned_(std::move(value)) {}
  const T* borrowed_ = nullptr;  // when not owned
  Optional<T> owned_;
};

}  // namespace feldane::meta
