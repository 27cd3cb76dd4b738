// Types and trait bounds.
#include "syntax/parse_internal.hpp"

namespace feldane::syntax {

namespace detail {

namespace {

bool peek_path_start(const Cursor& c) {
  const Token* t = c.peek();
  if (!t) return false;
  if (c.peek_op("::")) return true;
  if (!t->is_ident()) return false;
  const std::string_view w = t->text;
  return !is_keyword(w) || w == "self" || w == "super" || w == "crate" || w == "Self";
}

// Decides in parse_bounds whether another bound follows. A token not listed here ends the list,
// even straight after a `+`.
bool peek_bound_start(const Cursor& c) {
  if (peek_lifetime(c) || c.peek_punct('?') || c.peek_punct('~') || peek_group(c, Delimiter::Parenthesis)) return true;
  if (c.peek_ident("for") || c.peek_ident("use") || c.peek_ident("const") || c.peek_ident("async")) return true;
  return peek_path_start(c);
}

/// The Fn sugar after a bound's or a type's path: `(A) -> B`, written
/// directly after the last segment or after `::`.
ParseResult<Unit> parse_fn_sugar(Cursor& c, Path& path, std::size_t path_start) {
  PathSegment& last = path.segments.back();
  if (last.arguments.kind != PathArguments::Kind::None) return Unit{};
  const bool colons = c.peek_op("::") && c.peek(2) && c.peek(2)->is_open(Delimiter::Parenthesis);
  if (!colons && !peek_group(c, Delimiter::Parenthesis)) return Unit{};
  if (colons) c.eat_op("::");
  auto args = parse_paren_args(c);
  if (!args) return std::move(args).error();
  last.arguments = PathArguments(std::move(*args));
  // parse_path_with filled in the tokens before the sugar was read, so they are taken again, now
  // with `(A) -> B` included.
  path.tokens = tokens_of(c.since(path_start));
  return Unit{};
}

/// `<'a, T>` after `use` in a bound: kept as tokens.
ParseResult<Unit> skip_capture_list(Cursor& c) {
  if (!c.peek_punct('<')) return c.expected("`<`");
  c.advance();
  while (!c.peek_punct('>')) {
    // Two advances, as a lifetime is two tokens. The end of input matches neither branch, so an
    // unclosed list is an error and not an endless loop.
    if (peek_lifetime(c)) {
      c.advance();
      c.advance();
    } else if (c.peek() && c.peek()->is_ident()) {
      c.advance();
    } else {
      return c.expected("lifetime or identifier");
    }
    if (c.peek_punct('>')) break;
    if (!c.peek_punct(',')) return c.expected("`,` or `>`");
    c.advance();
  }
  c.advance();
  return Unit{};
}

ParseResult<Unit> parse_trait_bound_body(Cursor& c, TypeParamBound& bound) {
  // `for<'a>` may come before the modifiers or after them. The second call below runs just if this
  // one found no lifetimes, and it leaves the cursor alone when no `for<` is next.
  auto lifetimes = parse_bound_lifetimes(c);
  if (!lifetimes) return std::move(lifetimes).error();
  if (c.peek_punct('~') && c.peek(1) && c.peek(1)->is_ident("const")) {
    c.advance();
    c.advance();
    // The path is still parsed and stored for this kind. parse_type_param_bound keeps the modifier
    // as part of the bound's tokens.
    bound.kind = TypeParamBound::Kind::Verbatim;
  } else if (c.peek_ident("const") || c.peek_ident("async")) {
    c.advance();
    bound.kind = TypeParamBound::Kind::Verbatim;
  }
  if (c.peek_punct('?')) {
    c.advance();
    bound.maybe = true;
  }
  if (lifetimes->empty()) {
    auto more = parse_bound_lifetimes(c);
    if (!more) return std::move(more).error();
  }
  const std::size_t path_start = c.position();
  auto path = parse_path_with(c, false);
  if (!path) return std::move(path).error();
  auto sugar = parse_fn_sugar(c, *path, path_start);
  if (!sugar) return std::move(sugar).error();
  bound.path = std::move(*path);
  return Unit{};
}

ParseResult<Type> parse_bare_fn(Cursor& c, std::size_t start) {
  Type ty;
  ty.kind = Type::Kind::BareFn;
  BareFnSignature& signature = ty.bare_fn.emplace();
  auto lifetimes = parse_bound_lifetimes(c);
  if (!lifetimes) return std::move(lifetimes).error();
  c.eat_ident("unsafe");
  if (c.eat_ident("extern")) {
    if (c.peek() && c.peek()->is_literal()) c.advance();
  }
  if (!c.eat_ident("fn")) return c.expected("`fn`");
  if (!peek_group(c, Delimiter::Parenthesis)) return c.expected("`(`");
  Cursor inner = c.group_cursor();
  while (!inner.eof()) {
    BareFnArg arg{{}, std::nullopt, Box<Type>(Type{})};
    auto attrs = parse_attrs(inner);
    if (!attrs) return std::move(attrs).error();
    for (const Attribute& a : *attrs) {
      TokenStream t;
      a.to_tokens(t);
      arg.attrs.push_back(std::move(t));
    }
    const Token* t = inner.peek();
    const Token* after = inner.peek(1);
    if (t && t->is_ident() && (!is_keyword(t->text) || t->text == "_") && after && after->is_punct(':') &&
        !inner.peek_op("::")) {
      // In `a::B` the token after `a` is a colon too. The probe stands on that colon and asks
      // whether it is a single one, so `a: B` gives the name `a`, while `a::B` is left whole for
      // parse_type.
      Cursor probe = inner.fork();
      probe.advance();
      if (peek_single_punct(probe, ':')) {
        arg.name = Ident{std::string(t->text), t->span};
        inner.advance();
        inner.advance();
      }
    }
    // `...` adds no entry to `inputs` and remains in the type's tokens alone. A name read before
    // it, as in `args: ...`, goes the same way.
    if (inner.peek_op("...")) {
      inner.eat_op("...");
      if (!inner.eof() && !inner.peek_punct(',')) return inner.expected("`)`");
    } else {
      auto arg_ty = parse_type(inner);
      if (!arg_ty) return std::move(arg_ty).error();
      arg.ty = Box<Type>(std::move(*arg_ty));
      signature.inputs.push_back(std::move(arg));
    }
    if (inner.eof()) break;
    if (!inner.peek_punct(',')) return inner.expected("`,` or `)`");
    inner.advance();
  }
  c.advance();
  if (c.peek_op("->")) {
    c.eat_op("->");
    auto out = parse_type_with(c, false);
    if (!out) return std::move(out).error();
    signature.output = Box<Type>(std::move(*out));
  }
  ty.tokens = tokens_of(c.since(start));
  return ty;
}

/// `impl Bounds` / `dyn Bounds` / a bare trait object: with `allow_plus`
/// the full `A + B` list, else one bound. Lifetimes alone are no type: at
/// least one of the bounds is a trait.
ParseResult<Unit> parse_object_bounds(Cursor& c, Type& ty, bool allow_plus) {
  // Without `allow_plus` one bound is read, so `&dyn A + B` stops before the `+`. With it,
  // parse_bounds is told to refuse an empty list, so `dyn` with nothing after it is an error.
  if (allow_plus) {
    auto bounds = parse_bounds(c, false);
    if (!bounds) return std::move(bounds).error();
    for (auto& b : *bounds) ty.bounds.push_back(std::move(b));
  } else {
    auto b = parse_type_param_bound(c);
    if (!b) return std::move(b).error();
    ty.bounds.push_back(std::move(*b));
  }
  // Runs over the whole of `ty.bounds`, including a bound the caller put in first. `dyn 'a` fails
  // and `dyn 'a + Trait` passes, as does `(Trait) + 'a`, whose first bound is no lifetime.
  bool lifetimes_only = true;
  for (const TypeParamBound& b : ty.bounds) lifetimes_only = lifetimes_only && b.kind == TypeParamBound::Kind::Lifetime;
  if (lifetimes_only && !ty.bounds.empty()) {
    return ParseError(ty.bounds.front().lifetime.node_span(),
                      ty.kind == Type::Kind::ImplTrait ? "at least one trait must be specified"
                                                       : "at least one trait is required for an object type");
  }
  return Unit{};
}

ParseResult<Type> parse_type_inner(Cursor& c, bool allow_plus) {
  const std::size_t start = c.position();
  Type ty;
  // The tokens run from `start` to where the cursor stands now, so a branch must have read its
  // last token before calling this. It also moves `ty` out, so it belongs in the return and `ty`
  // is not to be used afterwards.
  auto finish = [&]() -> ParseResult<Type> {
    // A plain path type's tokens are its path's (`written`), kept once.
    if (ty.kind != Type::Kind::Path || ty.qself) ty.tokens = tokens_of(c.since(start));
    return std::move(ty);
  };

  // A `$t:ty` fragment stays one type, as the compiler reads it.
  if (at_unit_fragment(c)) {
    Cursor inner = c.invisible_group_cursor();
    auto elem = parse_type(inner);
    if (!elem) return std::move(elem).error();
    if (!inner.eof()) return inner.error("unexpected token after type");
    c.skip_invisible_group();
    ty.kind = Type::Kind::Group;
    ty.elems.push_back(std::move(*elem));
    return finish();
  }
  const Token* t = c.peek();
  if (!t) return c.expected("type");
  if (t->is_open(Delimiter::Parenthesis)) {
    Cursor inner = c.group_cursor();
    // The cursor passes the group at once while `inner` reads the contents. The test for `+` below
    // therefore looks at the token behind the closing parenthesis.
    c.advance();
    if (inner.eof()) {
      ty.kind = Type::Kind::Tuple;
      return finish();
    }
    auto first = parse_type(inner);
    if (!first) return std::move(first).error();
    if (inner.eof()) {
      // `(Trait) + Send`: a trait object whose first bound is parenthesized.
      if (allow_plus && c.peek_punct('+') && first->kind == Type::Kind::Path && !first->qself) {
        ty.kind = Type::Kind::TraitObject;
        TypeParamBound b;
        b.paren = true;
        b.path = first->path;
        // Taken before the `+` is stepped over, so the bound's tokens are `(Trait)` alone.
        // parse_object_bounds then appends the rest to the same list.
        b.tokens = tokens_of(c.since(start));
        ty.bounds.push_back(std::move(b));
        c.advance();
        auto rest = parse_object_bounds(c, ty, true);
        if (!rest) return std::move(rest).error();
        return finish();
      }
      // `(A)` ends without a comma and is a parenthesized type. `(A,)` still has its comma in
      // `inner`, so it reaches the tuple loop below, which stops after that comma with one
      // element.
      ty.kind = Type::Kind::Paren;
      ty.elems.push_back(std::move(*first));
      return finish();
    }
    ty.kind = Type::Kind::Tuple;
    ty.elems.push_back(std::move(*first));
    while (!inner.eof()) {
      if (!inner.peek_punct(',')) return inner.expected("`,` or `)`");
      inner.advance();
      if (inner.eof()) break;
      auto elem = parse_type(inner);
      if (!elem) return std::move(elem).error();
      ty.elems.push_back(std::move(*elem));
    }
    return finish();
  }
  if (t->is_open(Delimiter::Bracket)) {
    Cursor inner = c.group_cursor();
    c.advance();
    auto elem = parse_type(inner);
    if (!elem) return std::move(elem).error();
    ty.elems.push_back(std::move(*elem));
    if (inner.eof()) {
      ty.kind = Type::Kind::Slice;
      return finish();
    }
    if (!inner.peek_punct(';')) return inner.expected("`;` or `]`");
    inner.advance();
    // Parsed to check it and find its end. The length lives on in the type's tokens, not in a
    // field.
    auto len = parse_expr(inner);
    if (!len) return std::move(len).error();
    if (!inner.eof()) return inner.expected("`]`");
    ty.kind = Type::Kind::Array;
    return finish();
  }
  if (t->is_punct('!') && !c.peek_op("!=")) {
    c.advance();
    ty.kind = Type::Kind::Never;
    return finish();
  }
  if (t->is_ident("_")) {
    c.advance();
    ty.kind = Type::Kind::Infer;
    return finish();
  }
  if (t->is_punct('*')) {
    c.advance();
    if (c.eat_ident("mut")) {
      ty.mutability = true;
    } else if (!c.eat_ident("const")) {
      return c.expected("`const` or `mut`");
    }
    auto elem = parse_type_with(c, false);
    if (!elem) return std::move(elem).error();
    ty.kind = Type::Kind::Ptr;
    ty.elems.push_back(std::move(*elem));
    return finish();
  }
  if (t->is_punct('&')) {
    c.advance();
    if (peek_lifetime(c)) {
      auto lt = parse_lifetime(c);
      if (!lt) return std::move(lt).error();
      ty.lifetime = std::move(*lt);
    }
    ty.mutability = c.eat_ident("mut");
    // `+` is not allowed here, so in `&A + B` the target is `A` and the rest is left to the
    // caller. `&&T` needs no case of its own: one `&` is stepped over above, and the recursion
    // meets the second.
    auto elem = parse_type_with(c, false);
    if (!elem) return std::move(elem).error();
    ty.kind = Type::Kind::Reference;
    ty.elems.push_back(std::move(*elem));
    return finish();
  }
  if (t->is_ident("fn") || t->is_ident("unsafe") || t->is_ident("extern")) return parse_bare_fn(c, start);
  if (t->is_ident("for") && c.peek(1) && c.peek(1)->is_punct('<')) {
    // `for<'a>` may start a function pointer or a trait bound, so a fork looks past the lifetimes.
    // The cursor itself stays on `for`, because parse_bare_fn and parse_object_bounds both read
    // the lifetimes again.
    Cursor ahead = c.fork();
    auto lifetimes = parse_bound_lifetimes(ahead);
    if (!lifetimes) return std::move(lifetimes).error();
    if (ahead.peek_ident("fn") || ahead.peek_ident("unsafe") || ahead.peek_ident("extern")) {
      return parse_bare_fn(c, start);
    }
    ty.kind = Type::Kind::TraitObject;
    auto bounds = parse_object_bounds(c, ty, allow_plus);
    if (!bounds) return std::move(bounds).error();
    return finish();
  }
  if (t->is_ident("impl") || t->is_ident("dyn")) {
    // Set before the bounds are read, since parse_object_bounds picks its error message by the
    // kind.
    ty.kind = t->is_ident("impl") ? Type::Kind::ImplTrait : Type::Kind::TraitObject;
    c.advance();
    auto bounds = parse_object_bounds(c, ty, allow_plus);
    if (!bounds) return std::move(bounds).error();
    return finish();
  }
  // A lifetime can begin a type just where `+` is allowed, as in `'a + Trait`, because a trait has
  // to follow it. `?Trait` is taken either way.
  if (t->is_punct('?') || (peek_lifetime(c) && allow_plus)) {
    ty.kind = Type::Kind::TraitObject;
    auto bounds = parse_object_bounds(c, ty, allow_plus);
    if (!bounds) return std::move(bounds).error();
    return finish();
  }
  if (t->is_punct('<') || peek_path_start(c)) {
    auto qp = parse_qualified_path(c, false);
    if (!qp) return std::move(qp).error();
    ty.path = std::move(qp->path);
    if (qp->qself) ty.qself = std::move(*qp->qself);
    // A macro type needs a path whose last segment has no arguments. For `m!(x)` one advance
    // passes the `!` and one the whole group, whose contents are kept as tokens without being
    // parsed.
    if (!ty.qself && c.peek_punct('!') && c.peek(1) && c.peek(1)->is_open() &&
        ty.path.segments.back().arguments.kind == PathArguments::Kind::None) {
      c.advance();
      c.advance();
      ty.kind = Type::Kind::Macro;
      return finish();
    }
    if (!ty.qself) {
      auto sugar = parse_fn_sugar(c, ty.path, start);
      if (!sugar) return std::move(sugar).error();
    }
    if (allow_plus && !ty.qself && c.peek_punct('+')) {
      // A bare trait object: `Trait + Send` without `dyn`.
      TypeParamBound first;
      // The path turned out to be the first bound of `A + B`, so it moves there and `ty.path` is
      // reset. Its tokens are taken before the `+` is passed.
      first.path = std::move(ty.path);
      first.tokens = tokens_of(c.since(start));
      ty.path = Path{};
      ty.kind = Type::Kind::TraitObject;
      ty.bounds.push_back(std::move(first));
      c.advance();
      // An empty rest is accepted, so `A +` is a trait object with one bound. Lifetimes alone
      // cannot occur here, as the first bound is a trait.
      auto rest = parse_bounds(c, true);
      if (!rest) return std::move(rest).error();
      for (auto& b : *rest) ty.bounds.push_back(std::move(b));
      return finish();
    }
    ty.kind = Type::Kind::Path;
    return finish();
  }
  return c.expected("type");
}

}  // namespace

// parse_type comes through here as well, so nested types are counted whichever way they are
// reached. The guard lives until the call returns, and input nested too deeply ends in an error
// instead of using up the stack.
ParseResult<Type> parse_type_with(Cursor& c, bool allow_plus) {
  DepthGuard guard(c);
  if (guard.too_deep()) return too_deep_error(c);
  return parse_type_inner(c, allow_plus);
}

// A trailing `+` is accepted: after `A +` the loop finds no further bound and returns the one it
// has. `allow_empty` matters just when there is no bound at all.
ParseResult<Vec<TypeParamBound>> parse_bounds(Cursor& c, bool allow_empty) {
  Vec<TypeParamBound> bounds;
  for (;;) {
    if (!peek_bound_start(c)) {
      if (bounds.empty() && !allow_empty) return c.expected("trait bound or lifetime");
      break;
    }
    auto b = parse_type_param_bound(c);
    if (!b) return std::move(b).error();
    bounds.push_back(std::move(*b));
    if (!c.peek_punct('+')) break;
    c.advance();
  }
  return bounds;
}

// Returns an empty list without moving the cursor unless `for` and `<` come next, so callers need
// no test of their own. Bounds inside, as in `for<'a: 'b>`, are checked and dropped.
ParseResult<Vec<Lifetime>> parse_bound_lifetimes(Cursor& c) {
  Vec<Lifetime> out;
  if (!(c.peek_ident("for") && c.peek(1) && c.peek(1)->is_punct('<'))) return out;
  c.advance();
  c.advance();
  while (!c.peek_punct('>')) {
    auto attrs = parse_attrs(c);
    if (!attrs) return std::move(attrs).error();
    auto lt = parse_lifetime(c);
    if (!lt) return std::move(lt).error();
    out.push_back(std::move(*lt));
    if (c.peek_punct(':')) {
      c.advance();
      auto bounds = parse_lifetime_bounds(c);
      if (!bounds) return std::move(bounds).error();
    }
    if (c.peek_punct('>')) break;
    if (!c.peek_punct(',')) return c.expected("`,` or `>`");
    c.advance();
  }
  c.advance();
  return out;
}

ParseResult<Vec<Lifetime>> parse_lifetime_bounds(Cursor& c) {
  Vec<Lifetime> out;
  while (peek_lifetime(c)) {
    auto lt = parse_lifetime(c);
    if (!lt) return std::move(lt).error();
    out.push_back(std::move(*lt));
    if (!c.peek_punct('+')) break;
    c.advance();
  }
  return out;
}

}  // namespace detail

ParseResult<Type> parse_type(Cursor& c) { return detail::parse_type_with(c, true); }

ParseResult<TypeParamBound> parse_type_param_bound(Cursor& c) {
  detail::DepthGuard guard(c);
  if (guard.too_deep()) return detail::too_deep_error(c);
  const std::size_t start = c.position();
  TypeParamBound bound;
  if (detail::peek_lifetime(c)) {
    auto lt = parse_lifetime(c);
    if (!lt) return std::move(lt).error();
    bound.kind = TypeParamBound::Kind::Lifetime;
    bound.lifetime = std::move(*lt);
  } else if (c.peek_ident("use") && c.peek(1) && c.peek(1)->is_punct('<')) {
    c.advance();
    auto list = detail::skip_capture_list(c);
    if (!list) return std::move(list).error();
    bound.kind = TypeParamBound::Kind::Verbatim;
  } else if (detail::peek_group(c, Delimiter::Parenthesis)) {
    Cursor inner = c.group_cursor();
    // The parentheses hold one trait bound, so `('a)` and `(A + B)` are errors. The outer cursor
    // passes the group after the contents are used up.
    bound.paren = true;
    auto body = detail::parse_trait_bound_body(inner, bound);
    if (!body) return std::move(body).error();
    if (!inner.eof()) return inner.expected("`)`");
    c.advance();
  } else {
    auto body = detail::parse_trait_bound_body(c, bound);
    if (!body) return std::move(body).error();
  }
  // Covers the complete bound with its modifiers and parentheses. A `use<'a, T>` list is kept
  // nowhere else.
  bound.tokens = detail::tokens_of(c.since(start));
  return bound;
}

}  // namespace feldane::syntax
