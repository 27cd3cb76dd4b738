// Helpers shared by the parser's source files; not part of the parser's
// interface.
#pragma once

#include <string_view>

#include "base/optional.hpp"
#include "base/vec.hpp"
#include "syntax/parse.hpp"

namespace feldane::syntax::detail {

/// Counts one level of nesting on `c` for as long as it lives.
class DepthGuard {
 public:
  explicit DepthGuard(Cursor& c) : c_(c) { c_.set_depth(c_.depth() + 1); }
  ~DepthGuard() { c_.set_depth(c_.depth() - 1); }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  bool too_deep() const { return c_.depth() > kMaxNesting; }

 private:
  Cursor& c_;
};

inline ParseError too_deep_error(const Cursor& c) { return c.error("nesting too deep"); }

/// Words that cannot stand as a plain identifier (field name, type name,
/// path segment other than `self`/`super`/`crate`/`Self`).
bool is_keyword(std::string_view word);

/// `peek()` is a non-keyword identifier.
bool peek_plain_ident(const Cursor& c);
/// `peek()` is a lifetime: a joint `'` followed by an identifier.
bool peek_lifetime(const Cursor& c);
/// The cursor stands at a fragment that a type or an expression keeps as
/// one unit: an invisible group, unless it holds a lifetime alone (`$l` of
/// `$l: loop {}` or `$l + Trait` begins what follows it).
bool at_unit_fragment(const Cursor& c);
/// `peek()` opens a group with delimiter `d`.
bool peek_group(const Cursor& c, Delimiter d);
/// The next token is `c` alone, not the start of a longer operator such as
/// `::`, `==`, `=>`, `->`, `..`, `&&` or `||`.
bool peek_single_punct(const Cursor& c, char ch);

/// A non-keyword identifier (raw identifiers included).
ParseResult<Ident> parse_plain_ident(Cursor& c);

/// An owned copy of `v` (a node's tokens, from `Cursor::since`), without
/// the invisible delimiters whose partner lies outside `v`: a node that is
/// part of a fragment, or that a fragment ends, keeps balanced tokens.
TokenStream tokens_of(TokenView v);

/// Path parsing. `expr_style` paths take generic arguments only after `::`
/// (turbofish); type paths take `<...>` directly after a segment.
ParseResult<Path> parse_path_with(Cursor& c, bool expr_style);
/// A path that may start with a qualified self, `<T as Trait>::rest` or
/// `<T>::rest`.
struct QualifiedPath {
  Optional<QSelf> qself;
  Path path;
};
ParseResult<QualifiedPath> parse_qualified_path(Cursor& c, bool expr_style);
/// `<...>` generic arguments (the optional leading `::` already eaten or
/// not; `turbofish` records whether it was there).
ParseResult<AngleBracketedArgs> parse_angle_args(Cursor& c, bool turbofish);
/// `(A, B) -> C`.
ParseResult<ParenthesizedArgs> parse_paren_args(Cursor& c);

/// Types; `allow_plus` is false where `A + B` would be ambiguous (behind
/// `&`, `*`, in a return type).
ParseResult<Type> parse_type_with(Cursor& c, bool allow_plus);
/// Bounds separated by `+`, a trailing `+` allowed; none at all is allowed
/// when `allow_empty`.
ParseResult<Vec<TypeParamBound>> parse_bounds(Cursor& c, bool allow_empty);
/// `for<'a, 'b>`: eats it and returns its tokens' lifetimes, or nothing
/// when the next tokens are not such a binder.
ParseResult<Vec<Lifetime>> parse_bound_lifetimes(Cursor& c);
/// `'a + 'b`, a trailing `+` allowed.
ParseResult<Vec<Lifetime>> parse_lifetime_bounds(Cursor& c);

/// Expressions; `allow_struct` is false in conditions and scrutinees.
ParseResult<Expr> parse_expr_with(Cursor& c, bool allow_struct);

/// Whether a token tree at the cursor can begin an expression.
bool can_begin_expr(const Cursor& c);

/// A pattern, checked and stepped over. `top_alt` patterns (after `let`,
/// `for`) may hold `|` alternatives; a closure parameter's may not, a `|`
/// there closing the parameters.
ParseResult<Unit> parse_pattern(Cursor& c, bool top_alt);

/// The attributes of a generic parameter or field.
ParseResult<Vec<Attribute>> parse_attrs(Cursor& c);

}  // namespace feldane::syntax::detail
