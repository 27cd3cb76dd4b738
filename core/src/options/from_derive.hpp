// The options of the `FromDeriveInput` derive: the outer options plus the
// keyword `supports` (which input shapes are accepted) and the magic fields
// `vis`, `generics` and `data`.
#pragma once

#include <utility>

#include "base/expected.hpp"
#include "base/optional.hpp"
#include "error/accumulator.hpp"
#include "error/error.hpp"
#include "options/forwarded_field.hpp"
#include "options/keyword_list.hpp"
#include "options/keywords.hpp"
#include "options/magic_field.hpp"
#include "options/outer_from.hpp"
#include "options/shape.hpp"
#include "syntax/ast.hpp"

namespace feldane::options {

struct FdiOptions {
  static constexpr Derive kDerive = Derive::FromDeriveInput;

  OuterFrom base;
  /// The user's fields of these names (their own names and spans).
  Optional<MagicField> vis;
  Optional<MagicField> generics;
  /// The user's field named `data`, which receives the input's body.
  Optional<ForwardedField> data;
  /// Absent: no shape check is generated.
  Optional<DeriveInputShapeSet> supports;

  explicit FdiOptions(OuterFrom base) : base(std::move(base)) {}

  /// Start values, then the container attributes and the body, whose errors
  /// come together (`parse_item`).
  static Result<FdiOptions> new_(const syntax::DeriveInput& input);

  /// `supports` (written twice: the later wins); everything else goes to
  /// the outer options.
  /// Appends this record's keywords, then those it hands on, to `out`.
  void keywords(KeywordList& out);
  Result<Unit> parse_nested(const KeywordList& list, const syntax::Meta& item);
  /// `vis` and `generics` are held by name, their attributes unread; `data`
  /// becomes a forwarded field; other fields go to the outer options.
  Result<Unit> parse_field(const syntax::Field& field);
  void validate_body(Accumulator& errors) const { base.validate_body(errors); }
};

}  // namespace feldane::options
