/*
 * Produces the impl of `::feldane::FromTypeParam` by giving `outer_impl` a signature, the user's
 * options and the members read from the type parameter.
 */
#include "codegen/from_type_param.hpp"

#include "codegen/outer_body.hpp"
#include "syntax/builder.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

FromTypeParamImpl FromTypeParamImpl::from_options(const options::FromTypeParamOptions& options) {
  FromTypeParamImpl g;
  g.take_outer(options.base, "__type_param");
  g.bounds = options.bounds ? &*options.bounds : nullptr;
  g.default_ = options.default_ ? &*options.default_ : nullptr;
  return g;
}

syntax::Path FromTypeParamImpl::trait_path() const { return fixed_path("::feldane::FromTypeParam"); }
syntax::Path FromTypeParamImpl::trait_bound() const { return fixed_path("::feldane::FromMeta"); }

void FromTypeParamImpl::members_before_attrs(TokenBuilder& b) const {
  if (ident != nullptr) magic_clone(b, *ident, param, ".ident");
  // syn keeps the bounds in a punctuated list; iterating over a clone yields owned bounds without
  // the `+` between them. The element type `_` is left to inference.
  if (bounds != nullptr)
    magic_call(b, *bounds, "::feldane::export::Iterator::collect::<::feldane::export::Vec<_>>",
               "::feldane::export::IntoIterator::into_iter(::feldane::export::Clone::clone(&", param, ".bounds))");
  // In syn this member is an `Option`, so a parameter without a default gives `None`, not an
  // error.
  if (default_ != nullptr) magic_clone(b, *default_, param, ".default");
}

void FromTypeParamImpl::to_tokens(TokenStream& out) const {
  const OuterMethod m{"fn from_type_param(__type_param: &::feldane::export::syn::TypeParam) -> ::feldane::Result<Self>",
                      from_ident};
  outer_impl(out, trait_path(), trait_bound(), *this, m, *this);
}

}  // namespace feldane::codegen
