// Reading a value from one meta item, without a reader per value type: a
// `ValueReader` writes into the value it was made for and overrides only the
// hooks for the forms it accepts. `read` dispatches on the form of the item
// and every form nobody accepted is rejected with an error naming it.
//
//   read(meta)      word -> word(), list -> list(items),
//                   `name = expr` -> expr(expr)
//   expr(expr)      invisible group -> expr(inner),
//                   literal -> value(lit), else "Unexpected type `kind`"
//   value(lit)      string -> string, char -> character,
//                   bool -> boolean, else "Unexpected type `kind`"
//
// A suffix is no part of a string's or a character's value: a literal that
// was read but carries one (`"x"y`) is refused at the literal
// (`refuse_suffix`) rather than read as if it had none.
//
// Span rule: each wrapper (read, expr, value) gives an error that has no
// span yet the span of the node it was handed; an error that already has
// one keeps it, so the innermost reader that knows a span wins.
#pragma once

#include <span>
#include <string_view>

#include "base/expected.hpp"
#include "error/error.hpp"
#include "meta/nested_meta.hpp"
#include "syntax/ast.hpp"

namespace feldane::meta {

class ValueReader {
 public:
  /// Reads `item` into the reader's value; its error is spanned at the item
  /// when no inner reader gave it a span.
  Result<Unit> read(const syntax::Meta& item);

 protected:
  ValueReader() = default;
  ValueReader(const ValueReader&) = default;
  ValueReader& operator=(const ValueReader&) = default;
  ~ValueReader() = default;

  virtual Result<Unit> word();
  virtual Result<Unit> list(std::span<const NestedMeta> items);
  /// The expression of `name = expr`: `dispatch_expr`, spanned at it.
  virtual Result<Unit> expr(const syntax::Expr& expr);
  /// A literal value: `dispatch_lit`, spanned at it.
  virtual Result<Unit> value(const syntax::Lit& lit);
  virtual Result<Unit> string(std::string_view text);
  virtual Result<Unit> character(char32_t c);
  virtual Result<Unit> boolean(bool b);

  /// The default dispatch of `expr` and `value`, without the span.
  Result<Unit> dispatch_expr(const syntax::Expr& expr);
  Result<Unit> dispatch_lit(const syntax::Lit& lit);
};

/// `read`, the outcome of reading `lit`, unless it succeeded on a literal
/// with a suffix: then "Unexpected suffix `y` on a string. Expected a string
/// without a suffix." at the literal. A literal that was not read keeps the
/// reader's error, which says what is wrong with it first.
Result<Unit> refuse_suffix(const syntax::Lit& lit, Result<Unit> read);

/// The span a value read from `item` is recorded at: a word at its path, a
/// list at its contents, `name = value` at the value.
syntax::Span value_span(const syntax::Meta& item);

}  // namespace feldane::meta
