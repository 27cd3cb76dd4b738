// The magic fields of the attribute-reading derives (`ident`, `vis`, `ty`,
// ...) are filled from the input, never from an attribute: the record of
// such a field (its name, and where its type stands, so that a field of the
// wrong type is reported at the type), and what a helper attribute on it may
// and may not say.
#pragma once

#include <string_view>

#include "base/expected.hpp"
#include "error/error.hpp"
#include "syntax/ast.hpp"
#include "syntax/token.hpp"

namespace feldane::options {

struct MagicField {
  syntax::Ident ident;
  /// The field's type, from its first token to its last.
  syntax::Span ty;

  /// The record of a named field.
  static MagicField of(const syntax::Field& field) { return MagicField{*field.ident, field.ty.node_span()}; }
};

/// "`default` cannot be used on the magic field `name`, which is always
/// filled from the input", at `item`.
Error default_on_magic_field(std::string_view name, const syntax::Meta& item);

/// The helper attributes of a magic field are not read, but a `default`
/// among them can never apply: each is an error at its keyword. Attributes
/// that do not split into items are left alone, as every other keyword is.
Result<Unit> check_magic_field(const syntax::Field& field);

}  // namespace feldane::options
