// Syntax-tree nodes for everything a derive input can hold. Each node keeps
// the structure that the engine asks questions of, and knows how to print
// itself back to tokens (`to_tokens`) and how to parse itself (parse.hpp).
// Leaf-like nodes (types, expressions, bounds, predicates) also keep their
// own source tokens, so printing them reproduces the input exactly, spans
// included; a plain path type reads them from its path and a type argument
// from its type (`written`). Every node can report its span: first token to
// last token.
#pragma once

#include <cstdint>
#include <string>

#include "base/box.hpp"
#include "base/optional.hpp"
#include "base/optional_box.hpp"
#include "base/vec.hpp"
#include "syntax/token.hpp"

// The recursive nodes declare their special members here and define them
// once, in ast.cpp: copying, moving or destroying a node then is one call
// instead of the whole tree's code inlined into every parser and generator.
#define FELDANE_SYNTAX_NODE_MEMBERS(Node) \
  Node();                                 \
  Node(const Node&);                      \
  Node(Node&&) noexcept;                  \
  Node& operator=(const Node&);           \
  Node& operator=(Node&&) noexcept;       \
  ~Node()

namespace feldane::syntax {

struct Type;
struct Expr;
struct Path;

/// An identifier or keyword. `text` is as written, `r#` included for a raw
/// identifier.
struct Ident {
  std::string text;
  SpanHandle span = kCallSite;

  bool is_raw() const { return text.size() > 2 && text[0] == 'r' && text[1] == '#'; }
  /// The text without a leading `r#`.
  std::string_view unraw() const { return is_raw() ? std::string_view(text).substr(2) : std::string_view(text); }
  Span node_span() const { return Span::of(span); }
  void to_tokens(TokenStream& out) const;
  /// Identifiers compare by text only (spans are not compared).
  friend bool operator==(const Ident& a, const Ident& b) { return a.text == b.text; }
};

/// `'a`: the apostrophe (a joint `'` punct) and the identifier.
struct Lifetime {
  SpanHandle apostrophe = kCallSite;
  Ident ident;
  Span node_span() const { return {apostrophe, ident.span}; }
  void to_tokens(TokenStream& out) const;
};

enum class LitKind : std::uint8_t { Str, ByteStr, CStr, Byte, Char, Int, Float, Bool, Verbatim };

/// A literal. `Bool` literals are the identifiers `true` / `false`; every
/// other kind is one literal token whose source text is `repr`. A number
/// written with a minus sign before it (`-1` in a meta list or a const
/// argument) has `repr` "-1" and prints as the two tokens `-` `1`. Decoding
/// helpers are in literal.hpp.
struct Lit {
  LitKind kind = LitKind::Verbatim;
  std::string repr;  // source text (`true`/`false` for booleans)
  SpanHandle span = kCallSite;

  Span node_span() const { return Span::of(span); }
  void to_tokens(TokenStream& out) const;
};

/// Generic arguments of one path segment.
struct GenericArgument;
struct AngleBracketedArgs {
  FELDANE_SYNTAX_NODE_MEMBERS(AngleBracketedArgs);
  bool turbofish = false;  // written with a leading `::`
  Vec<GenericArgument> args;
};
/// The Fn sugar: `(A, B) -> C`.
struct ParenthesizedArgs {
  FELDANE_SYNTAX_NODE_MEMBERS(ParenthesizedArgs);
  Vec<Type> inputs;
  Optional<Box<Type>> output;
};

/// Only the arguments of `kind` exist (none for `None`). `kind` is set when
/// the arguments are made and not changed afterwards.
struct PathArguments {
  enum class Kind : std::uint8_t { None, AngleBracketed, Parenthesized };

  PathArguments() noexcept : kind(Kind::None) {}
  explicit PathArguments(AngleBracketedArgs args);
  explicit PathArguments(ParenthesizedArgs args);
  PathArguments(const PathArguments& other);
  PathArguments(PathArguments&& other) noexcept;
  PathArguments& operator=(const PathArguments& other);
  PathArguments& operator=(PathArguments&& other) noexcept;
  ~PathArguments();

  Kind kind;
  union {
    AngleBracketedArgs angle;  // AngleBracketed
    ParenthesizedArgs paren;   // Parenthesized
  };

 private:
  // Build the arguments of `kind` (already set) from `other`'s; end them.
  void copy_from(const PathArguments& other);
  void move_from(PathArguments&& other) noexcept;
  void destroy() noexcept;
};

struct PathSegment {
  Ident ident;
  PathArguments arguments;
};

struct Path {
  FELDANE_SYNTAX_NODE_MEMBERS(Path);
  bool leading_colon = false;
  Vec<PathSegment> segments;
  /// The path's own tokens as written; empty for a path built by hand and
  /// for a mod-style path of one identifier, whose segment stands for it.
  TokenStream tokens;

  /// The single identifier of a one-segment path without leading `::` and
  /// without arguments, else nullptr.
  const Ident* get_ident() const;
  bool is_ident(std::string_view name) const;
  Span node_span() const;
  void to_tokens(TokenStream& out) const;
  /// Structural equality: same leading `::`, same segment identifiers, same
  /// arguments as tokens. Spans are not compared.
  friend bool operator==(const Path& a, const Path& b);
};

/// `<T as Trait>::` in front of a path: `position` is how many segments of
/// the following path belong to the trait (0 when there is no `as`).
struct QSelf {
  Box<Type> ty;
  std::size_t position = 0;
};

/// `?Sized`, `for<'a> Fn(T)`, `'a`, `~const Trait`, `use<'a, T>` ...
struct TypeParamBound {
  FELDANE_SYNTAX_NODE_MEMBERS(TypeParamBound);
  enum class Kind : std::uint8_t { Trait, Lifetime, Verbatim } kind = Kind::Trait;
  Path path;           // Trait
  bool maybe = false;  // Trait: `?` modifier
  bool paren = false;  // Trait: written in parentheses
  Lifetime lifetime;   // Lifetime
  TokenStream tokens;  // the bound as written
  Span node_span() const;
  void to_tokens(TokenStream& out) const;
};

/// An argument of a bare function type: optional name, and the type.
struct BareFnArg {
  Vec<TokenStream> attrs;  // each outer attribute's tokens
  Optional<Ident> name;
  Box<Type> ty;
};

/// The parameters and the result of a bare function type.
struct BareFnSignature {
  Vec<BareFnArg> inputs;
  Optional<Box<Type>> output;  // the return type when written
};

struct Type {
  FELDANE_SYNTAX_NODE_MEMBERS(Type);
  enum class Kind : std::uint8_t {
    Array,
    BareFn,
    Group,  // an invisible group around a type
    ImplTrait,
    Infer,
    Macro,
    Never,
    Paren,
    Path,
    Ptr,
    Reference,
    Slice,
    TraitObject,
    Tuple,
    Verbatim,
  } kind = Kind::Verbatim;
  bool mutability = false;  // Ptr (`*mut`), Reference (`&mut`)

  OptionalBox<QSelf> qself;              // Path
  Path path;                             // Path; Macro: the macro's path
  Vec<Type> elems;                       // Array/Slice/Ptr/Reference/Paren/Group: [inner]; Tuple: the elements
  OptionalBox<BareFnSignature> bare_fn;  // BareFn (boxed: a rare kind, kept off every other type)
  Vec<TypeParamBound> bounds;            // ImplTrait, TraitObject
  OptionalBox<Lifetime> lifetime;        // Reference
  TokenStream tokens;                    // the whole type as written; empty for a plain path type

  /// The type's tokens as written: those of a path type without qualified
  /// self are its path's, kept once.
  TokenView written() const { return kind == Kind::Path && tokens.empty() ? path.tokens.view() : tokens.view(); }
  /// The inner type of Array/Slice/Ptr/Reference/Paren/Group.
  const Type& elem() const { return elems.front(); }
  Span node_span() const;
  void to_tokens(TokenStream& out) const;
};

/// One argument inside `<...>` of a path segment.
struct GenericArgument {
  FELDANE_SYNTAX_NODE_MEMBERS(GenericArgument);
  enum class Kind : std::uint8_t {
    Lifetime,    // 'a
    Type,        // T
    Const,       // a const expression: `3`, `{ N + 1 }`, `-1`
    AssocType,   // Item = T (also Item<'a> = T)
    AssocConst,  // N = 3
    Constraint,  // Item: Bound + Bound
  } kind = Kind::Type;
  OptionalBox<Type> ty;            // Type; AssocType: the bound type
  OptionalBox<Lifetime> lifetime;  // Lifetime
  Ident ident;                     // AssocType, AssocConst, Constraint: the name
  Vec<TypeParamBound> bounds;      // Constraint
  TokenStream tokens;              // the argument as written; empty for a Type argument

  /// The argument's tokens as written: a Type argument's are its type's,
  /// kept once.
  TokenView written() const { return kind == Kind::Type && tokens.empty() ? ty->written() : tokens.view(); }
};

/// Expressions: the parser reads the full expression grammar with Rust's
/// precedence to find where an expression ends and what kind it is; the
/// engine keeps the kind, the tokens, and the parts it asks about.
struct Expr {
  FELDANE_SYNTAX_NODE_MEMBERS(Expr);
  enum class Kind : std::uint8_t {
    Array,
    Assign,
    Async,
    Await,
    Binary,
    Block,
    Break,
    Call,
    Cast,
    Closure,
    Const,
    Continue,
    Field,
    ForLoop,
    Group,
    If,
    Index,
    Infer,
    Let,
    Lit,
    Loop,
    Macro,
    Match,
    MethodCall,
    Paren,
    Path,
    Range,
    RawAddr,
    Reference,
    Repeat,
    Return,
    Struct,
    Try,
    TryBlock,
    Tuple,
    Unary,
    Unsafe,
    Verbatim,
    While,
    Yield,
  } kind = Kind::Verbatim;

  OptionalBox<Lit> lit;       // Lit
  OptionalBox<QSelf> qself;   // Path
  Path path;                  // Path; Macro: the macro path; Struct: the struct path
  Optional<Box<Expr>> inner;  // Group and Paren: the expression inside
  TokenStream tokens;         // the whole expression as written

  /// The kind word used in "Unexpected type `...`" messages.
  std::string_view kind_word() const;
  Span node_span() const;
  void to_tokens(TokenStream& out) const;
};

/// A meta item: `path`, `path(...)` / `path[...]` / `path{...}`, or
/// `path = expr`.
struct Meta {
  FELDANE_SYNTAX_NODE_MEMBERS(Meta);
  enum class Kind : std::uint8_t { Path, List, NameValue } kind = Kind::Path;
  // The small members first, packed beside `kind`. List:
  Delimiter delimiter = Delimiter::Parenthesis;
  SpanHandle delim_span = kCallSite;  // the group's span
  SpanHandle close_span = kCallSite;  // the closing delimiter
  // NameValue:
  SpanHandle eq_span = kCallSite;

  Path path;
  // List: the tokens between the delimiters.
  TokenStream list_tokens;
  // NameValue:
  Optional<Box<Expr>> value;

  const Expr& name_value() const { return **value; }
  Span node_span() const;
  /// Span of a list's contents (the tokens between the delimiters); the
  /// delimiters' span when the list is empty.
  Span list_contents_span() const;
  void to_tokens(TokenStream& out) const;
};

/// `#[...]` (outer) or `#![...]` (inner). Doc comments arrive as `doc`
/// attributes.
struct Attribute {
  FELDANE_SYNTAX_NODE_MEMBERS(Attribute);
  enum class Style : std::uint8_t { Outer, Inner } style = Style::Outer;
  SpanHandle pound_span = kCallSite;
  SpanHandle bracket_span = kCallSite;  // the `[...]` group's span
  SpanHandle close_span = kCallSite;    // the `]`
  Meta meta;
  Path& path() { return meta.path; }
  const Path& path() const { return meta.path; }
  Span node_span() const { return {pound_span, close_span}; }
  void to_tokens(TokenStream& out) const;
};

/// `pub`, `pub(crate)`, `pub(self)`, `pub(super)`, `pub(in path)`, or
/// nothing.
struct Visibility {
  enum class Kind : std::uint8_t { Public, Restricted, Inherited } kind = Kind::Inherited;
  TokenStream tokens;  // as written; empty when inherited
  Span node_span() const;
  void to_tokens(TokenStream& out) const;
};

struct LifetimeParam {
  FELDANE_SYNTAX_NODE_MEMBERS(LifetimeParam);
  Vec<Attribute> attrs;
  Lifetime lifetime;
  Vec<Lifetime> bounds;  // after `:`
  bool colon = false;
};

struct TypeParam {
  FELDANE_SYNTAX_NODE_MEMBERS(TypeParam);
  Vec<Attribute> attrs;
  Ident ident;
  bool colon = false;
  Vec<TypeParamBound> bounds;
  OptionalBox<Type> default_type;  // after `=`
};

struct ConstParam {
  FELDANE_SYNTAX_NODE_MEMBERS(ConstParam);
  Vec<Attribute> attrs;
  SpanHandle const_span = kCallSite;
  Ident ident;
  Type ty;
  OptionalBox<Expr> default_value;  // after `=`
};

/// One generic parameter: only the alternative of its kind exists. `kind`
/// is set when the parameter is made and not changed afterwards.
struct GenericParam {
  enum class Kind : std::uint8_t { Lifetime, Type, Const };

  /// A type parameter with no name, bounds or default yet.
  GenericParam();
  explicit GenericParam(LifetimeParam p);
  explicit GenericParam(TypeParam p);
  explicit GenericParam(ConstParam p);
  GenericParam(const GenericParam& other);
  GenericParam(GenericParam&& other) noexcept;
  GenericParam& operator=(const GenericParam& other);
  GenericParam& operator=(GenericParam&& other) noexcept;
  ~GenericParam();

  Kind kind;
  union {
    LifetimeParam lifetime;  // Lifetime
    TypeParam type;          // Type
    ConstParam konst;        // Const
  };

 private:
  // Build the member of `kind` (already set) from `other`'s; end it.
  void copy_from(const GenericParam& other);
  void move_from(GenericParam&& other) noexcept;
  void destroy() noexcept;
};

struct WherePredicate {
  FELDANE_SYNTAX_NODE_MEMBERS(WherePredicate);
  enum class Kind : std::uint8_t { Lifetime, Type } kind = Kind::Type;
  TokenStream tokens;  // the predicate as written
  // Type: `for<...> Bounded: A + B`
  Type bounded_ty;
  Vec<TypeParamBound> bounds;
  // Lifetime: `'a: 'b + 'c`
  Lifetime lifetime;
  Vec<Lifetime> lifetime_bounds;
  void to_tokens(TokenStream& out) const { out.append(tokens); }
};

struct WhereClause {
  FELDANE_SYNTAX_NODE_MEMBERS(WhereClause);
  SpanHandle where_span = kCallSite;
  Vec<WherePredicate> predicates;
  /// `where` and the predicates, comma-separated; nothing when there are no
  /// predicates.
  void to_tokens(TokenStream& out) const;
};

struct Generics {
  FELDANE_SYNTAX_NODE_MEMBERS(Generics);
  SpanHandle lt_span = kCallSite;  // `<`, when written
  SpanHandle gt_span = kCallSite;  // `>`
  Vec<GenericParam> params;
  Optional<WhereClause> where_clause;

  bool has_params() const { return !params.empty(); }
  /// `<'a, T: Clone, const N: usize>` for an impl: bounds kept, defaults
  /// left out. Nothing when there are no parameters.
  void impl_generics_to_tokens(TokenStream& out) const;
  /// `<'a, T, N>` after a type name: names only. Nothing when there are no
  /// parameters.
  void type_generics_to_tokens(TokenStream& out) const;
  /// The where clause, when there is one with at least one predicate:
  /// `where A: B, C: D` without a trailing comma.
  void where_clause_to_tokens(TokenStream& out) const;
  /// The parameters as declared (with defaults), then nothing else.
  void to_tokens(TokenStream& out) const;
};

struct Field {
  FELDANE_SYNTAX_NODE_MEMBERS(Field);
  Vec<Attribute> attrs;
  Visibility vis;
  Optional<Ident> ident;  // absent for a tuple field
  Type ty;
  Span node_span() const;
  void to_tokens(TokenStream& out) const;
};

struct Fields {
  FELDANE_SYNTAX_NODE_MEMBERS(Fields);
  enum class Kind : std::uint8_t { Named, Unnamed, Unit } kind = Kind::Unit;
  SpanHandle delim_span = kCallSite;  // the `{...}` / `(...)` group, when written
  SpanHandle close_span = kCallSite;
  Vec<Field> fields;
  void to_tokens(TokenStream& out) const;
};

struct Variant {
  FELDANE_SYNTAX_NODE_MEMBERS(Variant);
  Vec<Attribute> attrs;
  Ident ident;
  Fields fields;
  OptionalBox<Expr> discriminant;  // after `=`
  Span node_span() const;
  void to_tokens(TokenStream& out) const;
};

struct Data {
  FELDANE_SYNTAX_NODE_MEMBERS(Data);
  enum class Kind : std::uint8_t { Struct, Enum, Union } kind = Kind::Struct;
  Fields fields;                            // Struct; Union: the named fields
  Vec<Variant> variants;                    // Enum
  SpanHandle brace_span = kCallSite;        // Enum: the `{...}` group
  SpanHandle brace_close_span = kCallSite;  // Enum: the `}`
};

struct DeriveInput {
  FELDANE_SYNTAX_NODE_MEMBERS(DeriveInput);
  Vec<Attribute> attrs;
  Visibility vis;
  SpanHandle keyword_span = kCallSite;  // `struct` / `enum` / `union`
  Ident ident;
  Generics generics;
  Data data;
  void to_tokens(TokenStream& out) const;
};

}  // namespace feldane::syntax

#undef FELDANE_SYNTAX_NODE_MEMBERS
