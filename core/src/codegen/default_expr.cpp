/*
 * Renders the value that stands in for input that was not given. `kind_` tells which union member
 * is live, so each switch case reads only the pointer or span that its kind stored, and the `let
 * __default` form wraps the same rendering.
 */
#include "codegen/default_expr.hpp"

#include "syntax/builder.hpp"

namespace feldane::codegen {

syntax::SpanHandle DefaultExpression::anchor() const {
  switch (kind_) {
    case Kind::Inherit:
      return syntax::kCallSite;
    case Kind::Explicit:
      return path_->node_span().lo;
    case Kind::Trait:
      return span_.lo;
  }
  return syntax::kCallSite;
}

void DefaultExpression::to_tokens(syntax::TokenStream& out) const {
  syntax::TokenBuilder b(out);
  switch (kind_) {
    case Kind::Inherit:
      b.text("__default.").ident(field_->text, field_->span);
      break;
    case Kind::Explicit: {
      b.node(*path_);
      // The call's parentheses end at the path's last token, so an error
      // about the call underlines the whole path.
      syntax::SpanHandle end = path_->node_span().hi;
      // Closed here because the empty argument group goes straight to `out`; the early return then
      // skips the shared `close` below.
      b.close();
      out.push_group(syntax::Delimiter::Parenthesis, end, end, syntax::TokenView{});
      return;
    }
    case Kind::Trait:
      b.at(span_.lo).text("::feldane::export::Default::default()");
      break;
  }
  b.close();
}

// The declaration keeps a pointer to this expression, which must outlive it.
DefaultDeclaration DefaultExpression::as_declaration() const { return DefaultDeclaration{this}; }

void DefaultDeclaration::to_tokens(syntax::TokenStream& out) const {
  syntax::TokenBuilder b(out);
  b.text("let __default: Self = ").node(*expression).text(";");
  b.close();
}

}  // namespace feldane::codegen
