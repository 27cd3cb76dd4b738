#include "options/default_expression.hpp"

#include "meta/from_meta_std.hpp"

namespace feldane::meta {

using options::DefaultExpression;

Result<DefaultExpression> FromMeta<DefaultExpression>::from_meta(const syntax::Meta& item) {
  switch (item.kind) {
    case syntax::Meta::Kind::Path:
      return DefaultExpression::Trait(item.node_span());
    case syntax::Meta::Kind::List:
      return Error::unsupported_format("list").with_span(item.node_span());
    case syntax::Meta::Kind::NameValue:
      break;
  }
  return from_expr(item.name_value());
}

Result<DefaultExpression> FromMeta<DefaultExpression>::from_expr(const syntax::Expr& expr) {
  Result<syntax::Path> path = FromMeta<syntax::Path>::from_expr(expr);
  if (!path.ok()) return std::move(path).error();
  return DefaultExpression::Explicit(std::move(path).value());
}

}  // namespace feldane::meta
