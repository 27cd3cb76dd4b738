#include "codegen/from_derive_impl.hpp"

#include "codegen/outer_body.hpp"
#include "syntax/builder.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

FromDeriveInputImpl FromDeriveInputImpl::from_options(const options::FdiOptions& options) {
  FromDeriveInputImpl g;
  g.take_outer(options.base);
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

TokenStream FromDeriveInputImpl::param_name() const {
  TokenBuilder b;
  b.text("__di");
  return std::move(b).finish();
}

namespace {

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
  // The parameter is reported at the field too, but resolves like the call
  // site where it is declared.
  b.text("(&").ident("__di", syntax::resolved_at_call_site(data.ident.span)).text(".data)?,");
  b.at(syntax::kCallSite);
}

}  // namespace

void FromDeriveInputImpl::to_tokens(TokenStream& out) const {
  TokenBuilder b;
  b.text("fn from_derive_input(__di: &::feldane::export::syn::DeriveInput) -> ::feldane::Result<Self> {");
  if (base_.data.is_newtype()) {
    newtype_delegation(b, base_, "::feldane::FromDeriveInput", "from_derive_input", "__di");
  } else {
    b.node(base_.declare_errors());
    b.tokens(extractor());
    if (supports != nullptr) {
      b.node(*supports);
      b.text("__errors.handle(__validate_body(&__di.data));");
    }
    b.tokens(base_.require_fields());
    b.node(base_.check_errors());
    default_declaration(b, base_, from_ident, "__di");

    b.text("::feldane::export::Ok(").ident(base_.ident->text, base_.ident->span).text("{");
    if (ident != nullptr) b.ident(ident->text, ident->span).text(": __di.ident.clone(),");
    if (generics != nullptr) {
      b.ident(generics->text, generics->span).text(": ::feldane::FromGenerics::from_generics(&__di.generics)?,");
    }
    if (vis != nullptr) b.ident(vis->text, vis->span).text(": __di.vis.clone(),");
    {
      TokenStream attrs;
      append_optional(forward_attrs_.as_initializer(), attrs);
      b.tokens(attrs);
    }
    if (data != nullptr) data_member(b, *data);
    b.tokens(base_.initializers());
    b.text("})");
    post_transform(b, base_);
  }
  b.text("}");
  wrap(std::move(b).finish(), out);
}

}  // namespace feldane::codegen
