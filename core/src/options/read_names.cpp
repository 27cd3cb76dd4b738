#include "options/read_names.hpp"

#include <utility>

namespace feldane::options {

ReadNames::ReadNames(std::string_view item, std::size_t expected_items) : item_(item) {
  owners_.reserve(expected_items);
}

void ReadNames::add(std::string_view name, syntax::Span name_span,
                    const std::vector<meta::SpannedValue<std::string>>& aliases, Accumulator& errors) {
  ++current_;
  take(name, name_span, errors);
  for (const meta::SpannedValue<std::string>& alias : aliases) take(alias.value(), alias.span(), errors);
}

void ReadNames::take(std::string_view name, syntax::Span span, Accumulator& errors) {
  const auto [at, inserted] = owners_.try_emplace(name, current_);
  if (inserted) return;
  const std::string quoted = "`" + std::string(name) + "`";
  if (at->second == current_) {
    errors.push(Error::custom("The " + item_ + " is already read under the name " + quoted).with_span(span));
  } else {
    errors.push(Error::custom("Two " + item_ + "s are read under the name " + quoted).with_span(span));
  }
}

}  // namespace feldane::options
