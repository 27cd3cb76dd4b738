/*
 * Appends a method call such as `.map(f)` to the stream, to follow an expression already written
 * there.
 */
#include "codegen/postfix_transform.hpp"

#include "syntax/builder.hpp"

namespace feldane::codegen {

void postfix_transform_to_tokens(const options::PostfixTransform& transform, syntax::TokenStream& out) {
  syntax::TokenBuilder b(out);
  b.text(".")
      .ident(transform.transformer.text, transform.transformer.span)
      .text("(")
      .node(transform.function)
      .text(")");
  b.close();
}

}  // namespace feldane::codegen
