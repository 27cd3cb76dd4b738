// Parsing tokens into syntax nodes. A `Cursor` walks one level of a token
// view (a group is one step); `fork` copies it for look-ahead. Every parse
// function either consumes what it parsed and returns the node, or returns a
// `ParseError` that says what was expected, at the offending token.
//
// A macro's fragment (`$p:path`, `$l:lifetime`, `$m:meta`, ...) arrives as an
// invisible group. The cursor looks through such groups: its look-ahead and
// its steps see the tokens inside as if the group's delimiters were not
// there, so a fragment can stand wherever its tokens could. The few nodes
// that keep a fragment as one unit (a type or an expression in a group, a
// visibility) ask for the group itself with `at_invisible_group`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "syntax/ast.hpp"
#include "syntax/parse_error.hpp"
#include "syntax/token.hpp"

namespace feldane::syntax {

class Cursor {
 public:
  /// `end_span` is where an error about a missing token at the end points:
  /// the closing delimiter of the enclosing group, or the call site.
  Cursor(TokenView tokens, SpanHandle end_span = kCallSite) : toks_(tokens), end_span_(end_span) { settle(); }

  /// No token is left (invisible delimiters do not count).
  bool eof() const { return visible(pos_) >= toks_.size(); }
  /// The token that starts the n-th token tree ahead (a group counts as one
  /// tree, an invisible group as the trees it holds), or nullptr past the
  /// end. Never an invisible group's delimiter.
  const Token* peek(std::size_t n = 0) const;
  /// `peek()` is the punctuation `c`.
  bool peek_punct(char c) const;
  /// The next tokens are the punctuation characters of `op` (e.g. "::",
  /// "->", "..="), each but the last joint to its successor.
  bool peek_op(std::string_view op) const;
  /// `peek()` is the identifier or keyword `word`.
  bool peek_ident(std::string_view word) const;

  /// Steps over one token tree: the one `peek()` starts.
  void advance();
  /// Steps over `op` (see peek_op) if it is next; reports whether it was.
  bool eat_op(std::string_view op);
  bool eat_ident(std::string_view word);

  /// A cursor over the contents of the group at `peek()`, which must be an
  /// Open token; does not advance this cursor.
  Cursor group_cursor() const;
  /// The span of the closing delimiter of the group at `peek()`.
  SpanHandle group_close_span() const;

  /// The cursor stands at the start of an invisible group: a macro's
  /// fragment, for the nodes that keep it as one unit.
  bool at_invisible_group() const;
  /// A cursor over the contents of that group; does not advance this one.
  Cursor invisible_group_cursor() const;
  /// Steps over that whole group.
  void skip_invisible_group();

  Cursor fork() const { return *this; }
  /// Moves this cursor to where `ahead`, a fork of it, stands.
  void advance_to(const Cursor& ahead) { pos_ = ahead.pos_; }

  /// Where the cursor stands in its view, for `since`: before the
  /// invisible groups that the next token is inside of, after those that
  /// the last one closed.
  std::size_t position() const { return pos_; }
  /// How many nested types or expressions the parser is inside of; shared by
  /// forks and group cursors so that nesting through groups counts too.
  std::uint32_t depth() const { return depth_; }
  void set_depth(std::uint32_t d) { depth_ = d; }
  /// The tokens from `start` (an earlier `position()`) up to here. A node
  /// that begins or ends inside a fragment has an invisible delimiter
  /// without its partner here; `detail::tokens_of` drops those.
  TokenView since(std::size_t start) const { return toks_.subspan(start, pos_ - start); }
  TokenView rest() const { return toks_.subspan(pos_); }

  /// The span of the next token, or the end span at the end.
  Span next_span() const;
  /// An error at the next token (or at the end span): "expected {what}" when
  /// tokens remain, "unexpected end of input, expected {what}" at the end.
  ParseError expected(std::string_view what) const;
  ParseError error(std::string_view message) const;

 private:
  /// The index of the first token at or after `i` that is no invisible
  /// delimiter.
  std::size_t visible(std::size_t i) const;
  /// Steps out of the invisible groups that end where the cursor stands.
  void settle();
  /// A cursor over the contents of the group whose Open token is at `i`
  /// (an empty one when there is none), and the span of its Close.
  Cursor contents_at(std::size_t i) const;
  SpanHandle close_span_at(std::size_t i) const;

  TokenView toks_;
  std::size_t pos_ = 0;
  SpanHandle end_span_;
  std::uint32_t depth_ = 0;
};

/// Types and expressions nest at most this deep; deeper input is an error
/// ("nesting too deep") rather than a risk to the stack.
inline constexpr std::uint32_t kMaxNesting = 256;

// Parse one node at the cursor; on success the cursor stands after it.
ParseResult<Ident> parse_ident(Cursor& c);  // any identifier, keywords included
ParseResult<Lifetime> parse_lifetime(Cursor& c);
ParseResult<Lit> parse_lit(Cursor& c);
ParseResult<Path> parse_path(Cursor& c);            // a path in type position (generic args without turbofish)
ParseResult<Path> parse_mod_style_path(Cursor& c);  // segments only, as in attribute paths
ParseResult<Type> parse_type(Cursor& c);
ParseResult<Expr> parse_expr(Cursor& c);
ParseResult<Meta> parse_meta(Cursor& c);
ParseResult<Attribute> parse_outer_attribute(Cursor& c);
ParseResult<Vec<Attribute>> parse_outer_attributes(Cursor& c);
ParseResult<Visibility> parse_visibility(Cursor& c);
ParseResult<Generics> parse_generics(Cursor& c);  // `<...>` only; the where clause separately
ParseResult<WhereClause> parse_where_clause(Cursor& c);
ParseResult<WherePredicate> parse_where_predicate(Cursor& c);
ParseResult<TypeParamBound> parse_type_param_bound(Cursor& c);
ParseResult<Field> parse_named_field(Cursor& c);
ParseResult<Field> parse_unnamed_field(Cursor& c);
ParseResult<Variant> parse_variant(Cursor& c);
ParseResult<DeriveInput> parse_derive_input(Cursor& c);
/// A const generic argument or const parameter default: a literal (also
/// negative), a block, an identifier or path, or an invisible group.
ParseResult<Expr> parse_const_argument(Cursor& c);
/// An expression where a struct literal may not stand (the condition of
/// `if`/`while`, the scrutinee of `match`): `a {` ends the expression at `{`.
ParseResult<Expr> parse_expr_no_struct(Cursor& c);
/// A literal as an element of a meta list: literal tokens, `true`/`false`,
/// and a `-` directly before a number.
bool peek_lit(const Cursor& c);

/// Checks that `tokens` is balanced: every Open's extent leads to a Close
/// of the same delimiter that points back to it, and no Close stands alone.
ParseResult<Unit> check_balanced(TokenView tokens);

/// Parses the whole of `tokens` as one `T` by `parse`; tokens left over are
/// an error ("unexpected token") at the first of them.
template <class T>
ParseResult<T> parse_all(TokenView tokens, ParseResult<T> (*parse)(Cursor&), SpanHandle end_span = kCallSite) {
  Cursor c(tokens, end_span);
  ParseResult<T> r = parse(c);
  if (!r) return r;
  if (!c.eof()) return c.error("unexpected token");
  return r;
}

}  // namespace feldane::syntax
