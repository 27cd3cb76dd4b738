#include "codegen/from_derive_impl.hpp"

#include "codegen/outer_body.hpp"
#include "syntax/builder.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

FromDeriveInputImpl FromDeriveInputImpl::from_options(const options::FdiOptions& options) {
  FromDeriveInputImpl g;
  g.take_outer(options.base, "__di");
  g.generics = options.generics ? &*options.generics : nullptr;
  g.vis = options.vis ? &*options.vis : nullptr;
  g.data = options.data ? &*options.data : nullptr;
  g.supports = options.supports ? &*options.supports : nullptr;
  return g;
}

syntax::Path FromDeriveInputImpl::trait_path() const { return fixed_path("::feldane::FromDeriveInput"); }

syntax::Path FromDeriveInputImpl::trait_bound() const {
  return base_.data.is_newtype() ? trait_path() : fixed_path("::feldane::FromMeta");
}

namespace {

constexpr std::string_view kFromDeriveInputSignature =
    "fn from_derive_input(__di: &::feldane::export::syn::DeriveInput) -> ::feldane::Result<Self>";

/// `data: <reader>(&__di.data)?,` with the fixed tokens at the field's name,
/// so that a body the field's type cannot be read from is reported there.
void data_member(TokenBuilder& b, const options::ForwardedField& data) {
  b.ident(data.ident.text, data.ident.span);
  b.at(data.ident.span).text(":");
  if (data.with) {
    b.node(*data.with);
  } else {
    b.text("::feldane::ast::Data::try_from");
  }
  // The parameter is reported at the field too, with its own hygiene.
  b.text("(&__di.data)?,");
  b.at(syntax::kCallSite);
}

}  // namespace

void FromDeriveInputImpl::to_tokens(TokenStream& out) const {
  if (base_.data.is_newtype()) {
    wrap(newtype_method(base_, kFromDeriveInputSignature, "::feldane::FromDeriveInput", "from_derive_input", param),
         out);
    return;
  }
  OuterMethod m = method(kFromDeriveInputSignature);
  m.from_ident = from_ident;
  m.names_type = true;
  if (supports != nullptr) {
    TokenBuilder checks;
    checks.node(*supports);
    checks.text("__errors.handle(__validate_body(&__di.data));");
    m.checks = std::move(checks).finish();
  }
  TokenBuilder before;
  if (ident != nullptr) magic_clone(before, *ident, param, ".ident");
  if (generics != nullptr) {
    magic_member(before, *generics, "::feldane::FromGenerics::from_generics(&", param, ".generics)", "?");
  }
  if (vis != nullptr) magic_clone(before, *vis, param, ".vis");
  m.members_before_attrs = std::move(before).finish();
  if (data != nullptr) {
    TokenBuilder after;
    data_member(after, *data);
    m.members_after_attrs = std::move(after).finish();
  }
  wrap(outer_method(base_, forward_attrs_, std::move(m)), out);
}

}  // namespace feldane::codegen
