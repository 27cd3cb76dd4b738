/*
 * Parses the container's options and writes the `FromMeta` impl from them, or returns just the
 * compile errors when the options are invalid.
 */
#include "options/from_meta.hpp"

#include "codegen/from_meta_impl.hpp"
#include "derive/derive.hpp"

namespace feldane::derive {

syntax::TokenStream from_meta(const syntax::DeriveInput& input) {
  Result<options::FromMetaOptions> options = options::FromMetaOptions::new_(input);
  if (!options.ok()) return std::move(options).error().write_errors();
  syntax::TokenStream out;
  codegen::FromMetaImpl::from_options(*options).to_tokens(out);
  return out;
}

}  // namespace feldane::derive
