// The names an item (a field or a variant) is read under: its name and the
// aliases given with `alias = "..."`, and the check that no two readable
// items of one set share any of them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/vec.hpp"
#include "error/accumulator.hpp"
#include "meta/spanned_value.hpp"
#include "syntax/ast.hpp"
#include "util/text_index.hpp"

namespace feldane::options {

/// The names of one set of fields (or of variants), item by item in source
/// order. A name taken by an earlier item is an error at the later name:
/// "Two fields are read under the name `x`" when another item has it,
/// "The field is already read under the name `x`" when the same item does
/// (an alias equal to its name, or an alias given twice). The names must
/// outlive the check; lookups are hashed, so a set of any size is checked
/// in linear time.
class ReadNames {
 public:
  /// `item` names one of the items: "field" or "variant".
  ReadNames(std::string_view item, std::size_t expected_items);

  /// Registers the next item: `name` at `name_span`, then its aliases.
  void add(std::string_view name, syntax::Span name_span, const Vec<meta::SpannedValue<std::string>>& aliases,
           Accumulator& errors);

 private:
  void take(std::string_view name, syntax::Span span, Accumulator& errors);

  std::string item_;
  // Every name taken, with the item that took it (counted from 1).
  Vec<std::string_view> names_;
  Vec<std::size_t> owners_;
  util::TextIndex index_;  // into names_
  std::size_t current_ = 0;
};

}  // namespace feldane::options
