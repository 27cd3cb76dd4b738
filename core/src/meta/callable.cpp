#include "meta/callable.hpp"

#include "base/stop.hpp"

namespace feldane::meta {
namespace {

bool is_callable_expr(const syntax::Expr& expr) {
  return expr.kind == syntax::Expr::Kind::Path || expr.kind == syntax::Expr::Kind::Closure;
}

}  // namespace

Callable::Callable(syntax::Expr expr) : expr_(std::move(expr)) {
  if (!is_callable_expr(expr_)) stop("Callable must be a path or a closure expression");
}

Result<Callable> FromMeta<Callable>::from_expr(const syntax::Expr& expr) {
  if (is_callable_expr(expr)) return Callable(expr);
  return Error::unexpected_expr_type(expr);
}

}  // namespace feldane::meta
