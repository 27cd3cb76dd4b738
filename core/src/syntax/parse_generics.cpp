// Generic parameters and where clauses.
#include "syntax/parse_internal.hpp"

namespace feldane::syntax {

namespace {

// Reads the `<...>` parameter list and the where clause that follow a name, each through one loop
// that calls a parser for a single entry. The parameter parser picks lifetime, const or type by
// the next token, with attributes read first because they precede all three kinds. Both loops move
// the caller's cursor forward and return the first error as it stands, without rewinding. The
// where clause is a separate call, so the generics returned here have none until the caller stores
// it.
ParseResult<GenericParam> parse_generic_param(Cursor& c) {
  auto attrs = detail::parse_attrs(c);
  if (!attrs) return std::move(attrs).error();
  if (detail::peek_lifetime(c)) {
    LifetimeParam param;
    param.attrs = std::move(*attrs);
    auto lt = parse_lifetime(c);
    if (!lt) return std::move(lt).error();
    param.lifetime = std::move(*lt);
    if (detail::peek_single_punct(c, ':')) {
      c.advance();
      param.colon = true;
      auto bounds = detail::parse_lifetime_bounds(c);
      if (!bounds) return std::move(bounds).error();
      param.bounds = std::move(*bounds);
    }
    return GenericParam(std::move(param));
  }
  if (c.peek_ident("const")) {
    ConstParam param;
    param.attrs = std::move(*attrs);
    param.const_span = c.peek()->span;
    c.advance();
    auto ident = detail::parse_plain_ident(c);
    if (!ident) return std::move(ident).error();
    param.ident = std::move(*ident);
    // The type is mandatory for a const parameter, so `const N` alone fails here, while the
    // default after `=` may be absent.
    if (!detail::peek_single_punct(c, ':')) return c.expected("`:`");
    c.advance();
    auto ty = parse_type(c);
    if (!ty) return std::move(ty).error();
    param.ty = std::move(*ty);
    if (detail::peek_single_punct(c, '=')) {
      c.advance();
      auto value = parse_const_argument(c);
      if (!value) return std::move(value).error();
      param.default_value = std::move(*value);
    }
    return GenericParam(std::move(param));
  }
  TypeParam param;
  param.attrs = std::move(*attrs);
  auto ident = detail::parse_plain_ident(c);
  // Lifetime and `const` are already ruled out, so the message names all three openings instead of
  // passing on the identifier error.
  if (!ident) return c.expected("lifetime, identifier or `const`");
  param.ident = std::move(*ident);
  if (detail::peek_single_punct(c, ':')) {
    c.advance();
    // Kept apart from the bounds because `T:` is accepted with no bounds, and an empty list alone
    // could not tell it from `T`.
    param.colon = true;
    auto bounds = detail::parse_bounds(c, true);
    if (!bounds) return std::move(bounds).error();
    param.bounds = std::move(*bounds);
  }
  if (detail::peek_single_punct(c, '=')) {
    c.advance();
    auto ty = parse_type(c);
    if (!ty) return std::move(ty).error();
    param.default_type = std::move(*ty);
  }
  return GenericParam(std::move(param));
}

}  // namespace

ParseResult<Generics> parse_generics(Cursor& c) {
  Generics g;
  // No `<` is a success with empty generics, and the cursor stays put.
  if (!c.peek_punct('<')) return g;
  g.lt_span = c.peek()->span;
  c.advance();
  // Testing for `>` before each parameter accepts `<>` and the trailing comma of `<'a, T,>`.
  while (!c.peek_punct('>')) {
    if (c.eof()) return c.expected("`>`");
    auto param = parse_generic_param(c);
    if (!param) return std::move(param).error();
    g.params.push_back(std::move(*param));
    if (c.peek_punct('>')) break;
    if (!c.peek_punct(',')) return c.expected("`,` or `>`");
    c.advance();
  }
  g.gt_span = c.peek()->span;
  c.advance();
  return g;
}

ParseResult<WherePredicate> parse_where_predicate(Cursor& c) {
  // Marks the start so that the tokens kept at the end cover the whole predicate, including a
  // `for<'a>` binder whose lifetimes are not stored separately.
  const std::size_t start = c.position();
  WherePredicate pred;
  if (detail::peek_lifetime(c)) {
    pred.kind = WherePredicate::Kind::Lifetime;
    auto lt = parse_lifetime(c);
    if (!lt) return std::move(lt).error();
    pred.lifetime = std::move(*lt);
    if (!detail::peek_single_punct(c, ':')) return c.expected("`:`");
    c.advance();
    auto bounds = detail::parse_lifetime_bounds(c);
    if (!bounds) return std::move(bounds).error();
    pred.lifetime_bounds = std::move(*bounds);
  } else {
    pred.kind = WherePredicate::Kind::Type;
    auto lifetimes = detail::parse_bound_lifetimes(c);
    if (!lifetimes) return std::move(lifetimes).error();
    auto ty = parse_type(c);
    if (!ty) return std::move(ty).error();
    pred.bounded_ty = std::move(*ty);
    if (!detail::peek_single_punct(c, ':')) return c.expected("`:`");
    c.advance();
    auto bounds = detail::parse_bounds(c, true);
    if (!bounds) return std::move(bounds).error();
    pred.bounds = std::move(*bounds);
  }
  pred.tokens = detail::tokens_of(c.since(start));
  return pred;
}

ParseResult<WhereClause> parse_where_clause(Cursor& c) {
  if (!c.peek_ident("where")) return c.expected("`where`");
  WhereClause wc;
  wc.where_span = c.peek()->span;
  c.advance();
  for (;;) {
    // Tested before each predicate, so a bare `where` and a trailing comma, as in `where T: Copy,
    // {`, both end the clause normally. The stop token is left for the caller.
    if (c.eof() || detail::peek_group(c, Delimiter::Brace) || c.peek_punct(';') || c.peek_punct('=')) break;
    auto pred = parse_where_predicate(c);
    if (!pred) return std::move(pred).error();
    wc.predicates.push_back(std::move(*pred));
    // A missing comma ends the clause without an error; the caller decides whether the next token
    // may follow.
    if (!c.peek_punct(',')) break;
    c.advance();
  }
  return wc;
}

}  // namespace feldane::syntax
