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

void FromVariantImpl::to_tokens(TokenStream& out) const {
  OuterMethod m = method("fn from_variant(__variant: &::feldane::export::syn::Variant) -> ::feldane::Result<Self>");
  m.from_ident = from_ident;
  if (supports != nullptr) {
    TokenBuilder checks;
    checks.text("__errors.handle(").node(*supports).text(".check(&__variant.fields));");
    m.checks = std::move(checks).finish();
  }
  TokenBuilder before;
  if (ident != nullptr) magic_clone(before, *ident, param, ".ident");
  if (discriminant != nullptr) {
    magic_member(before, *discriminant, "", param, ".discriminant.as_ref().map",
                 "(|(_, expr)| ::feldane::export::Clone::clone(expr))");
  }
  m.members_before_attrs = std::move(before).finish();
  if (fields != nullptr) {
    TokenBuilder after;
    magic_member(after, *fields, "::feldane::ast::Fields::try_from(&", param, ".fields)", "?");
    m.members_after_attrs = std::move(after).finish();
  }
  wrap(outer_method(base_, forward_attrs_, std::move(m)), out);
}

}  // namespace feldane::codegen
