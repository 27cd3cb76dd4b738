/*
 * Maps the three forms of a `default` item to a `DefaultExpression`, assigning `out` only once the
 * form has been read in full, so a failed read leaves it as it was.
 */
#include "options/default_expression.hpp"

#include "meta/read_value.hpp"

namespace feldane::options {

Result<Unit> read_default_expression(const syntax::Meta& item, DefaultExpression& out) {
  switch (item.kind) {
    case syntax::Meta::Kind::Path:
      out = DefaultExpression::Trait(item.node_span());
      return Unit{};
    case syntax::Meta::Kind::List:
      return Error::unsupported_format("list").with_span(item.node_span());
    case syntax::Meta::Kind::NameValue:
      break;
  }
  syntax::Path path;
  Result<Unit> r = meta::read_path_expr(item.name_value(), path);
  // The item's span is a fallback; an error already placed at the value keeps its place.
  if (!r.ok()) return std::move(r).error().with_span(item.node_span());
  out = DefaultExpression::Explicit(std::move(path));
  return Unit{};
}

}  // namespace feldane::options
