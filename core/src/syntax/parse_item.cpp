// Derive inputs: structs, enums and unions with their fields and variants.
#include "syntax/parse_internal.hpp"

namespace feldane::syntax {

namespace {

/// How many fields (or variants) `v`, the contents of a group, holds at
/// most: one more than its commas outside groups and angle brackets. Only a
/// capacity to reserve, so that a wide item's nodes are not stored in a
/// buffer up to twice their size: a `>` of `->` or inside an invisible
/// group may throw it off, which costs no more than a reallocation.
std::size_t count_items(TokenView v) {
  // For `a: Map<K, V>, b: u8` the comma between K and V is seen with one angle open and skipped,
  // so one comma counts and the result is 2. A trailing comma makes it 3, and empty contents give
  // 1.
  std::size_t commas = 0;
  std::size_t angles = 0;
  for (std::size_t i = 0; i < v.size(); i = next_tree(v, i)) {
    const Token& t = v[i];
    if (t.kind != TokenKind::Punct) continue;
    // A `>` closes an angle only when one is open, which keeps the unsigned counter from wrapping
    // below zero, and not when it directly follows `-`, as in `fn() -> u8`.
    if (t.punct == '<') {
      ++angles;
    } else if (t.punct == '>' && angles > 0 && !(i > 0 && v[i - 1].is_punct('-'))) {
      --angles;
    } else if (t.punct == ',' && angles == 0) {
      ++commas;
    }
  }
  return commas + 1;
}

/// The fields of a `{...}` or `(...)` group at the cursor.
ParseResult<Fields> parse_fields(Cursor& c, bool named) {
  // The caller must have checked that the cursor stands at a group, since the peeked token is used
  // without a null test. Both delimiter spans are taken before the cursor moves past the group.
  Fields fields;
  fields.kind = named ? Fields::Kind::Named : Fields::Kind::Unnamed;
  fields.delim_span = c.peek()->span;
  fields.close_span = c.group_close_span();
  // The inner cursor walks the contents while `c` stays at the group; only after every field has
  // parsed does `c` step over it.
  Cursor inner = c.group_cursor();
  fields.fields.reserve(count_items(inner.rest()));
  // Empty contents give no fields but keep the kind set above, so `{}` stays distinct from a unit
  // body. A trailing comma is accepted because the end is tested again after it.
  while (!inner.eof()) {
    auto field = named ? parse_named_field(inner) : parse_unnamed_field(inner);
    if (!field) return std::move(field).error();
    fields.fields.push_back(std::move(*field));
    if (inner.eof()) break;
    if (!inner.peek_punct(',')) return inner.expected(named ? "`,` or `}`" : "`,` or `)`");
    inner.advance();
  }
  c.advance();
  return fields;
}

// An absent clause counts as success and leaves `g.where_clause` as it was, so callers can try
// this wherever a clause may stand.
ParseResult<Unit> parse_optional_where(Cursor& c, Generics& g) {
  if (!c.peek_ident("where")) return Unit{};
  auto wc = parse_where_clause(c);
  if (!wc) return std::move(wc).error();
  g.where_clause = std::move(*wc);
  return Unit{};
}

// A where clause comes before a braced body, as in `struct A<T> where T: Copy { x: T }`, but after
// a tuple body, as in `struct A<T>(T) where T: Copy;`. Hence the two attempts.
ParseResult<Unit> parse_struct_body(Cursor& c, DeriveInput& input) {
  auto w = parse_optional_where(c, input.generics);
  if (!w) return w;
  // Once a clause has been read, a parenthesized body is no longer accepted, and the error text at
  // the end leaves out the choices that are gone.
  const bool has_where = input.generics.where_clause.has_value();
  if (!has_where && detail::peek_group(c, Delimiter::Parenthesis)) {
    auto fields = parse_fields(c, false);
    if (!fields) return std::move(fields).error();
    input.data.fields = std::move(*fields);
    // This cannot overwrite an earlier clause, because the branch is entered only when none was
    // found.
    auto w2 = parse_optional_where(c, input.generics);
    if (!w2) return w2;
    // Tuple and unit structs need the closing `;`, while a braced body ends the item by itself.
    if (!c.peek_punct(';')) return c.expected("`where` or `;`");
    c.advance();
    return Unit{};
  }
  if (detail::peek_group(c, Delimiter::Brace)) {
    auto fields = parse_fields(c, true);
    if (!fields) return std::move(fields).error();
    input.data.fields = std::move(*fields);
    return Unit{};
  }
  if (c.peek_punct(';')) {
    c.advance();
    input.data.fields.kind = Fields::Kind::Unit;
    return Unit{};
  }
  return c.expected(has_where ? "`{` or `;`" : "`where`, `(`, `{` or `;`");
}

// Works like the field loop, but stores the variants and brace spans straight into `input.data`,
// so these are partly filled when a later variant fails.
ParseResult<Unit> parse_enum_body(Cursor& c, DeriveInput& input) {
  auto w = parse_optional_where(c, input.generics);
  if (!w) return w;
  if (!detail::peek_group(c, Delimiter::Brace))
    return c.expected(input.generics.where_clause ? "`{`" : "`where` or `{`");
  input.data.brace_span = c.peek()->span;
  input.data.brace_close_span = c.group_close_span();
  Cursor inner = c.group_cursor();
  input.data.variants.reserve(count_items(inner.rest()));
  while (!inner.eof()) {
    auto v = parse_variant(inner);
    if (!v) return std::move(v).error();
    input.data.variants.push_back(std::move(*v));
    if (inner.eof()) break;
    if (!inner.peek_punct(',')) return inner.expected("`,` or `}`");
    inner.advance();
  }
  c.advance();
  return Unit{};
}

// A union has only the braced form with named fields, so there is no tuple or unit branch, and the
// where clause can only stand before the body.
ParseResult<Unit> parse_union_body(Cursor& c, DeriveInput& input) {
  auto w = parse_optional_where(c, input.generics);
  if (!w) return w;
  if (!detail::peek_group(c, Delimiter::Brace))
    return c.expected(input.generics.where_clause ? "`{`" : "`where` or `{`");
  auto fields = parse_fields(c, true);
  if (!fields) return std::move(fields).error();
  input.data.fields = std::move(*fields);
  return Unit{};
}

}  // namespace

// Stops right after the type; the comma or the end of the group is left to the loop in
// `parse_fields`.
ParseResult<Field> parse_named_field(Cursor& c) {
  Field f;
  auto attrs = parse_outer_attributes(c);
  if (!attrs) return std::move(attrs).error();
  f.attrs = std::move(*attrs);
  auto vis = parse_visibility(c);
  if (!vis) return std::move(vis).error();
  f.vis = std::move(*vis);
  auto ident = detail::parse_plain_ident(c);
  if (!ident) return std::move(ident).error();
  f.ident = std::move(*ident);
  // The single-punct test refuses the first half of `::`, so `a::B` fails here instead of being
  // read as a field `a` with a type that starts with a colon.
  if (!detail::peek_single_punct(c, ':')) return c.expected("`:`");
  c.advance();
  auto ty = parse_type(c);
  if (!ty) return std::move(ty).error();
  f.ty = std::move(*ty);
  return f;
}

// Has no name to read, so `ident` keeps its initial value and the type follows the visibility
// directly, as in `pub u8`.
ParseResult<Field> parse_unnamed_field(Cursor& c) {
  Field f;
  auto attrs = parse_outer_attributes(c);
  if (!attrs) return std::move(attrs).error();
  f.attrs = std::move(*attrs);
  auto vis = parse_visibility(c);
  if (!vis) return std::move(vis).error();
  f.vis = std::move(*vis);
  auto ty = parse_type(c);
  if (!ty) return std::move(ty).error();
  f.ty = std::move(*ty);
  return f;
}

ParseResult<Variant> parse_variant(Cursor& c) {
  Variant v;
  auto attrs = parse_outer_attributes(c);
  if (!attrs) return std::move(attrs).error();
  v.attrs = std::move(*attrs);
  // A visibility is read and dropped: the compiler rejects it later with a
  // better message than a parse error.
  auto vis = parse_visibility(c);
  if (!vis) return std::move(vis).error();
  auto ident = detail::parse_plain_ident(c);
  if (!ident) return std::move(ident).error();
  v.ident = std::move(*ident);
  if (detail::peek_group(c, Delimiter::Brace) || detail::peek_group(c, Delimiter::Parenthesis)) {
    // The brace test doubles as the `named` flag: `A { x: u8 }` gets named fields and `A(u8)`
    // unnamed ones. With neither group, `v.fields` keeps its initial value.
    auto fields = parse_fields(c, detail::peek_group(c, Delimiter::Brace));
    if (!fields) return std::move(fields).error();
    v.fields = std::move(*fields);
  }
  // Checked after the fields and independently of them, so both `A = 1` and `A(u8) = 1` parse.
  if (detail::peek_single_punct(c, '=')) {
    c.advance();
    auto e = parse_expr(c);
    if (!e) return std::move(e).error();
    v.discriminant = std::move(*e);
  }
  return v;
}

ParseResult<DeriveInput> parse_derive_input(Cursor& c) {
  // Runs over all remaining tokens before the first is taken, so unbalanced input fails before any
  // node is built.
  auto balanced = check_balanced(c.rest());
  if (!balanced) return std::move(balanced).error();
  DeriveInput input;
  auto attrs = parse_outer_attributes(c);
  if (!attrs) return std::move(attrs).error();
  input.attrs = std::move(*attrs);
  auto vis = parse_visibility(c);
  if (!vis) return std::move(vis).error();
  input.vis = std::move(*vis);
  const Token* kw = c.peek();
  // `union` is an ordinary identifier elsewhere in Rust, so it counts as the keyword only when
  // another identifier follows, as in `union U { x: u8 }`.
  const bool is_union = c.peek_ident("union") && c.peek(1) && c.peek(1)->is_ident();
  if (!kw || !(c.peek_ident("struct") || c.peek_ident("enum") || is_union)) {
    return c.expected("`struct`, `enum` or `union`");
  }
  input.keyword_span = kw->span;
  // Struct can be the fallback because the test above lets only the three keywords through.
  input.data.kind = kw->is_ident("enum") ? Data::Kind::Enum : is_union ? Data::Kind::Union : Data::Kind::Struct;
  c.advance();
  auto ident = detail::parse_plain_ident(c);
  if (!ident) return std::move(ident).error();
  input.ident = std::move(*ident);
  auto generics = parse_generics(c);
  if (!generics) return std::move(generics).error();
  // Must come before the body is parsed: the body parsers put the where clause into
  // `input.generics`, and assigning afterwards would wipe it out.
  input.generics = std::move(*generics);
  ParseResult<Unit> body = Unit{};
  switch (input.data.kind) {
    case Data::Kind::Struct:
      body = parse_struct_body(c, input);
      break;
    case Data::Kind::Enum:
      body = parse_enum_body(c, input);
      break;
    case Data::Kind::Union:
      body = parse_union_body(c, input);
      break;
  }
  if (!body) return std::move(body).error();
  // Tokens after the body are not examined; they stay at the cursor for the caller.
  return input;
}

}  // namespace feldane::syntax
