// A magic field of the user's struct that receives a part of the input as
// it is (`ident`, `vis`, `ty`, ...): its name, and where its type stands, so
// that a field of the wrong type is reported at the type.
#pragma once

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

}  // namespace feldane::options
