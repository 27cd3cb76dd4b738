#include "codegen/from_variant_impl.hpp"

#include "codegen/outer_body.hpp"
#include "syntax/builder.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

FromVariantImpl FromVariantImpl::from_options(const options::FromVariantOptions& options) {
  FromVariantImpl g;
  g.take_outer(options.base);
  g.fields = options.fields ? &*options.fields : nullptr;
  g.discriminant = options.discriminant ? &*options.discriminant : nullptr;
  g.supports = options.supports ? &*options.supports : nullptr;
  return g;
}

syntax::Path FromVariantImpl::trait_path() const { return fixed_path("::feldane::FromVariant"); }
syntax::Path FromVariantImpl::trait_bound() const { return fixed_path("::feldane::FromMeta"); }

TokenStream FromVariantImpl::param_name() const {
  TokenBuilder b;
  b.text("__variant");
  return std::move(b).finish();
}

void FromVariantImpl::to_tokens(TokenStream& out) const {
  TokenBuilder b;
  b.text("fn from_variant(__variant: &::feldane::export::syn::Variant) -> ::feldane::Result<Self> {");
  b.node(base_.declare_errors());
  b.tokens(extractor());
  if (supports != nullptr) b.text("__errors.handle(").node(*supports).text(".check(&__variant.fields));");
  b.tokens(base_.require_fields());
  b.node(base_.check_errors());
  default_declaration(b, base_, from_ident, "__variant");

  b.text("::feldane::export::Ok(Self {");
  if (ident != nullptr) b.ident(ident->text, ident->span).text(": __variant.ident.clone(),");
  if (discriminant != nullptr) {
    b.ident(discriminant->text, discriminant->span)
        .text(": __variant.discriminant.as_ref().map(|(_, expr)| expr.clone()),");
  }
  {
    TokenStream attrs;
    append_optional(forward_attrs_.as_initializer(), attrs);
    b.tokens(attrs);
  }
  if (fields != nullptr) {
    b.ident(fields->text, fields->span).text(": ::feldane::ast::Fields::try_from(&__variant.fields)?,");
  }
  b.tokens(base_.initializers());
  b.text("})");
  post_transform(b, base_);
  b.text("}");
  wrap(std::move(b).finish(), out);
}

}  // namespace feldane::codegen
