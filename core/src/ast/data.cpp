/*
 * Turns the syntax tree's field kind into the `Style` that `Fields::empty_from` stores.
 */
#include "ast/data.hpp"

namespace feldane::ast {

Style style_of(const syntax::Fields& fields) {
  switch (fields.kind) {
    case syntax::Fields::Kind::Named:
      return Style::Struct;
    case syntax::Fields::Kind::Unnamed:
      return Style::Tuple;
    case syntax::Fields::Kind::Unit:
      // Leaves for the final return, which a value outside the enumerators reaches too.
      break;
  }
  return Style::Unit;
}

}  // namespace feldane::ast
