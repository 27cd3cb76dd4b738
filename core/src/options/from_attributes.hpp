// The options of the `FromAttributes` derive: the outer options alone, with
// one rule: unless the struct is a newtype, it must name at least one
// attribute to read.
#pragma once

#include <utility>

#include "base/expected.hpp"
#include "error/accumulator.hpp"
#include "error/error.hpp"
#include "options/keywords.hpp"
#include "options/outer_from.hpp"
#include "syntax/ast.hpp"

namespace feldane::options {

struct FromAttributesOptions {
  static constexpr Derive kDerive = Derive::FromAttributes;

  OuterFrom base;

  explicit FromAttributesOptions(OuterFrom base) : base(std::move(base)) {}

  /// Start values, then the container attributes, then the body (an error
  /// of either ends here); then a record that is not a newtype and names no
  /// attributes is "FromAttributes without attributes collects nothing",
  /// without a span.
  static Result<FromAttributesOptions> new_(const syntax::DeriveInput& input);

  /// A struct body that is a tuple of exactly one field.
  bool is_newtype() const { return base.container.data.is_newtype(); }

  void keywords(KeywordList& out) { base.keywords(out); }
  Result<Unit> parse_nested(const KeywordList& list, const syntax::Meta& item) { return base.parse_nested(list, item); }
  Result<Unit> parse_field(const syntax::Field& field) { return base.parse_field(field); }
  void validate_body(Accumulator& errors) const { base.validate_body(errors); }
};

}  // namespace feldane::options
