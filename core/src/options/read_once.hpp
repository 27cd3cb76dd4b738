// Reading a keyword that may be written once.
#pragma once

#include <optional>
#include <utility>

#include "base/expected.hpp"
#include "error/error.hpp"
#include "meta/from_meta.hpp"
#include "syntax/ast.hpp"

namespace feldane::options {

/// Reads `item`'s value into `slot` with `T`'s reader. When `slot` is set
/// already the keyword is a duplicate: "Duplicate field `...`" with the
/// item's path, at the item, and the value is not read. A reader's error
/// is returned unchanged and nothing is stored.
template <class T>
Result<Unit> read_once(std::optional<T>& slot, const syntax::Meta& item) {
  if (slot) return Error::duplicate_field_path(item.path).with_span(item.node_span());
  Result<T> value = meta::from_meta<T>(item);
  if (!value.ok()) return std::move(value).error();
  slot = std::move(value).value();
  return Unit{};
}

}  // namespace feldane::options
