// The readers of the plain values that option values are made of, one plain
// function per value: booleans, the bare word, text, paths, where clauses,
// lists of where predicates, the case rule of `rename_all`, presence flags,
// lists of paths and callables. Each writes into `out` only on success. A
// wrong value is named as it is ("Unexpected type `int`"); what was expected
// instead is the keyword's to say (options/keyword_list), except for the
// elements of a list, which say it themselves. A string read with a suffix
// (`"x"y`) is refused at the literal: "Unexpected suffix `y` on a string.
// Expected a string without a suffix."
#pragma once

#include <span>
#include <string>

#include "base/expected.hpp"
#include "base/optional.hpp"
#include "base/optional_box.hpp"
#include "base/vec.hpp"
#include "error/error.hpp"
#include "meta/callable.hpp"
#include "meta/flag.hpp"
#include "meta/nested_meta.hpp"
#include "meta/path_list.hpp"
#include "meta/spanned_value.hpp"
#include "syntax/ast.hpp"
#include "util/case_rule.hpp"

namespace feldane::meta {

/// A bare word is true; `x = true` / `x = false`; `x = "true"` / `x = "false"`;
/// another string is an unknown value, with the hint between the two.
Result<Unit> read_value(const syntax::Meta& item, bool& out);
/// A bare word only.
Result<Unit> read_value(const syntax::Meta& item, Unit& out);
/// `x = "..."`: the decoded string. Another value is "Unexpected type
/// `kind`".
Result<Unit> read_value(const syntax::Meta& item, std::string& out);
/// `x = a::b` (a path expression; a qualified-self prefix is dropped) or
/// `x = "a::b"` (the string's contents parsed as a path, spanned at the
/// literal).
Result<Unit> read_value(const syntax::Meta& item, syntax::Path& out);
/// The same, given the value expression alone.
Result<Unit> read_path_expr(const syntax::Expr& expr, syntax::Path& out);
/// `x = "where T: Trait"`.
Result<Unit> read_value(const syntax::Meta& item, syntax::WhereClause& out);
/// `x = "T: Trait, U: Other"`: read as the where clause "where " + contents,
/// whose predicates are kept in order. Contents that begin with the keyword
/// `where` are refused as written: "Unknown literal value `where T: Copy`.
/// Expected where predicates without the keyword `where`."
Result<Unit> read_value(const syntax::Meta& item, Vec<syntax::WherePredicate>& out);
/// `x = "..."` naming one of "lowercase", "PascalCase", "camelCase",
/// "snake_case", "SCREAMING_SNAKE_CASE", "kebab-case" exactly. Any other
/// text, "none" included, is an unknown value, with the did-you-mean hint
/// among the six names.
Result<Unit> read_value(const syntax::Meta& item, util::CaseRule& out);
/// A bare word gives a present flag at the word's path; every other form is
/// rejected exactly as the bare word (`Unit`) rejects it.
Result<Unit> read_value(const syntax::Meta& item, Flag& out);
/// `name(A, b::C)`: every element must be a bare path; the first one that
/// is not ends the reading with "Unexpected type `non-word`. Expected a
/// path." at it.
Result<Unit> read_value(const syntax::Meta& item, PathList& out);
/// The same, given the elements of the list.
Result<Unit> read_path_list(std::span<const NestedMeta> items, PathList& out);
/// `name = path` or `name = |..| ..`; any other expression is "Unexpected
/// type `kind`" (a string literal is `lit`), at the expression inside any
/// invisible groups. Words and lists get the default errors.
Result<Unit> read_value(const syntax::Meta& item, Optional<Callable>& out);
/// The same into a heap slot, for a record that rarely has the value.
Result<Unit> read_value(const syntax::Meta& item, OptionalBox<Callable>& out);

/// The value as its plain reader reads it, spanned by `value_span`.
Result<Unit> read_value(const syntax::Meta& item, SpannedValue<bool>& out);
Result<Unit> read_value(const syntax::Meta& item, SpannedValue<std::string>& out);
Result<Unit> read_value(const syntax::Meta& item, SpannedValue<PathList>& out);

}  // namespace feldane::meta
