// The options of the `FromTypeParam` derive: the outer options plus the
// magic fields `bounds` and `default` (the parameter's default type, unrelated
// to the keyword `default`).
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

struct FromTypeParamOptions {
  static constexpr Derive kDerive = Derive::FromTypeParam;

  OuterFrom base;
  /// The user's fields of these names (their own names and spans).
  Optional<MagicField> bounds;
  /// `default_` because `default` is a keyword.
  Optional<MagicField> default_;

  explicit FromTypeParamOptions(OuterFrom base) : base(std::move(base)) {}

  /// Start values, then the container attributes and the body, whose errors
  /// come together (`parse_item`).
  static Result<FromTypeParamOptions> new_(const syntax::DeriveInput& input);

  void keywords(KeywordList& out) { base.keywords(out); }
  Result<Unit> parse_nested(const KeywordList& list, const syntax::Meta& item) { return base.parse_nested(list, item); }
  /// `bounds` and `default` are held by name, their attributes unread; other
  /// fields go to the outer options.
  Result<Unit> parse_field(const syntax::Field& field);
  void validate_body(Accumulator& errors) const { base.validate_body(errors); }
};

}  // namespace feldane::options
