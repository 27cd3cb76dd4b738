/*
 * Generates the reader of a whole derive input, adding the identifier, generics, visibility and
 * body to what the attributes supply. `from_options` stores pointers into the options, which must
 * outlive the generator; a null pointer means that the piece is not wanted, and its writer then
 * appends nothing. The member writers are split around the attributes field, and a newtype
 * bypasses them by delegating to its inner type.
 */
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

// A newtype passes the whole input on, so its inner type must implement this same trait; otherwise
// the bound is the one for reading fields from meta items.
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
  // Puts the span back to the call site, so that tokens written after this entry are not
  // attributed to the `data` field.
  b.at(syntax::kCallSite);
}

}  // namespace

void FromDeriveInputImpl::checks(TokenBuilder& b) const {
  // The result goes to `__errors.handle` rather than `?`, so an unsupported shape does not end the
  // method at this point.
  if (supports != nullptr) b.node(*supports).text("__errors.handle(__validate_body(&__di.data));");
}

void FromDeriveInputImpl::members_before_attrs(TokenBuilder& b) const {
  if (ident != nullptr) magic_clone(b, *ident, param, ".ident");
  if (generics != nullptr) {
    // Unlike the cloned identifier and visibility, the generics go through a conversion that can
    // fail, and the trailing `?` returns that failure at once.
    magic_member(b, *generics, "::feldane::FromGenerics::from_generics(&", param, ".generics)", "?");
  }
  if (vis != nullptr) magic_clone(b, *vis, param, ".vis");
}

void FromDeriveInputImpl::members_after_attrs(TokenBuilder& b) const {
  if (data != nullptr) data_member(b, *data);
}

void FromDeriveInputImpl::to_tokens(TokenStream& out) const {
  if (base_.data.is_newtype()) {
    newtype_impl(out, trait_path(), trait_bound(), base_, kFromDeriveInputSignature, "::feldane::FromDeriveInput",
                 "from_derive_input", param);
    return;
  }
  const OuterMethod m{kFromDeriveInputSignature, from_ident, true};
  outer_impl(out, trait_path(), trait_bound(), *this, m, *this);
}

}  // namespace feldane::codegen
