/*
 * Sets up the shared outer-impl writer for a method whose parameter is a bare attribute slice. The
 * options are taken over once in `from_options`; `to_tokens` then either delegates a newtype to
 * its inner type or hands this object to `outer_impl`.
 */
#include "codegen/from_attributes_impl.hpp"

#include "codegen/outer_body.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

namespace {

constexpr std::string_view kFromAttributesSignature =
    "fn from_attributes(__di: &[::feldane::export::syn::Attribute]) -> ::feldane::Result<Self>";

}  // namespace

FromAttributesImpl FromAttributesImpl::from_options(const options::FromAttributesOptions& options) {
  FromAttributesImpl g;
  g.take_outer(options.base, "__di");
  // `__di` is the slice itself, so the attribute loop walks it directly; otherwise it would be
  // written as `&__di.attrs`.
  g.param_is_attrs = true;
  return g;
}

syntax::Path FromAttributesImpl::trait_path() const { return fixed_path("::feldane::FromAttributes"); }

syntax::Path FromAttributesImpl::trait_bound() const {
  return base_.data.is_newtype() ? trait_path() : fixed_path("::feldane::FromMeta");
}

void FromAttributesImpl::to_tokens(TokenStream& out) const {
  if (base_.data.is_newtype()) {
    newtype_impl(out, trait_path(), trait_bound(), base_, kFromAttributesSignature, "::feldane::FromAttributes",
                 "from_attributes", param);
    return;
  }
  const OuterMethod m{kFromAttributesSignature, false, true};
  outer_impl(out, trait_path(), trait_bound(), *this, m, *this);
}

}  // namespace feldane::codegen
