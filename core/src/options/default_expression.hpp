// How a value is produced when the input does not supply it, as the options
// readers record it: `default` (the type's `Default`), `default = path` (call
// the path), or inherited from the container's default value.
#pragma once

#include <utility>

#include "base/expected.hpp"
#include "base/optional_box.hpp"
#include "error/error.hpp"
#include "syntax/ast.hpp"

namespace feldane::options {

struct DefaultExpression {
  enum class Kind { Inherit, Explicit, Trait };

  Kind kind = Kind::Trait;
  /// Explicit: the function to call with no arguments. Boxed, so that the
  /// common `Trait` and `Inherit` forms, one per field of a wide struct,
  /// carry no empty path.
  OptionalBox<syntax::Path> path;
  /// Trait: the span of the keyword that asked for it, where a type without
  /// `Default` is reported.
  syntax::Span span;

  /// Take the value from the same field of the container's default.
  static DefaultExpression Inherit() { return DefaultExpression{Kind::Inherit, {}, {}}; }
  static DefaultExpression Explicit(syntax::Path path) {
    return DefaultExpression{Kind::Explicit, std::move(path), {}};
  }
  static DefaultExpression Trait(syntax::Span span) { return DefaultExpression{Kind::Trait, {}, span}; }

  bool is_inherit() const { return kind == Kind::Inherit; }
  bool is_explicit() const { return kind == Kind::Explicit; }
  bool is_trait() const { return kind == Kind::Trait; }
};

/// A word is `Trait` at the item; `= path` or `= "path"` is `Explicit`; a
/// list is "Unexpected meta-item format `list`" at the item.
Result<Unit> read_default_expression(const syntax::Meta& item, DefaultExpression& out);

}  // namespace feldane::options
