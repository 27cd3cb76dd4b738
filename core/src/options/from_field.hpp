// The options of the `FromField` derive: the outer options plus the magic
// fields `vis` and `ty`.
#pragma once

#include <utility>

#include "base/expected.hpp"
#include "base/optional.hpp"
#include "error/accumulator.hpp"
#include "error/error.hpp"
#include "options/keywords.hpp"
#include "options/magic_field.hpp"
#include "options/outer_from.hpp"
#include "syntax/ast.hpp"

namespace feldane::options {

struct FromFieldOptions {
  static constexpr Derive kDerive = Derive::FromField;

  OuterFrom base;
  /// The user's fields of these names (their own names and spans).
  Optional<MagicField> vis;
  Optional<MagicField> ty;

  explicit FromFieldOptions(OuterFrom base) : base(std::move(base)) {}

  /// Start values, then the container attributes and the body, whose errors
  /// come together (`parse_item`).
  static Result<FromFieldOptions> new_(const syntax::DeriveInput& input);

  void keywords(KeywordList& out) { base.keywords(out); }
  Result<Unit> parse_nested(const KeywordList& list, const syntax::Meta& item) { return base.parse_nested(list, item); }
  /// `vis` and `ty` are held by name, their attributes unread; other fields
  /// go to the outer options.
  Result<Unit> parse_field(const syntax::Field& field);
  void validate_body(Accumulator& errors) const { base.validate_body(errors); }
};

}  // namespace feldane::options
