// A value that is either borrowed from a longer-lived owner or owned here,
// for results that are usually a reference into a record but sometimes made
// on the spot.
#pragma once

#include <utility>
#include <variant>

namespace feldane::meta {

template <class T>
class MaybeOwned {
 public:
  static MaybeOwned borrowed(const T& value) { return MaybeOwned(&value); }
  static MaybeOwned owned(T value) { return MaybeOwned(std::move(value)); }

  bool is_owned() const { return v_.index() == 1; }
  const T& get() const { return v_.index() == 0 ? *std::get<0>(v_) : std::get<1>(v_); }
  const T& operator*() const { return get(); }
  const T* operator->() const { return &get(); }

 private:
  explicit MaybeOwned(const T* p) : v_(std::in_place_index<0>, p) {}
  explicit MaybeOwned(T value) : v_(std::in_place_index<1>, std::move(value)) {}
  std::variant<const T*, T> v_;
};

}  // namespace feldane::meta
