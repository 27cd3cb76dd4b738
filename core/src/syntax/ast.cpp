// Printing syntax nodes back to tokens, their spans, and path equality.
#include "syntax/ast.hpp"

#include <new>
#include <utility>

namespace feldane::syntax {

namespace {

/// First token to last token of `tokens`; the call site when empty. The
/// delimiters of a macro's fragment do not count: their span is where the
/// macro names the fragment, not where its user wrote the tokens.
Span span_of(TokenView tokens) {
  // The trimming below needs at least one token, as `size() - 1` would wrap around on an empty
  // view.
  if (tokens.empty()) return Span::call_site();
  std::size_t first = 0;
  std::size_t last = tokens.size() - 1;
  while (first < last && tokens[first].is_invisible_delimiter()) ++first;
  while (last > first && tokens[last].is_invisible_delimiter()) --last;
  // Both loops stop when the ends meet, so a token is left even if the view holds nothing but
  // invisible delimiters. For an invisible open, `a`, `b` and an invisible close, the ends move
  // from 0 and 3 to 1 and 2, giving the span from `a` to `b`.
  return {tokens[first].span, tokens[last].span};
}

// Takes the start of `a` and the end of `b` without comparing them, so the caller must pass them
// in source order.
Span join(Span a, Span b) { return {a.lo, b.hi}; }

// Joint spacing ties the character to the token after it, as the first colon of `::` needs; the
// default leaves it standing alone.
void push_punct(TokenStream& out, char c, SpanHandle span, Spacing spacing = Spacing::Alone) {
  out.push(Token::punct_char(c, spacing, span));
}

void push_ident(TokenStream& out, std::string_view text, SpanHandle span) { out.push_ident(text, span); }

// The plus signs between bounds are made here, so they borrow the span the caller passes.
void bounds_to_tokens(TokenStream& out, const Vec<TypeParamBound>& bounds, SpanHandle span) {
  for (std::size_t i = 0; i < bounds.size(); ++i) {
    if (i > 0) push_punct(out, '+', span);
    bounds[i].to_tokens(out);
  }
}

void lifetime_bounds_to_tokens(TokenStream& out, const Vec<Lifetime>& bounds, SpanHandle span) {
  for (std::size_t i = 0; i < bounds.size(); ++i) {
    if (i > 0) push_punct(out, '+', span);
    bounds[i].to_tokens(out);
  }
}

void attrs_to_tokens(TokenStream& out, const Vec<Attribute>& attrs) {
  for (const Attribute& a : attrs) a.to_tokens(out);
}

/// A generic parameter as an impl declares it: bounds kept, attributes and
/// defaults left out.
void impl_param_to_tokens(TokenStream& out, const GenericParam& p, SpanHandle span) {
  // Shared by `Generics::to_tokens`, which writes the attributes before this call and the default
  // after it, and by `impl_generics_to_tokens`, which needs neither.
  switch (p.kind) {
    case GenericParam::Kind::Lifetime:
      p.lifetime.lifetime.to_tokens(out);
      // The colon depends on there being bounds, so a plain `'a` is printed without one.
      if (!p.lifetime.bounds.empty()) {
        push_punct(out, ':', span);
        lifetime_bounds_to_tokens(out, p.lifetime.bounds, span);
      }
      break;
    case GenericParam::Kind::Type:
      p.type.ident.to_tokens(out);
      if (!p.type.bounds.empty()) {
        push_punct(out, ':', span);
        bounds_to_tokens(out, p.type.bounds, span);
      }
      break;
    case GenericParam::Kind::Const:
      push_ident(out, "const", p.konst.const_span);
      p.konst.ident.to_tokens(out);
      // A const parameter has its colon in every case, since its type is part of the declaration:
      // `const N: usize`.
      push_punct(out, ':', span);
      p.konst.ty.to_tokens(out);
      break;
  }
}

/// Lifetimes first, then types and consts, each group in declaration
/// order, as an impl or a type's arguments must list them.
template <class F>
void params_to_tokens(TokenStream& out, const Generics& g, F&& each) {
  // Without parameters nothing is written, not even an empty `<>`.
  if (g.params.empty()) return;
  push_punct(out, '<', g.lt_span);
  bool first = true;
  // The first pass takes the lifetimes and the second the rest, so `<T, 'a, const N: usize>` comes
  // out with `'a` first, then `T`, then `N`. The order within a group is that of `params`.
  for (int pass = 0; pass < 2; ++pass) {
    for (const GenericParam& p : g.params) {
      const bool is_lifetime = p.kind == GenericParam::Kind::Lifetime;
      if (is_lifetime != (pass == 0)) continue;
      // The comma hangs on `first` and not on the index, because a pass skips the parameters of
      // the other group.
      if (!first) push_punct(out, ',', g.lt_span);
      first = false;
      each(p);
    }
  }
  push_punct(out, '>', g.gt_span);
}

}  // namespace

// The special members of the recursive nodes, defined once (see ast.hpp).
// A copy assignment is a copy and a move, and a move assignment the end of
// the old node and a move construction in its place: no member-by-member
// assignment code (nor Vec, string or optional assignment) besides the
// constructors'.
#define FELDANE_SYNTAX_NODE_DEFAULTS(Node)       \
  Node::Node() = default;                        \
  Node::Node(const Node&) = default;             \
  Node::Node(Node&&) noexcept = default;         \
  Node& Node::operator=(const Node& other) {     \
    if (this != &other) *this = Node(other);     \
    return *this;                                \
  }                                              \
  Node& Node::operator=(Node&& other) noexcept { \
    if (this != &other) {                        \
      this->~Node();                             \
      new (this) Node(std::move(other));         \
    }                                            \
    return *this;                                \
  }                                              \
  Node::~Node() = default

// The move constructors are noexcept, so a move assignment cannot stop between ending the old node
// and building the new one. The source of a move must not lie inside the node assigned to, as that
// node is destroyed first; a copy is made before the target is touched. The macro leaves out the
// last semicolon, which these lines supply.
FELDANE_SYNTAX_NODE_DEFAULTS(AngleBracketedArgs);
FELDANE_SYNTAX_NODE_DEFAULTS(ParenthesizedArgs);
FELDANE_SYNTAX_NODE_DEFAULTS(Path);
FELDANE_SYNTAX_NODE_DEFAULTS(TypeParamBound);
FELDANE_SYNTAX_NODE_DEFAULTS(Type);
FELDANE_SYNTAX_NODE_DEFAULTS(GenericArgument);
FELDANE_SYNTAX_NODE_DEFAULTS(Expr);
FELDANE_SYNTAX_NODE_DEFAULTS(Meta);
FELDANE_SYNTAX_NODE_DEFAULTS(Attribute);
FELDANE_SYNTAX_NODE_DEFAULTS(LifetimeParam);
FELDANE_SYNTAX_NODE_DEFAULTS(TypeParam);
FELDANE_SYNTAX_NODE_DEFAULTS(ConstParam);
FELDANE_SYNTAX_NODE_DEFAULTS(WherePredicate);
FELDANE_SYNTAX_NODE_DEFAULTS(WhereClause);
FELDANE_SYNTAX_NODE_DEFAULTS(Generics);
FELDANE_SYNTAX_NODE_DEFAULTS(Field);
FELDANE_SYNTAX_NODE_DEFAULTS(Fields);
FELDANE_SYNTAX_NODE_DEFAULTS(Variant);
FELDANE_SYNTAX_NODE_DEFAULTS(Data);
FELDANE_SYNTAX_NODE_DEFAULTS(DeriveInput);

#undef FELDANE_SYNTAX_NODE_DEFAULTS

// `kind` tells which of `angle` and `paren` is alive, and for `None` neither is. Their lifetimes
// are managed by hand: placement new starts one here and `destroy` ends it.
PathArguments::PathArguments(AngleBracketedArgs args) : kind(Kind::AngleBracketed) {
  new (&angle) AngleBracketedArgs(std::move(args));
}
PathArguments::PathArguments(ParenthesizedArgs args) : kind(Kind::Parenthesized) {
  new (&paren) ParenthesizedArgs(std::move(args));
}
// `kind` is set before the body runs, because `copy_from` switches on this object's own `kind`.
PathArguments::PathArguments(const PathArguments& other) : kind(other.kind) { copy_from(other); }
PathArguments::PathArguments(PathArguments&& other) noexcept : kind(other.kind) { move_from(std::move(other)); }

PathArguments& PathArguments::operator=(const PathArguments& other) {
  // The copy is made in a temporary first, so if it throws, the old value is still whole; the move
  // that follows is noexcept.
  if (this != &other) *this = PathArguments(other);
  return *this;
}

PathArguments& PathArguments::operator=(PathArguments&& other) noexcept {
  if (this != &other) {
    // The order matters: `destroy` needs the old `kind` to end the right member, and `move_from`
    // needs the new one to build the right member.
    destroy();
    kind = other.kind;
    move_from(std::move(other));
  }
  return *this;
}

PathArguments::~PathArguments() { destroy(); }

// Expects `kind` to be set to that of `other` and no member to be alive, as placement new ends
// nothing that was there before.
void PathArguments::copy_from(const PathArguments& other) {
  switch (kind) {
    case Kind::None:
      break;
    case Kind::AngleBracketed:
      new (&angle) AngleBracketedArgs(other.angle);
      break;
    case Kind::Parenthesized:
      new (&paren) ParenthesizedArgs(other.paren);
      break;
  }
}

// Has the same preconditions as `copy_from`. The source keeps its `kind` and a moved-from member,
// which its own destructor still ends.
void PathArguments::move_from(PathArguments&& other) noexcept {
  switch (kind) {
    case Kind::None:
      break;
    case Kind::AngleBracketed:
      new (&angle) AngleBracketedArgs(std::move(other.angle));
      break;
    case Kind::Parenthesized:
      new (&paren) ParenthesizedArgs(std::move(other.paren));
      break;
  }
}

// Leaves `kind` as it was, so a second call without building a member in between would end the
// same member twice. The move assignment builds one right after.
void PathArguments::destroy() noexcept {
  switch (kind) {
    case Kind::None:
      break;
    case Kind::AngleBracketed:
      angle.~AngleBracketedArgs();
      break;
    case Kind::Parenthesized:
      paren.~ParenthesizedArgs();
      break;
  }
}

// There is no empty kind here, so a default parameter has to hold something: a default
// `TypeParam`, with `kind` to match.
GenericParam::GenericParam() : kind(Kind::Type) { new (&type) TypeParam(); }
GenericParam::GenericParam(LifetimeParam p) : kind(Kind::Lifetime) { new (&lifetime) LifetimeParam(std::move(p)); }
GenericParam::GenericParam(TypeParam p) : kind(Kind::Type) { new (&type) TypeParam(std::move(p)); }
GenericParam::GenericParam(ConstParam p) : kind(Kind::Const) { new (&konst) ConstParam(std::move(p)); }

// As in `PathArguments`, `kind` is copied first and picks the member that is built.
GenericParam::GenericParam(const GenericParam& other) : kind(other.kind) { copy_from(other); }
GenericParam::GenericParam(GenericParam&& other) noexcept : kind(other.kind) { move_from(std::move(other)); }

// Goes through a temporary, so a copy that throws leaves the old parameter in place.
GenericParam& GenericParam::operator=(const GenericParam& other) {
  if (this != &other) *this = GenericParam(other);
  return *this;
}

GenericParam& GenericParam::operator=(GenericParam&& other) noexcept {
  if (this != &other) {
    // The old member must end under the old `kind` before the new `kind` is written.
    destroy();
    kind = other.kind;
    move_from(std::move(other));
  }
  return *this;
}

GenericParam::~GenericParam() { destroy(); }

// One of the three members is built for each kind; the caller has set `kind` and ended what was
// there.
void GenericParam::copy_from(const GenericParam& other) {
  switch (kind) {
    case Kind::Lifetime:
      new (&lifetime) LifetimeParam(other.lifetime);
      break;
    case Kind::Type:
      new (&type) TypeParam(other.type);
      break;
    case Kind::Const:
      new (&konst) ConstParam(other.konst);
      break;
  }
}

// The source's member is moved from but stays alive, and `other` keeps its `kind` to end it later.
void GenericParam::move_from(GenericParam&& other) noexcept {
  switch (kind) {
    case Kind::Lifetime:
      new (&lifetime) LifetimeParam(std::move(other.lifetime));
      break;
    case Kind::Type:
      new (&type) TypeParam(std::move(other.type));
      break;
    case Kind::Const:
      new (&konst) ConstParam(std::move(other.konst));
      break;
  }
}

// A new kind of parameter needs a case here as well as in `copy_from` and `move_from`, or its
// member would not be ended.
void GenericParam::destroy() noexcept {
  switch (kind) {
    case Kind::Lifetime:
      lifetime.~LifetimeParam();
      break;
    case Kind::Type:
      type.~TypeParam();
      break;
    case Kind::Const:
      konst.~ConstParam();
      break;
  }
}

void Ident::to_tokens(TokenStream& out) const { push_ident(out, text, span); }

void Lifetime::to_tokens(TokenStream& out) const {
  // Joint spacing ties the apostrophe to the identifier, which is how a token stream spells a
  // lifetime such as `'a`.
  push_punct(out, '\'', apostrophe, Spacing::Joint);
  ident.to_tokens(out);
}

void Lit::to_tokens(TokenStream& out) const {
  // In a Rust token stream `true` and `false` are identifiers and not literals.
  if (kind == LitKind::Bool) {
    push_ident(out, repr, span);
  } else if (!repr.empty() && repr[0] == '-') {
    // A negative number is a minus sign and the literal, as the compiler
    // hands it over.
    push_punct(out, '-', span);
    // For `-5` this pushes `5` after the minus sign; both tokens carry the span of the whole
    // literal.
    out.push_literal(std::string_view(repr).substr(1), span);
  } else {
    out.push_literal(repr, span);
  }
}

// Gives the identifier of a path that is nothing more than one: `foo` qualifies, while `::foo`,
// `a::b` and `foo<T>` give nullptr. The pointer leads into `segments`, so it lasts no longer than
// they do.
const Ident* Path::get_ident() const {
  if (leading_colon || segments.size() != 1) return nullptr;
  if (segments[0].arguments.kind != PathArguments::Kind::None) return nullptr;
  return &segments[0].ident;
}

bool Path::is_ident(std::string_view name) const {
  const Ident* id = get_ident();
  return id && id->text == name;
}

// A path with tokens is measured by them. One built by hand reaches from its first segment's
// identifier to its last one's, leaving out arguments, and an empty one falls back to the call
// site.
Span Path::node_span() const {
  if (!tokens.empty()) return span_of(tokens);
  if (segments.empty()) return Span::call_site();
  return join(segments.front().ident.node_span(), segments.back().ident.node_span());
}

void Path::to_tokens(TokenStream& out) const {
  // Tokens win over `segments`: changing the segments of a path that has tokens does not change
  // what is printed.
  if (!tokens.empty()) {
    out.append(tokens);
    return;
  }
  // A path built by hand: segments only.
  const SpanHandle span = segments.empty() ? kCallSite : segments.front().ident.span;
  if (leading_colon) {
    // The first colon is joint and the second alone, which makes the two a single `::`.
    push_punct(out, ':', span, Spacing::Joint);
    push_punct(out, ':', span);
  }
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) {
      push_punct(out, ':', span, Spacing::Joint);
      push_punct(out, ':', span);
    }
    segments[i].ident.to_tokens(out);
  }
}

namespace {

// Compares what is written and not where: spans are left out, so the same text from two places is
// equal.
bool same_tokens(TokenView a, TokenView b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Token& x = a[i];
    const Token& y = b[i];
    if (x.kind != y.kind || x.text != y.text || x.punct != y.punct) return false;
    // The delimiter counts for opening and closing tokens alone, so that `(` and `[` differ.
    if ((x.kind == TokenKind::Open || x.kind == TokenKind::Close) && x.delimiter != y.delimiter) return false;
  }
  return true;
}

// Arguments are compared by their tokens and not by meaning, so `<T>` and `<(T)>` are different.
bool same_arguments(const PathArguments& a, const PathArguments& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case PathArguments::Kind::None:
      return true;
    case PathArguments::Kind::AngleBracketed: {
      // The turbofish counts too: `a::<T>` and `a<T>` are unequal. Comparing the sizes first keeps
      // the loop within both lists.
      if (a.angle.turbofish != b.angle.turbofish || a.angle.args.size() != b.angle.args.size()) return false;
      for (std::size_t i = 0; i < a.angle.args.size(); ++i) {
        if (!same_tokens(a.angle.args[i].written(), b.angle.args[i].written())) return false;
      }
      return true;
    }
    case PathArguments::Kind::Parenthesized: {
      if (a.paren.inputs.size() != b.paren.inputs.size()) return false;
      for (std::size_t i = 0; i < a.paren.inputs.size(); ++i) {
        if (!same_tokens(a.paren.inputs[i].written(), b.paren.inputs[i].written())) return false;
      }
      // A missing return type differs from a written one, so `Fn(A)` is not equal to `Fn(A) ->
      // ()`.
      if (a.paren.output.has_value() != b.paren.output.has_value()) return false;
      // Both outputs are present or both absent by now, so testing `a` is enough before reading
      // the two.
      return !a.paren.output || same_tokens((*a.paren.output)->written(), (*b.paren.output)->written());
    }
  }
  return false;
}

}  // namespace

// Works on the segments and not on `tokens`, so a path built by hand can equal one that was read.
// A leading `::` makes a difference.
bool operator==(const Path& a, const Path& b) {
  if (a.leading_colon != b.leading_colon || a.segments.size() != b.segments.size()) return false;
  for (std::size_t i = 0; i < a.segments.size(); ++i) {
    if (!(a.segments[i].ident == b.segments[i].ident)) return false;
    if (!same_arguments(a.segments[i].arguments, b.segments[i].arguments)) return false;
  }
  return true;
}

// Tokens come first; a bound built by hand is measured by the lifetime or path it holds, with no
// room for its `?`.
Span TypeParamBound::node_span() const {
  if (!tokens.empty()) return span_of(tokens);
  if (kind == Kind::Lifetime) return lifetime.node_span();
  return path.node_span();
}

void TypeParamBound::to_tokens(TokenStream& out) const {
  if (!tokens.empty()) {
    out.append(tokens);
  } else if (kind == Kind::Lifetime) {
    lifetime.to_tokens(out);
  } else {
    // No span is stored for the `?`, so it borrows the start of the path.
    if (maybe) push_punct(out, '?', path.node_span().lo);
    path.to_tokens(out);
  }
}

Span Type::node_span() const { return span_of(written()); }
void Type::to_tokens(TokenStream& out) const { out.append(written()); }

// The words are string literals, so the views returned stay valid for the whole run.
std::string_view Expr::kind_word() const {
  switch (kind) {
    case Kind::Array:
      return "array";
    case Kind::Assign:
      return "assign";
    case Kind::Async:
      return "async";
    case Kind::Await:
      return "await";
    case Kind::Binary:
      return "binary";
    case Kind::Block:
      return "block";
    case Kind::Break:
      return "break";
    case Kind::Call:
      return "call";
    case Kind::Cast:
      return "cast";
    case Kind::Closure:
      return "closure";
    case Kind::Const:
      return "const";
    case Kind::Continue:
      return "continue";
    case Kind::Field:
      return "field";
    case Kind::ForLoop:
      return "for_loop";
    case Kind::Group:
      return "group";
    case Kind::If:
      return "if";
    case Kind::Index:
      return "index";
    case Kind::Infer:
      return "infer";
    case Kind::Let:
      return "let";
    case Kind::Lit:
      return "lit";
    case Kind::Loop:
      return "loop";
    case Kind::Macro:
      return "macro";
    case Kind::Match:
      return "match";
    case Kind::MethodCall:
      return "method_call";
    case Kind::Paren:
      return "paren";
    case Kind::Path:
      return "path";
    case Kind::Range:
      return "range";
    // Shares its word with the fallback at the end, so the word alone does not tell this kind from
    // an unlisted value.
    case Kind::RawAddr:
      return "unknown";
    case Kind::Reference:
      return "reference";
    case Kind::Repeat:
      return "repeat";
    case Kind::Return:
      return "return";
    case Kind::Struct:
      return "struct";
    case Kind::Try:
      return "try";
    case Kind::TryBlock:
      return "try_block";
    case Kind::Tuple:
      return "tuple";
    case Kind::Unary:
      return "unary";
    case Kind::Unsafe:
      return "unsafe";
    case Kind::Verbatim:
      return "verbatim";
    case Kind::While:
      return "while";
    case Kind::Yield:
      return "yield";
  }
  // The switch has no default case, which lets a compiler warn about a kind without a word; this
  // line serves values outside the enumeration.
  return "unknown";
}

// Looks at tokens, then the literal, then the path, in the same order as `to_tokens`, so the span
// belongs to what would be printed.
Span Expr::node_span() const {
  if (!tokens.empty()) return span_of(tokens);
  if (lit) return lit->node_span();
  return path.node_span();
}

// With neither tokens nor a literal the expression is taken to be a path, whatever its `kind`
// says.
void Expr::to_tokens(TokenStream& out) const {
  if (!tokens.empty()) {
    out.append(tokens);
  } else if (lit) {
    lit->to_tokens(out);
  } else {
    path.to_tokens(out);
  }
}

Span Meta::node_span() const {
  const Span p = path.node_span();
  switch (kind) {
    case Kind::Path:
      return p;
    case Kind::List:
      // A list ends at its closing delimiter, so the span of `supports(named)` takes in the `)`.
      return {p.lo, close_span};
    case Kind::NameValue:
      // Without a value the item ends at its equals sign.
      return value ? join(p, (*value)->node_span()) : join(p, Span::of(eq_span));
  }
  return p;
}

// The span of what stands between the delimiters: for `supports(named, unit)` it runs from `named`
// to `unit`. An empty list has no token to point at, so the span of the delimiters is used.
Span Meta::list_contents_span() const {
  if (list_tokens.empty()) return Span::of(delim_span);
  return span_of(list_tokens);
}

void Meta::to_tokens(TokenStream& out) const {
  path.to_tokens(out);
  switch (kind) {
    case Kind::Path:
      break;
    case Kind::List:
      out.push_group(delimiter, delim_span, close_span, list_tokens);
      break;
    case Kind::NameValue:
      push_punct(out, '=', eq_span);
      // The equals sign is written even when there is no value after it.
      if (value) (*value)->to_tokens(out);
      break;
  }
}

void Attribute::to_tokens(TokenStream& out) const {
  // An inner attribute prints `#![...]`, so its `#` is joint with the `!`, which has no span of
  // its own and takes that of the `#`.
  push_punct(out, '#', pound_span, style == Style::Inner ? Spacing::Joint : Spacing::Alone);
  if (style == Style::Inner) push_punct(out, '!', pound_span);
  // The content goes to a stream of its own first, because `push_group` takes a group's content
  // whole along with its two delimiter spans.
  TokenStream inner;
  meta.to_tokens(inner);
  out.push_group(Delimiter::Bracket, bracket_span, close_span, inner);
}

// Without tokens, as for a private item, this is the call site; `Field::node_span` tests for that
// before using it.
Span Visibility::node_span() const { return span_of(tokens); }
void Visibility::to_tokens(TokenStream& out) const { out.append(tokens); }

void WhereClause::to_tokens(TokenStream& out) const {
  // A clause without predicates writes nothing, so no lone `where` is left behind.
  if (predicates.empty()) return;
  push_ident(out, "where", where_span);
  for (std::size_t i = 0; i < predicates.size(); ++i) {
    if (i > 0) push_punct(out, ',', where_span);
    predicates[i].to_tokens(out);
  }
}

void Generics::impl_generics_to_tokens(TokenStream& out) const {
  // The parameters as they follow `impl`: `<'a, T: Clone, const N: usize>`.
  params_to_tokens(out, *this, [&](const GenericParam& p) { impl_param_to_tokens(out, p, lt_span); });
}

// The parameters as arguments of the type, by name alone: the same example gives `<'a, T, N>`,
// without bounds, `const` or the const's type. Both forms go through `params_to_tokens`, so their
// order agrees.
void Generics::type_generics_to_tokens(TokenStream& out) const {
  params_to_tokens(out, *this, [&](const GenericParam& p) {
    switch (p.kind) {
      case GenericParam::Kind::Lifetime:
        p.lifetime.lifetime.to_tokens(out);
        break;
      case GenericParam::Kind::Type:
        p.type.ident.to_tokens(out);
        break;
      case GenericParam::Kind::Const:
        p.konst.ident.to_tokens(out);
        break;
    }
  });
}

void Generics::where_clause_to_tokens(TokenStream& out) const {
  if (where_clause) where_clause->to_tokens(out);
}

// Prints the declaration itself, so unlike the impl and type forms it keeps declaration order,
// attributes and defaults.
void Generics::to_tokens(TokenStream& out) const {
  if (params.empty()) return;
  push_punct(out, '<', lt_span);
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i > 0) push_punct(out, ',', lt_span);
    const GenericParam& p = params[i];
    switch (p.kind) {
      case GenericParam::Kind::Lifetime:
        attrs_to_tokens(out, p.lifetime.attrs);
        break;
      case GenericParam::Kind::Type:
        attrs_to_tokens(out, p.type.attrs);
        break;
      case GenericParam::Kind::Const:
        attrs_to_tokens(out, p.konst.attrs);
        break;
    }
    // Attributes stand before the parameter and its default after it, as in `#[a] T: Clone = u8`,
    // so this call has to stay between the two.
    impl_param_to_tokens(out, p, lt_span);
    if (p.kind == GenericParam::Kind::Type && p.type.default_type) {
      push_punct(out, '=', lt_span);
      p.type.default_type->to_tokens(out);
    } else if (p.kind == GenericParam::Kind::Const && p.konst.default_value) {
      push_punct(out, '=', lt_span);
      p.konst.default_value->to_tokens(out);
    }
  }
  push_punct(out, '>', gt_span);
}

Span Field::node_span() const {
  Span end = ty.node_span();
  Span start = end;
  // The last assignment wins, so the tests run from the innermost part outwards. For `#[a] pub x:
  // u8` the start moves from `u8` to `x`, to `pub` and at last to the attribute.
  if (ident) start = ident->node_span();
  if (!vis.tokens.empty()) start = vis.node_span();
  if (!attrs.empty()) start = attrs.front().node_span();
  return join(start, end);
}

void Field::to_tokens(TokenStream& out) const {
  attrs_to_tokens(out, attrs);
  vis.to_tokens(out);
  // A tuple field has no name and so no colon: `pub u8`. A named one lends its span to the colon.
  if (ident) {
    ident->to_tokens(out);
    push_punct(out, ':', ident->span);
  }
  ty.to_tokens(out);
}

void Fields::to_tokens(TokenStream& out) const {
  // Unit fields have no delimiters, so not even an empty group is pushed.
  if (kind == Kind::Unit) return;
  TokenStream inner;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Commas stand between fields, with none after the last.
    if (i > 0) push_punct(inner, ',', delim_span);
    fields[i].to_tokens(inner);
  }
  out.push_group(kind == Kind::Named ? Delimiter::Brace : Delimiter::Parenthesis, delim_span, close_span, inner);
}

Span Variant::node_span() const {
  Span start = ident.node_span();
  if (!attrs.empty()) start = attrs.front().node_span();
  Span end = ident.node_span();
  // A unit variant has no closing delimiter to end at, so its end stays at the name.
  if (fields.kind != Fields::Kind::Unit) end = Span::of(fields.close_span);
  // Tested last because a discriminant stands after the fields: `A = 3` ends at the `3`.
  if (discriminant) end = discriminant->node_span();
  return join(start, end);
}

void Variant::to_tokens(TokenStream& out) const {
  attrs_to_tokens(out, attrs);
  ident.to_tokens(out);
  fields.to_tokens(out);
  if (discriminant) {
    // The equals sign has no stored span and takes the start of the discriminant.
    push_punct(out, '=', discriminant->node_span().lo);
    discriminant->to_tokens(out);
  }
}

void DeriveInput::to_tokens(TokenStream& out) const {
  attrs_to_tokens(out, attrs);
  vis.to_tokens(out);
  const char* keyword = data.kind == Data::Kind::Enum ? "enum" : data.kind == Data::Kind::Union ? "union" : "struct";
  push_ident(out, keyword, keyword_span);
  ident.to_tokens(out);
  generics.to_tokens(out);
  // Rust puts the where clause of a tuple struct after its fields, `struct A<T>(T) where T: B;`,
  // but before the braces of a named struct, an enum or a union. This flag picks the place, so the
  // clause is written once.
  const bool tuple_or_unit = data.kind == Data::Kind::Struct && data.fields.kind != Fields::Kind::Named;
  if (!tuple_or_unit) generics.where_clause_to_tokens(out);
  if (data.kind == Data::Kind::Enum) {
    TokenStream inner;
    for (std::size_t i = 0; i < data.variants.size(); ++i) {
      if (i > 0) push_punct(inner, ',', keyword_span);
      data.variants[i].to_tokens(inner);
    }
    // An enum's variants are wrapped in braces here, whereas `Fields::to_tokens` brings its own
    // delimiters in the other branch.
    out.push_group(Delimiter::Brace, data.brace_span, data.brace_close_span, inner);
  } else {
    data.fields.to_tokens(out);
    if (tuple_or_unit) {
      generics.where_clause_to_tokens(out);
      // A struct without braces needs the semicolon to end it, after the where clause if there is
      // one.
      push_punct(out, ';', keyword_span);
    }
  }
}

}  // namespace feldane::syntax
