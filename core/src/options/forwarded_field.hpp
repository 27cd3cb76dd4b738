// A magic field of the user's struct that receives data forwarded from the
// input (`attrs`, `data`): its name, and the `with` function that converts
// what it receives.
#pragma once

#include "base/expected.hpp"
#include "base/optional.hpp"
#include "error/error.hpp"
#include "options/keyword_list.hpp"
#include "syntax/ast.hpp"

namespace feldane::options {

struct ForwardedField {
  syntax::Ident ident;
  Optional<syntax::Path> with;

  /// The field's name and no `with`, then the field's helper attributes
  /// (all their errors together). An unnamed field is "forwarded field must
  /// be named field" at the field.
  static Result<ForwardedField> from_field(const syntax::Field& field);

  /// Reads `with = path` (or `with = "path"`); twice is "Duplicate field
  /// `with`", `default` the error of a magic field (`check_magic_field`),
  /// anything else an unknown field with `with` as the one alternative. All
  /// at the whole item.
  Result<Unit> parse_nested(const KeywordList& list, const syntax::Meta& item);
  /// Appends `with` to `out`.
  void keywords(KeywordList& out);
};

}  // namespace feldane::options
