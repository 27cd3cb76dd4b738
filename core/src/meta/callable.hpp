// Something to call: a path (`with = path::to::f`) or a closure
// (`with = |v| v.clone()`), kept as the expression the user wrote.
#pragma once

#include <utility>

#include "error/error.hpp"
#include "syntax/ast.hpp"

namespace feldane::meta {

class Callable {
 public:
  /// Wraps `expr`, which must be a path or a closure expression; anything
  /// else stops, since the reader below never makes one.
  explicit Callable(syntax::Expr expr);

  const syntax::Expr& as_expr() const { return expr_; }
  syntax::Span node_span() const { return expr_.node_span(); }
  /// The expression's tokens, unchanged.
  void to_tokens(syntax::TokenStream& out) const { expr_.to_tokens(out); }

 private:
  syntax::Expr expr_;
};

}  // namespace feldane::meta
