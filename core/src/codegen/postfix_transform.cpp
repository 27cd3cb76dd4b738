#include "codegen/postfix_transform.hpp"

#include "syntax/builder.hpp"

namespace feldane::codegen {

void postfix_transform_to_tokens(const options::PostfixTransform& transform, syntax::TokenStream& out) {
  syntax::TokenBuilder b;
  b.text(".")
      .ident(transform.transformer.text, transform.transformer.span)
      .text("(")
      .node(transform.function)
      .text(")");
  out.append(std::move(b).finish());
}

}  // namespace feldane::codegen
