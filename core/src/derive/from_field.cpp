/*
 * Generates the reader of a field through the shared `outer_derive`, passing false as its flag.
 */
#include "codegen/from_field.hpp"

#include "derive/derive.hpp"
#include "derive/outer.hpp"
#include "options/from_field.hpp"

namespace feldane::derive {

syntax::TokenStream from_field(const syntax::DeriveInput& input) {
  return outer_derive<options::FromFieldOptions, codegen::FromFieldImpl>(input, false);
}

}  // namespace feldane::derive
