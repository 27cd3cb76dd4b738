// Paths: segments, generic arguments (angle-bracketed and the Fn sugar) and
// qualified paths `<T as Trait>::x`.
#include "syntax/parse_internal.hpp"

namespace feldane::syntax {

namespace detail {

namespace {

// These keywords may stand as path segments; peek_segment_ident refuses the other ones.
bool is_path_keyword(std::string_view w) { return w == "self" || w == "super" || w == "crate" || w == "Self"; }

bool peek_segment_ident(const Cursor& c) {
  const Token* t = c.peek();
  return t && t->is_ident() && (!is_keyword(t->text) || is_path_keyword(t->text));
}

/// `<` that opens generic arguments in a type path (not `<=`).
bool peek_args_open(const Cursor& c, bool expr_style) {
  // `::` is two tokens, so the one after it is at index 2.
  if (c.peek_op("::") && c.peek(2) && c.peek(2)->is_punct('<')) return true;
  // In expression style a bare `<` is left alone, since `a < b` is a comparison there and
  // arguments need `a::<b>`. In a type, `A<B>` works without the `::`.
  return !expr_style && c.peek_punct('<') && !c.peek_op("<=");
}

ParseResult<PathSegment> parse_segment(Cursor& c, bool expr_style) {
  if (!peek_segment_ident(c)) return c.expected("identifier");
  PathSegment seg;
  seg.ident = Ident{std::string(c.peek()->text), c.peek()->span};
  c.advance();
  // Whatever follows `super`, `self` or `crate` is not read as arguments. `Self` is not part of
  // this test and may take them.
  if (seg.ident.text != "super" && seg.ident.text != "self" && seg.ident.text != "crate" &&
      peek_args_open(c, expr_style)) {
    const bool turbofish = c.eat_op("::");
    auto args = parse_angle_args(c, turbofish);
    if (!args) return std::move(args).error();
    seg.arguments = PathArguments(std::move(*args));
  }
  return seg;
}

/// Further `::segment`s after the first, as long as they follow.
ParseResult<Unit> parse_rest(Cursor& c, Path& path, bool expr_style) {
  // Stops before `::(`, which parse_fn_sugar reads once the path is complete.
  while (c.peek_op("::") && !(c.peek(2) && c.peek(2)->is_open(Delimiter::Parenthesis))) {
    c.eat_op("::");
    auto seg = parse_segment(c, expr_style);
    if (!seg) return std::move(seg).error();
    path.segments.push_back(std::move(*seg));
  }
  return Unit{};
}

ParseResult<GenericArgument> parse_generic_argument(Cursor& c) {
  const std::size_t start = c.position();
  GenericArgument arg;
  // A lifetime is two tokens, so index 2 is what follows it. `'a` alone is a lifetime argument,
  // but `'a + Trait` begins a trait object and goes on to parse_type.
  if (peek_lifetime(c) && !(c.peek(2) && c.peek(2)->is_punct('+'))) {
    auto lt = parse_lifetime(c);
    if (!lt) return std::move(lt).error();
    arg.kind = GenericArgument::Kind::Lifetime;
    arg.lifetime = std::move(*lt);
    arg.tokens = tokens_of(c.since(start));
    return arg;
  }
  if (peek_lit(c) || peek_group(c, Delimiter::Brace)) {
    // The parsed value is dropped; the argument keeps its tokens.
    auto e = parse_const_argument(c);
    if (!e) return std::move(e).error();
    arg.kind = GenericArgument::Kind::Const;
    arg.tokens = tokens_of(c.since(start));
    return arg;
  }
  auto ty = parse_type(c);
  if (!ty) return std::move(ty).error();
  // `Item = u32` and `Item: Copy` begin like a type, so a type is parsed first and the name is
  // then taken out of its path. Angle arguments, as in `Item<'a> = T`, pass this test: `ident`
  // holds just the name, and `tokens` the whole text.
  const bool simple = ty->kind == Type::Kind::Path && !ty->qself && !ty->path.leading_colon &&
                      ty->path.segments.size() == 1 &&
                      ty->path.segments[0].arguments.kind != PathArguments::Kind::Parenthesized;
  if (simple && peek_single_punct(c, '=')) {
    c.advance();
    arg.ident = ty->path.segments[0].ident;
    if (peek_lit(c) || peek_group(c, Delimiter::Brace)) {
      auto e = parse_const_argument(c);
      if (!e) return std::move(e).error();
      arg.kind = GenericArgument::Kind::AssocConst;
    } else {
      auto bound = parse_type(c);
      if (!bound) return std::move(bound).error();
      arg.kind = GenericArgument::Kind::AssocType;
      arg.ty = std::move(*bound);
    }
  } else if (simple && peek_single_punct(c, ':')) {
    c.advance();
    arg.ident = ty->path.segments[0].ident;
    auto bounds = parse_bounds(c, true);
    if (!bounds) return std::move(bounds).error();
    arg.kind = GenericArgument::Kind::Constraint;
    arg.bounds = std::move(*bounds);
  } else {
    arg.kind = GenericArgument::Kind::Type;
    arg.ty = std::move(*ty);
    // Its tokens are its type's (`written`), kept once.
    return arg;
  }
  arg.tokens = tokens_of(c.since(start));
  return arg;
}

}  // namespace

ParseResult<AngleBracketedArgs> parse_angle_args(Cursor& c, bool turbofish) {
  if (!c.peek_punct('<')) return c.expected("`<`");
  c.advance();
  AngleBracketedArgs out;
  out.turbofish = turbofish;
  // `<` and `>` are ordinary tokens and form no group, so the loop looks for the closing one
  // itself. `<>` gives an empty list, and `<A,>` is accepted because this test runs again after
  // the comma. Of a `>>` one `>` is taken and the other is left to the enclosing list.
  while (!c.peek_punct('>')) {
    if (c.eof()) return c.expected("`>`");
    auto arg = parse_generic_argument(c);
    if (!arg) return std::move(arg).error();
    out.args.push_back(std::move(*arg));
    if (c.peek_punct('>')) break;
    if (!c.peek_punct(',')) return c.expected("`,` or `>`");
    c.advance();
  }
  c.advance();
  return out;
}

ParseResult<ParenthesizedArgs> parse_paren_args(Cursor& c) {
  if (!peek_group(c, Delimiter::Parenthesis)) return c.expected("`(`");
  Cursor inner = c.group_cursor();
  ParenthesizedArgs out;
  while (!inner.eof()) {
    auto ty = parse_type(inner);
    if (!ty) return std::move(ty).error();
    out.inputs.push_back(std::move(*ty));
    if (inner.eof()) break;
    if (!inner.peek_punct(',')) return inner.expected("`,` or `)`");
    inner.advance();
  }
  c.advance();
  if (c.peek_op("->")) {
    c.eat_op("->");
    // `+` is not allowed here, so in `Fn() -> A + Send` the output is `A` and `+ Send` is left to
    // the surrounding list of bounds.
    auto ty = parse_type_with(c, false);
    if (!ty) return std::move(ty).error();
    out.output = Box<Type>(std::move(*ty));
  }
  return out;
}

ParseResult<Path> parse_path_with(Cursor& c, bool expr_style) {
  const std::size_t start = c.position();
  Path path;
  path.leading_colon = c.eat_op("::");
  auto first = parse_segment(c, expr_style);
  if (!first) return std::move(first).error();
  path.segments.push_back(std::move(*first));
  auto rest = parse_rest(c, path, expr_style);
  if (!rest) return std::move(rest).error();
  path.tokens = tokens_of(c.since(start));
  return path;
}

ParseResult<QualifiedPath> parse_qualified_path(Cursor& c, bool expr_style) {
  if (!c.peek_punct('<')) {
    auto path = parse_path_with(c, expr_style);
    if (!path) return std::move(path).error();
    return QualifiedPath{std::nullopt, std::move(*path)};
  }
  c.advance();
  auto self_ty = parse_type(c);
  if (!self_ty) return std::move(self_ty).error();
  QualifiedPath out;
  std::size_t position = 0;
  if (c.eat_ident("as")) {
    auto trait = parse_path_with(c, false);
    if (!trait) return std::move(trait).error();
    // Marks where the trait ends in the joined path: `<T as a::B>::c` gives the segments a, B, c
    // and position 2. It stays zero without a trait, as in `<T>::c`.
    position = trait->segments.size();
    out.path = std::move(*trait);
  }
  if (!c.peek_punct('>')) return c.expected("`>`");
  c.advance();
  // Taken after the `>`, so the path's tokens leave out `<T as` and `>`. For a qualified type,
  // parse_type_inner stores the complete text on the type itself.
  const std::size_t rest_start = c.position();
  if (!c.peek_op("::")) return c.expected("`::`");
  // Without a trait the path begins at the `::` behind the `>`, so `<T>::c` has the path `::c`.
  if (position == 0) out.path.leading_colon = true;
  c.eat_op("::");
  auto seg = parse_segment(c, expr_style);
  if (!seg) return std::move(seg).error();
  out.path.segments.push_back(std::move(*seg));
  auto rest = parse_rest(c, out.path, expr_style);
  if (!rest) return std::move(rest).error();
  // The path's own tokens: the trait's, then `::rest`.
  out.path.tokens.append(tokens_of(c.since(rest_start)));
  out.qself = QSelf{Box<Type>(std::move(*self_ty)), position};
  return out;
}

}  // namespace detail

ParseResult<Path> parse_path(Cursor& c) { return detail::parse_path_with(c, false); }

ParseResult<Path> parse_mod_style_path(Cursor& c) {
  const std::size_t start = c.position();
  Path path;
  path.leading_colon = c.eat_op("::");
  for (;;) {
    auto id = parse_ident(c);
    if (!id) return std::move(id).error();
    path.segments.push_back(PathSegment{std::move(*id), {}});
    // An identifier must follow the `::`. In `a::{b}` or `a::<T>` the path is therefore `a`, and
    // the `::` stays unread.
    if (!(c.peek_op("::") && c.peek(2) && c.peek(2)->is_ident())) break;
    c.eat_op("::");
  }
  // A lone identifier (most attribute and meta paths) keeps no copy of its
  // token: its segment prints and spans exactly as the token did.
  const TokenView written = c.since(start);
  if (written.size() != 1) path.tokens = detail::tokens_of(written);
  return path;
}

}  // namespace feldane::syntax
