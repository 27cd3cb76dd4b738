// Test helper: a value read by its plain reader, returned as a value or the
// reader's error, so a table of cases can name the type it reads.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "meta/read_value.hpp"

namespace feldane::testing {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

/// `T` read from `item`; `std::optional<T>` reads `T` and wraps it.
template <class T>
Result<T> read_as(const syntax::Meta& item) {
  if constexpr (IsOptional<T>::value) {
    Result<typename T::value_type> r = read_as<typename T::value_type>(item);
    if (!r.ok()) return std::move(r).error();
    return T(std::move(r).value());
  } else if constexpr (std::is_same_v<T, meta::Callable>) {
    Optional<meta::Callable> out;
    Result<Unit> r = meta::read_value(item, out);
    if (!r.ok()) return std::move(r).error();
    return std::move(*out);
  } else {
    T out{};
    Result<Unit> r = meta::read_value(item, out);
    if (!r.ok()) return std::move(r).error();
    return out;
  }
}

}  // namespace feldane::testing
