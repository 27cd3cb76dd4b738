/*
 * Turns attribute values into booleans, paths, where clauses and predicate lists by replacing some
 * of the default FromMeta hooks. The path and clause readers decode a string literal, lex it and
 * parse its tokens through parse_str_contents, where a failure at any stage gives nullopt and the
 * caller makes the error. The predicate reader builds a new literal and goes through the where
 * clause reader.
 */
#include "meta/from_meta_std.hpp"

#include "syntax/lexer.hpp"
#include "syntax/literal.hpp"
#include "syntax/parse.hpp"

namespace feldane::meta {
namespace {

// The contents of a string literal parsed whole as a T, every token at the
// literal's span; nullopt when they do not parse.
template <class T>
std::optional<T> parse_str_contents(const syntax::Lit& lit, syntax::ParseResult<T> (*parse)(syntax::Cursor&)) {
  std::optional<std::string> contents = syntax::string_value(lit);
  if (!contents) return std::nullopt;
  auto tokens = syntax::lex_at(*contents, lit.span);
  if (!tokens.ok()) return std::nullopt;
  auto node = syntax::parse_all(tokens.value().view(), parse, lit.span);
  if (!node.ok()) return std::nullopt;
  return std::move(node).value();
}

}  // namespace

// The match is exact, so "True" or " true" is an unknown value.
Result<bool> FromMeta<bool>::from_string(std::string_view value) {
  if (value == "true") return true;
  if (value == "false") return false;
  return Error::unknown_value(value);
}

Result<syntax::Path> FromMeta<syntax::Path>::from_expr(const syntax::Expr& expr) {
  // This hides the default from_expr, which would have added the span, so the lambda gathers every
  // failing return for the one with_span below. A group recurses through from_expr, so the
  // innermost expression sets its span first.
  auto read = [&]() -> Result<syntax::Path> {
    switch (expr.kind) {
      case syntax::Expr::Kind::Group:
        if (expr.inner) return from_expr(**expr.inner);
        break;
      case syntax::Expr::Kind::Path:
        return expr.path;  // a qualified-self prefix is dropped
      case syntax::Expr::Kind::Lit:
        if (expr.lit) return from_value(*expr.lit);
        break;
      default:
        break;
    }
    return Error::unexpected_expr_type(expr);
  };
  Result<syntax::Path> r = read();
  if (r.ok()) return r;
  return std::move(r).error().with_span(expr.node_span());
}

Result<syntax::Path> FromMeta<syntax::Path>::from_value(const syntax::Lit& lit) {
  if (lit.kind != syntax::LitKind::Str) return Error::unexpected_lit_type(lit);
  if (auto path = parse_str_contents(lit, syntax::parse_path)) return std::move(*path);
  return Error::unknown_lit_str_value(lit);
}

Result<syntax::WhereClause> FromMeta<syntax::WhereClause>::from_value(const syntax::Lit& lit) {
  if (lit.kind != syntax::LitKind::Str) return Error::unexpected_lit_type(lit);
  if (auto clause = parse_str_contents(lit, syntax::parse_where_clause)) return std::move(*clause);
  return Error::unknown_lit_str_value(lit);
}

Result<std::vector<syntax::WherePredicate>> FromMeta<std::vector<syntax::WherePredicate>>::from_value(
    const syntax::Lit& lit) {
  if (lit.kind != syntax::LitKind::Str) return Error::unexpected_lit_type(lit);
  std::optional<std::string> contents = syntax::string_value(lit);
  if (!contents) return Error::unexpected_lit_type(lit);
  // Read as a whole where clause, so that a failure shows the text that was
  // actually parsed.
  syntax::Lit clause_lit{syntax::LitKind::Str, syntax::quote_string("where " + *contents), lit.span};
  // The new literal keeps the original span, so errors still point at what the user wrote. For
  // example, `T: Copy, U: Clone` is read as `where T: Copy, U: Clone` and gives two predicates.
  Result<syntax::WhereClause> clause = FromMeta<syntax::WhereClause>::from_value(clause_lit);
  if (!clause.ok()) return std::move(clause).error();
  return std::move(clause).value().predicates;
}

}  // namespace feldane::meta
