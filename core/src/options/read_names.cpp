/*
 * Checks names for clashes through a hash index that holds positions into `names_`. `add` steps
 * the item number, then passes the name and its aliases to `take`, which looks the name up and
 * either records it with its owner or reports an error.
 */
#include "options/read_names.hpp"

#include <cstdint>
#include <utility>

namespace feldane::options {

ReadNames::ReadNames(std::string_view item, std::size_t expected_items) : item_(item) {
  names_.reserve(expected_items);
  owners_.reserve(expected_items);
  index_.reserve(expected_items);
}

void ReadNames::add(std::string_view name, syntax::Span name_span, const Vec<meta::SpannedValue<std::string>>& aliases,
                    Accumulator& errors) {
  ++current_;
  take(name, name_span, errors);
  for (const meta::SpannedValue<std::string>& alias : aliases) take(alias.value(), alias.span(), errors);
}

void ReadNames::take(std::string_view name, syntax::Span span, Accumulator& errors) {
  const auto key_of = [this](std::uint32_t at) { return names_[at]; };
  // The position offered for a new name is the current size, so the two pushes below must follow
  // at once and keep both vectors the same length.
  const std::uint32_t at = index_.find_or_add(name, static_cast<std::uint32_t>(names_.size()), key_of);
  if (at == util::TextIndex::kNone) {
    names_.push_back(name);
    owners_.push_back(current_);
    return;
  }
  const std::string quoted = "`" + std::string(name) + "`";
  if (owners_[at] == current_) {
    errors.push(Error::custom("The " + item_ + " is already read under the name " + quoted).with_span(span));
  } else {
    errors.push(Error::custom("Two " + item_ + "s are read under the name " + quoted).with_span(span));
  }
}

}  // namespace feldane::options
