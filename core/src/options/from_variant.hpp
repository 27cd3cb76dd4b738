// The options of the `FromVariant` derive: the outer options plus the
// keyword `supports` (which shapes of the variant's fields are accepted) and
// the magic fields `fields` and `discriminant`.
#pragma once

#include <utility>

#include "base/expected.hpp"
#include "base/optional.hpp"
#include "error/accumulator.hpp"
#include "error/error.hpp"
#include "options/keyword_list.hpp"
#include "options/keywords.hpp"
#include "options/magic_field.hpp"
#include "options/outer_from.hpp"
#include "options/shape.hpp"
#include "syntax/ast.hpp"

namespace feldane::options {

struct FromVariantOptions {
  static constexpr Derive kDerive = Derive::FromVariant;

  OuterFrom base;
  /// The user's fields of these names (their own names and spans).
  Optional<MagicField> fields;
  Optional<MagicField> discriminant;
  /// Absent: no shape check is generated.
  Optional<DataShape> supports;

  explicit FromVariantOptions(OuterFrom base) : base(std::move(base)) {}

  /// Start values, then the container attributes and the body, whose errors
  /// come together (`parse_item`).
  static Result<FromVariantOptions> new_(const syntax::DeriveInput& input);

  /// `supports` (written twice: the later wins); everything else goes to
  /// the outer options.
  /// Appends this record's keywords, then those it hands on, to `out`.
  void keywords(KeywordList& out);
  Result<Unit> parse_nested(const KeywordList& list, const syntax::Meta& item);
  /// `discriminant` and `fields` are held by name, their attributes unread;
  /// other fields go to the outer options.
  Result<Unit> parse_field(const syntax::Field& field);
  void validate_body(Accumulator& errors) const { base.validate_body(errors); }
};

}  // namespace feldane::options
