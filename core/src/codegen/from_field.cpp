/*
 * Produces the impl of `::feldane::FromField` by giving `outer_impl` a signature, the user's
 * options and the members cloned from the field.
 */
#include "codegen/from_field.hpp"

#include "codegen/outer_body.hpp"
#include "syntax/builder.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

FromFieldImpl FromFieldImpl::from_options(const options::FromFieldOptions& options) {
  FromFieldImpl g;
  g.take_outer(options.base, "__field");
  g.vis = options.vis ? &*options.vis : nullptr;
  g.ty = options.ty ? &*options.ty : nullptr;
  return g;
}

syntax::Path FromFieldImpl::trait_path() const { return fixed_path("::feldane::FromField"); }
syntax::Path FromFieldImpl::trait_bound() const { return fixed_path("::feldane::FromMeta"); }

// Each member ends with its own comma, so a subset of the three, even none, still leaves a
// well-formed struct literal.
void FromFieldImpl::members_before_attrs(TokenBuilder& b) const {
  if (ident != nullptr) magic_clone(b, *ident, param, ".ident");
  if (ty != nullptr) magic_clone(b, *ty, param, ".ty");
  if (vis != nullptr) magic_clone(b, *vis, param, ".vis");
}

void FromFieldImpl::to_tokens(TokenStream& out) const {
  // The parameter is spelled `__field` here and in `from_options`; the two must agree.
  const OuterMethod m{"fn from_field(__field: &::feldane::export::syn::Field) -> ::feldane::Result<Self>", from_ident};
  outer_impl(out, trait_path(), trait_bound(), *this, m, *this);
}

}  // namespace feldane::codegen
