// The options of one field of the deriving item (or of one of its variants):
// the name it is matched under, how a missing value is produced, how a found
// one is converted and transformed, and the `skip`, `multiple` and `flatten`
// switches.
#pragma once

#include <string>

#include "base/expected.hpp"
#include "base/optional.hpp"
#include "base/optional_box.hpp"
#include "base/vec.hpp"
#include "error/error.hpp"
#include "meta/callable.hpp"
#include "meta/flag.hpp"
#include "meta/spanned_value.hpp"
#include "options/default_expression.hpp"
#include "options/keyword_list.hpp"
#include "options/keywords.hpp"
#include "options/postfix_transform.hpp"
#include "syntax/ast.hpp"

namespace feldane::options {

struct Core;

/// The type of a field, borrowed from the item's syntax tree rather than
/// copied: the records read from an item never outlive it (the derive keeps
/// the item for its whole run), and a type is the largest part of a field.
class FieldType {
 public:
  FieldType(const syntax::Type& ty) : ty_(&ty) {}

  const syntax::Type& get() const { return *ty_; }
  operator const syntax::Type&() const { return *ty_; }
  const syntax::Type& operator*() const { return *ty_; }
  const syntax::Type* operator->() const { return ty_; }
  syntax::Span node_span() const { return ty_->node_span(); }
  void to_tokens(syntax::TokenStream& out) const { ty_->to_tokens(out); }

 private:
  const syntax::Type* ty_;
};

struct InputField {
  /// The field's identifier; `__unnamed` at the call site for a tuple field.
  syntax::Ident ident;
  /// The name matched in meta items: the keyword's text, else (after
  /// `with_inherited`) the identifier under the container's `rename_all`.
  Optional<std::string> rename;
  /// Further names the field is read under (`alias = "..."`, each written
  /// once), in the order written, each at its string.
  Vec<meta::SpannedValue<std::string>> aliases;
  /// The field's type, in the item the record was read from.
  FieldType ty;
  /// `default_` because `default` is a keyword.
  OptionalBox<DefaultExpression> default_;
  OptionalBox<meta::Callable> with;
  OptionalBox<PostfixTransform> post_transform;
  Optional<meta::SpannedValue<bool>> skip;
  meta::Flag flatten;
  Optional<bool> multiple;
  /// Where the field's attributes are read, for the hints of unknown
  /// keywords.
  KeywordPlace keyword_place{Place::Field};

  /// No options set. The record borrows `ty`, which must outlive it.
  InputField(syntax::Ident ident, const syntax::Type& ty) : ident(std::move(ident)), ty(ty) {}

  /// Builds the record of `field`, reads its helper attributes (all their
  /// errors together) and, with a parent, inherits from it.
  static Result<InputField> from_field(const syntax::Field& field, const Core* parent);

  /// Applies the container's `rename_all` (when no `rename` was given) and
  /// `default`: an own default stays; a container default makes `Inherit`;
  /// a true `skip` makes `Trait` at the `skip` value.
  InputField with_inherited(const Core& parent) &&;

  /// Reads one field keyword: rename, alias, default, with, skip, map,
  /// and_then, multiple, flatten. The texts of `rename` and `alias` are
  /// kept without the `r#` of raw identifiers, as keys are matched.
  Result<Unit> parse_nested(const KeywordList& list, const syntax::Meta& item);
  /// Appends the field keywords to `out`.
  void keywords(KeywordList& out);

  bool is_skipped() const { return skip && skip->value(); }
  bool is_multiple() const { return multiple.value_or(false); }
};

}  // namespace feldane::options
