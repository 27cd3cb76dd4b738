#include "codegen/from_attributes_impl.hpp"

#include "codegen/outer_body.hpp"
#include "syntax/builder.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

FromAttributesImpl FromAttributesImpl::from_options(const options::FromAttributesOptions& options) {
  FromAttributesImpl g;
  g.take_outer(options.base);
  return g;
}

syntax::Path FromAttributesImpl::trait_path() const { return fixed_path("::feldane::FromAttributes"); }

syntax::Path FromAttributesImpl::trait_bound() const {
  return base_.data.is_newtype() ? trait_path() : fixed_path("::feldane::FromMeta");
}

TokenStream FromAttributesImpl::param_name() const {
  TokenBuilder b;
  b.text("__di");
  return std::move(b).finish();
}

void FromAttributesImpl::to_tokens(TokenStream& out) const {
  TokenBuilder b;
  b.text("fn from_attributes(__di: &[::feldane::export::syn::Attribute]) -> ::feldane::Result<Self> {");
  if (base_.data.is_newtype()) {
    newtype_delegation(b, base_, "::feldane::FromAttributes", "from_attributes", "__di");
  } else {
    b.node(base_.declare_errors());
    b.tokens(extractor());
    b.tokens(base_.require_fields());
    b.node(base_.check_errors());
    b.tokens(base_.fallback_decl());

    b.text("::feldane::export::Ok(").ident(base_.ident->text, base_.ident->span).text("{");
    {
      TokenStream attrs;
      append_optional(forward_attrs_.as_initializer(), attrs);
      b.tokens(attrs);
    }
    b.tokens(base_.initializers());
    b.text("})");
    post_transform(b, base_);
  }
  b.text("}");
  wrap(std::move(b).finish(), out);
}

}  // namespace feldane::codegen
