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
  // A path or closure that came from a macro's fragment arrives wrapped in
  // invisible groups; they are looked through, as every other reader does.
  const syntax::Expr* inner = &expr;
  while (inner->kind == syntax::Expr::Kind::Group && inner->inner) inner = &**inner->inner;
  if (is_callable_expr(*inner)) return Callable(*inner);
  return Error::unexpected_expr_type(*inner);
}

}  // namespace feldane::meta
