/*
 * Generates the reader of a type parameter through the shared `outer_derive`, passing false as its
 * flag.
 */
#include "codegen/from_type_param.hpp"

#include "derive/derive.hpp"
#include "derive/outer.hpp"
#include "options/from_type_param.hpp"

namespace feldane::derive {

syntax::TokenStream from_type_param(const syntax::DeriveInput& input) {
  return outer_derive<options::FromTypeParamOptions, codegen::FromTypeParamImpl>(input, false);
}

}  // namespace feldane::derive
