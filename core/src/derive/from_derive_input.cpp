/*
 * Generates the reader of a whole derive input through the shared `outer_derive`, passing true as
 * its flag.
 */
#include "codegen/from_derive_impl.hpp"
#include "derive/derive.hpp"
#include "derive/outer.hpp"
#include "options/from_derive.hpp"

namespace feldane::derive {

syntax::TokenStream from_derive_input(const syntax::DeriveInput& input) {
  return outer_derive<options::FdiOptions, codegen::FromDeriveInputImpl>(input, true);
}

}  // namespace feldane::derive
