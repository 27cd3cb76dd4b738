/*
 * Generates the reader of a variant through the shared `outer_derive`, passing false as its flag.
 */
#include "options/from_variant.hpp"

#include "codegen/from_variant_impl.hpp"
#include "derive/derive.hpp"
#include "derive/outer.hpp"

namespace feldane::derive {

syntax::TokenStream from_variant(const syntax::DeriveInput& input) {
  return outer_derive<options::FromVariantOptions, codegen::FromVariantImpl>(input, false);
}

}  // namespace feldane::derive
