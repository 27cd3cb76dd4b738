// FromMeta for the plain values that option values are made of: booleans,
// the unit value, text, paths, where clauses, lists of where predicates and
// optional values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.hpp"
#include "error/error.hpp"
#include "meta/from_meta.hpp"
#include "syntax/ast.hpp"

namespace feldane::meta {

/// A bare word is true; `x = true` / `x = false`; `x = "true"` / `x = "false"`.
template <>
struct FromMeta<bool> : FromMetaDefaults<bool, FromMeta<bool>> {
  static Result<bool> from_word() { return true; }
  static Result<bool> from_bool(bool value) { return value; }
  static Result<bool> from_string(std::string_view value);
};

/// A bare word only.
template <>
struct FromMeta<Unit> : FromMetaDefaults<Unit, FromMeta<Unit>> {
  static Result<Unit> from_word() { return Unit{}; }
};

/// `x = "..."`: the decoded string.
template <>
struct FromMeta<std::string> : FromMetaDefaults<std::string, FromMeta<std::string>> {
  static Result<std::string> from_string(std::string_view value) { return std::string(value); }
};

/// `x = a::b` (a path expression; a qualified-self prefix is dropped) or
/// `x = "a::b"` (the string's contents parsed as a path, spanned at the
/// literal).
template <>
struct FromMeta<syntax::Path> : FromMetaDefaults<syntax::Path, FromMeta<syntax::Path>> {
  static Result<syntax::Path> from_expr(const syntax::Expr& expr);
  static Result<syntax::Path> from_value(const syntax::Lit& lit);
};

/// `x = "where T: Trait"`.
template <>
struct FromMeta<syntax::WhereClause> : FromMetaDefaults<syntax::WhereClause, FromMeta<syntax::WhereClause>> {
  static Result<syntax::WhereClause> from_value(const syntax::Lit& lit);
};

/// `x = "T: Trait, U: Other"`: read as the where clause "where " + contents,
/// whose predicates are returned in order.
template <>
struct FromMeta<std::vector<syntax::WherePredicate>>
    : FromMetaDefaults<std::vector<syntax::WherePredicate>, FromMeta<std::vector<syntax::WherePredicate>>> {
  static Result<std::vector<syntax::WherePredicate>> from_value(const syntax::Lit& lit);
};

/// Whatever `T` accepts, as a present value; `T`'s errors unchanged.
template <class T>
struct FromMeta<std::optional<T>> : FromMetaDefaults<std::optional<T>, FromMeta<std::optional<T>>> {
  static Result<std::optional<T>> from_meta(const syntax::Meta& item) {
    Result<T> r = FromMeta<T>::from_meta(item);
    if (!r.ok()) return std::move(r).error();
    return std::optional<T>(std::move(r).value());
  }
};

}  // namespace feldane::meta
