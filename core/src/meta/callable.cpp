/*
 * Checks at construction that the expression itself is a path or closure; a Group wrapping one
 * stops too.
 */
#include "meta/callable.hpp"

#include "base/stop.hpp"

namespace feldane::meta {

Callable::Callable(syntax::Expr expr) : expr_(std::move(expr)) {
  if (expr_.kind != syntax::Expr::Kind::Path && expr_.kind != syntax::Expr::Kind::Closure) {
    stop("Callable must be a path or a closure expression");
  }
}

}  // namespace feldane::meta
