/*
 * Produces the impl of `::feldane::FromVariant` by giving `outer_impl` a signature, a shape check
 * and the members read from the variant.
 */
#include "codegen/from_variant_impl.hpp"

#include "codegen/outer_body.hpp"
#include "syntax/builder.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

FromVariantImpl FromVariantImpl::from_options(const options::FromVariantOptions& options) {
  FromVariantImpl g;
  g.take_outer(options.base, "__variant");
  g.fields = options.fields ? &*options.fields : nullptr;
  g.discriminant = options.discriminant ? &*options.discriminant : nullptr;
  g.supports = options.supports ? &*options.supports : nullptr;
  return g;
}

syntax::Path FromVariantImpl::trait_path() const { return fixed_path("::feldane::FromVariant"); }
syntax::Path FromVariantImpl::trait_bound() const { return fixed_path("::feldane::FromMeta"); }

void FromVariantImpl::checks(TokenBuilder& b) const {
  // The result goes to `__errors.handle` rather than through `?`, so a wrong shape does not keep
  // missing fields from being looked for.
  if (supports != nullptr) b.text("__errors.handle(").node(*supports).text(".check(&__variant.fields));");
}

void FromVariantImpl::members_before_attrs(TokenBuilder& b) const {
  if (ident != nullptr) magic_clone(b, *ident, param, ".ident");
  if (discriminant != nullptr) {
    // syn pairs the value with its `=` token, which the closure drops: `A = 3` gives `Some` of the
    // expression `3`, and a plain `A` gives `None`.
    magic_member(b, *discriminant, "", param, ".discriminant.as_ref().map",
                 "(|(_, expr)| ::feldane::export::Clone::clone(expr))");
  }
}

void FromVariantImpl::members_after_attrs(TokenBuilder& b) const {
  // The `?` leaves the generated method at once, which is why this belongs in the literal, after
  // the collected errors were checked.
  if (fields != nullptr) magic_member(b, *fields, "::feldane::ast::Fields::try_from(&", param, ".fields)", "?");
}

void FromVariantImpl::to_tokens(TokenStream& out) const {
  const OuterMethod m{"fn from_variant(__variant: &::feldane::export::syn::Variant) -> ::feldane::Result<Self>",
                      from_ident};
  outer_impl(out, trait_path(), trait_bound(), *this, m, *this);
}

}  // namespace feldane::codegen
