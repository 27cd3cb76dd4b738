/*
 * Drives the derive that reads a slice of attributes: it parses the options, refuses shapes it
 * cannot build and a field `ident`, then writes the impl. The first step that fails returns its
 * compile errors.
 */
#include "options/from_attributes.hpp"

#include "codegen/from_attributes_impl.hpp"
#include "derive/derive.hpp"
#include "derive/outer.hpp"

namespace feldane::derive {

syntax::TokenStream from_attributes(const syntax::DeriveInput& input) {
  Result<options::FromAttributesOptions> options = options::FromAttributesOptions::new_(input);
  if (!options.ok()) return std::move(options).error().write_errors();
  if (auto e = unbuildable_shape(options->base, input, true)) return std::move(*e).write_errors();
  // Null when the struct lacks that field; otherwise it gives the error its span.
  if (const syntax::Ident* ident = options->base.ident ? &options->base.ident->ident : nullptr) {
    // A slice of attributes has no identifier to give the field.
    return Error::custom("FromAttributes has no identifier to fill the field `ident` with")
        .with_span(ident->node_span())
        .write_errors();
  }
  syntax::TokenStream out;
  codegen::FromAttributesImpl::from_options(*options).to_tokens(out);
  return out;
}

}  // namespace feldane::derive
