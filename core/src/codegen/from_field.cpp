#include "codegen/from_field.hpp"

#include "codegen/outer_body.hpp"
#include "syntax/builder.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

FromFieldImpl FromFieldImpl::from_options(const options::FromFieldOptions& options) {
  FromFieldImpl g;
  g.take_outer(options.base);
  g.vis = options.vis ? &*options.vis : nullptr;
  g.ty = options.ty ? &*options.ty : nullptr;
  return g;
}

syntax::Path FromFieldImpl::trait_path() const { return fixed_path("::feldane::FromField"); }
syntax::Path FromFieldImpl::trait_bound() const { return fixed_path("::feldane::FromMeta"); }

TokenStream FromFieldImpl::param_name() const {
  TokenBuilder b;
  b.text("__field");
  return std::move(b).finish();
}

void FromFieldImpl::to_tokens(TokenStream& out) const {
  TokenBuilder b;
  b.text("fn from_field(__field: &::feldane::export::syn::Field) -> ::feldane::Result<Self> {");
  b.node(base_.declare_errors());
  b.tokens(extractor());
  b.tokens(base_.require_fields());
  b.node(base_.check_errors());
  default_declaration(b, base_, from_ident, "__field");

  b.text("::feldane::export::Ok(Self {");
  if (ident != nullptr) b.ident(ident->text, ident->span).text(": __field.ident.clone(),");
  if (ty != nullptr) b.ident(ty->text, ty->span).text(": __field.ty.clone(),");
  if (vis != nullptr) b.ident(vis->text, vis->span).text(": __field.vis.clone(),");
  {
    TokenStream attrs;
    append_optional(forward_attrs_.as_initializer(), attrs);
    b.tokens(attrs);
  }
  b.tokens(base_.initializers());
  b.text("})");
  post_transform(b, base_);
  b.text("}");
  wrap(std::move(b).finish(), out);
}

}  // namespace feldane::codegen
