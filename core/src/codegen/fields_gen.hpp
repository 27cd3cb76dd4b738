// The code that reads one set of named fields from nested meta items: the
// loop that fills the field locals by name, the presence checks and the
// entries of the struct literal. Used for a struct's fields and for the
// fields of a struct variant.
#pragma once

#include <string_view>

#include "ast/data.hpp"
#include "base/vec.hpp"
#include "codegen/field.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

class FieldsGen {
 public:
  FieldsGen(const ast::Fields<Field>& fields, bool allow_unknown_fields)
      : fields_(&fields), allow_unknown_fields_(allow_unknown_fields) {}

  // Each writer appends its code to `out`.

  /// The locals of every field. Only for named fields.
  void declarations(syntax::TokenStream& out) const;
  syntax::TokenStream declarations() const { return collected(&FieldsGen::declarations); }
  /// `for __item in __items { ... }`, reading every item into the locals;
  /// needs `__items` and `__errors` in scope.
  void core_loop(syntax::TokenStream& out) const;
  syntax::TokenStream core_loop() const { return collected(&FieldsGen::core_loop); }
  /// The presence check of every field. Only for named fields.
  void require_fields(syntax::TokenStream& out) const;
  syntax::TokenStream require_fields() const { return collected(&FieldsGen::require_fields); }
  /// Reads the flattened field, if any, from the items no other field
  /// claimed, offering the other fields' names as did-you-mean candidates.
  /// Empty without a flattened field.
  void flatten_initializer(syntax::TokenStream& out) const;
  syntax::TokenStream flatten_initializer() const { return collected(&FieldsGen::flatten_initializer); }
  /// The entries of the struct literal, separated by commas.
  void initializers(syntax::TokenStream& out) const;
  syntax::TokenStream initializers() const { return collected(&FieldsGen::initializers); }

  /// The names of the fields that are read by name, in field order, each
  /// followed by its aliases.
  Vec<std::string_view> names() const;

 private:
  /// What the appending writer `write` appends to an empty stream.
  syntax::TokenStream collected(void (FieldsGen::*write)(syntax::TokenStream&) const) const {
    syntax::TokenStream out;
    (this->*write)(out);
    return out;
  }
  const ast::Fields<Field>* fields_;
  bool allow_unknown_fields_;
};

}  // namespace feldane::codegen
