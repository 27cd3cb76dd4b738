// The code that reads one set of named fields from nested meta items: the
// loop that fills the field locals by name, the presence checks and the
// entries of the struct literal. Used for a struct's fields and for the
// fields of a struct variant.
#pragma once

#include <string_view>
#include <vector>

#include "ast/data.hpp"
#include "codegen/field.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

class FieldsGen {
 public:
  FieldsGen(const ast::Fields<Field>& fields, bool allow_unknown_fields)
      : fields_(&fields), allow_unknown_fields_(allow_unknown_fields) {}

  /// The locals of every field. Only for named fields.
  syntax::TokenStream declarations() const;
  /// `for __item in __items { ... }`, reading every item into the locals;
  /// needs `__items` and `__errors` in scope.
  syntax::TokenStream core_loop() const;
  /// The presence check of every field. Only for named fields.
  syntax::TokenStream require_fields() const;
  /// Reads the flattened field, if any, from the items no other field
  /// claimed, offering the other fields' names as did-you-mean candidates.
  /// Empty without a flattened field.
  syntax::TokenStream flatten_initializer() const;
  /// The entries of the struct literal, separated by commas.
  syntax::TokenStream initializers() const;

  /// The names of the fields that are read by name, in field order, each
  /// followed by its aliases.
  std::vector<std::string_view> names() const;

 private:
  const ast::Fields<Field>* fields_;
  bool allow_unknown_fields_;
};

}  // namespace feldane::codegen
