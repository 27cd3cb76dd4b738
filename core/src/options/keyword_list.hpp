// The keywords one record reads, as a table: each keyword's text, the form
// of value it takes and where the value is written. One plain function reads
// an item through the table, so no record and no value type has a reader of
// its own; the same table gives the names an unknown keyword is compared
// with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/expected.hpp"
#include "base/optional.hpp"
#include "base/optional_box.hpp"
#include "base/vec.hpp"
#include "error/error.hpp"
#include "meta/callable.hpp"
#include "meta/flag.hpp"
#include "meta/path_list.hpp"
#include "meta/spanned_value.hpp"
#include "options/keywords.hpp"
#include "syntax/ast.hpp"
#include "util/case_rule.hpp"

namespace feldane::options {

struct DefaultExpression;
struct PostfixTransform;
struct ForwardAttrsFilter;
class DataShape;
struct DeriveInputShapeSet;

/// What a keyword's value is and how writing it twice is treated.
enum class ValueForm : std::uint8_t {
  Flag,             // the word alone; twice: duplicate
  Bool,             // the word, or a boolean; twice: duplicate
  SpannedBool,      // as Bool, spanned at the value
  Name,             // a string, without the `r#` of raw identifiers; twice: duplicate
  Alias,            // as Name, spanned at the string; every one is kept
  Default,          // the word, or a path; twice: duplicate
  Callable,         // a path or a closure; twice: duplicate at the item
  CallableAtPath,   // as Callable; twice: duplicate at the keyword alone
  Transform,        // `map` / `and_then`: a path, one transform at most
  CaseRule,         // a case rule's name; the later one wins
  WherePredicates,  // a string of where predicates; the later one wins
  PathList,         // a list of paths; the later one wins
  ForwardAttrs,     // the word, or a list of paths; the later one wins
  InputShapes,      // `supports(struct_named, ...)`; the later one wins
  VariantShapes,    // `supports(named, ...)`; the later one wins
  Path,             // a path; twice: duplicate
  FromIdent,        // the word; its value is never read
};

/// One keyword of a record, bound to the member it writes. Made by the
/// factory of its form, which takes the member of the matching type.
class Keyword {
 public:
  Keyword() = default;

  static Keyword flag(std::string_view name, meta::Flag& out);
  static Keyword boolean(std::string_view name, Optional<bool>& out);
  static Keyword spanned_bool(std::string_view name, Optional<meta::SpannedValue<bool>>& out);
  static Keyword name_text(std::string_view name, Optional<std::string>& out);
  static Keyword alias(std::string_view name, Vec<meta::SpannedValue<std::string>>& out);
  static Keyword default_expression(std::string_view name, OptionalBox<DefaultExpression>& out);
  static Keyword callable(std::string_view name, OptionalBox<meta::Callable>& out);
  static Keyword callable_at_path(std::string_view name, OptionalBox<meta::Callable>& out);
  static Keyword transform(std::string_view name, OptionalBox<PostfixTransform>& out);
  static Keyword case_rule(std::string_view name, util::CaseRule& out);
  static Keyword where_predicates(std::string_view name, Optional<Vec<syntax::WherePredicate>>& out);
  static Keyword path_list(std::string_view name, meta::PathList& out);
  static Keyword forward_attrs(std::string_view name, Optional<ForwardAttrsFilter>& out);
  static Keyword input_shapes(std::string_view name, Optional<DeriveInputShapeSet>& out);
  static Keyword variant_shapes(std::string_view name, Optional<DataShape>& out);
  static Keyword path(std::string_view name, Optional<syntax::Path>& out);
  /// Sets `out` and makes `container_default` the trait default at the
  /// keyword, replacing whatever was there.
  static Keyword from_ident(std::string_view name, bool& out, OptionalBox<DefaultExpression>& container_default);

  std::string_view name() const { return name_; }
  ValueForm form() const { return form_; }

  /// Reads `item`'s value into the member. Errors carry the span of the
  /// whole item unless the value's reader gave a closer one. A value of the
  /// wrong form, or one that is no value of the form, says what the form
  /// takes: "Unexpected type `int`. Expected a boolean.", "... Expected a
  /// list such as `supports(...)`."; an error that already gives a hint
  /// ("Did you mean", "Available values") stays as it is.
  Result<Unit> read(const syntax::Meta& item) const;

 private:
  Result<Unit> read_form(const syntax::Meta& item) const;

  union Target {
    void* none;
    meta::Flag* flag;
    Optional<bool>* boolean;
    Optional<meta::SpannedValue<bool>>* spanned_bool;
    Optional<std::string>* text;
    Vec<meta::SpannedValue<std::string>>* aliases;
    OptionalBox<DefaultExpression>* default_expression;
    OptionalBox<meta::Callable>* callable;
    OptionalBox<PostfixTransform>* transform;
    util::CaseRule* case_rule;
    Optional<Vec<syntax::WherePredicate>>* predicates;
    meta::PathList* paths;
    Optional<ForwardAttrsFilter>* forward_attrs;
    Optional<DeriveInputShapeSet>* input_shapes;
    Optional<DataShape>* variant_shapes;
    Optional<syntax::Path>* path;
    bool* from_ident;
  };

  Keyword(std::string_view name, ValueForm form, Target target) : name_(name), form_(form), target_(target) {}

  std::string_view name_;
  ValueForm form_ = ValueForm::Flag;
  Target target_{nullptr};
  OptionalBox<DefaultExpression>* container_default_ = nullptr;  // FromIdent
};

/// The keywords of one record and of the records it hands on to, in the
/// order they are compared.
class KeywordList {
 public:
  static constexpr std::size_t kCapacity = 16;

  /// Adds a keyword; more than `kCapacity` stops (an internal fault).
  KeywordList& add(Keyword keyword);

  /// The keyword named `name`, or nullptr.
  const Keyword* find(std::string_view name) const;
  std::span<const Keyword> keywords() const { return {items_.data(), size_}; }

 private:
  std::array<Keyword, kCapacity> items_{};
  std::size_t size_ = 0;
};

/// Reads `item` with the keyword of `keywords` that it names, or reports it
/// unknown (`unknown_keyword`).
Result<Unit> read_keyword(const KeywordList& keywords, const syntax::Meta& item, const KeywordPlace& at);

/// "Unknown field: `name`" at the item, followed by where the keyword is read
/// instead when it belongs to another place ("`skip` is a field option"),
/// else by the did-you-mean hint among the names of `keywords`.
Error unknown_keyword(const KeywordList& keywords, const syntax::Meta& item, const KeywordPlace& at);

}  // namespace feldane::options
