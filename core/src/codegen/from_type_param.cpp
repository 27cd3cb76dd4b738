#include "codegen/from_type_param.hpp"

#include "codegen/outer_body.hpp"
#include "syntax/builder.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

FromTypeParamImpl FromTypeParamImpl::from_options(const options::FromTypeParamOptions& options) {
  FromTypeParamImpl g;
  g.take_outer(options.base);
  g.bounds = options.bounds ? &*options.bounds : nullptr;
  g.default_ = options.default_ ? &*options.default_ : nullptr;
  return g;
}

syntax::Path FromTypeParamImpl::trait_path() const { return fixed_path("::feldane::FromTypeParam"); }
syntax::Path FromTypeParamImpl::trait_bound() const { return fixed_path("::feldane::FromMeta"); }

TokenStream FromTypeParamImpl::param_name() const {
  TokenBuilder b;
  b.text("__type_param");
  return std::move(b).finish();
}

void FromTypeParamImpl::to_tokens(TokenStream& out) const {
  TokenBuilder b;
  b.text("fn from_type_param(__type_param: &::feldane::export::syn::TypeParam) -> ::feldane::Result<Self> {");
  b.node(base_.declare_errors());
  b.tokens(extractor());
  b.tokens(base_.require_fields());
  b.node(base_.check_errors());
  default_declaration(b, base_, from_ident, "__type_param");

  b.text("::feldane::export::Ok(Self {");
  if (ident != nullptr) b.ident(ident->text, ident->span).text(": __type_param.ident.clone(),");
  if (bounds != nullptr) {
    b.ident(bounds->text, bounds->span).text(": __type_param.bounds.clone().into_iter().collect::<Vec<_>>(),");
  }
  if (default_ != nullptr) b.ident(default_->text, default_->span).text(": __type_param.default.clone(),");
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
