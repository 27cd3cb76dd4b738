// The options of one variant of an enum that derives `FromMeta`: the name it
// is matched under (and its aliases), its fields, and the `skip` and `word`
// keywords.
#pragma once

#include <string>

#include "ast/data.hpp"
#include "base/expected.hpp"
#include "base/optional.hpp"
#include "base/vec.hpp"
#include "error/error.hpp"
#include "meta/spanned_value.hpp"
#include "options/input_field.hpp"
#include "options/keyword_list.hpp"
#include "syntax/ast.hpp"

namespace feldane::options {

struct Core;

struct InputVariant {
  syntax::Ident ident;
  /// Present after `with_inherited`: the keyword's text, else the identifier
  /// under the container's `rename_all`.
  Optional<std::string> rename;
  /// Further names the variant is selected by (`alias = "..."`, each
  /// written once), in the order written, each at its string.
  Vec<meta::SpannedValue<std::string>> aliases;
  /// The variant's fields, with the variant's style.
  ast::Fields<InputField> data;
  Optional<bool> skip;
  /// Only on a unit variant; the span is that of the value.
  Optional<meta::SpannedValue<bool>> word;
  /// Present after `with_inherited`: the container's value, else false.
  Optional<bool> allow_unknown_fields;

  InputVariant(syntax::Ident ident, ast::Fields<InputField> data) : ident(std::move(ident)), data(std::move(data)) {}

  /// Builds the record of `variant` and reads its helper attributes (an
  /// error there ends it before the fields), then its fields in order (the
  /// first field that fails ends it), then inherits from the parent. The
  /// fields inherit from the container, not from the variant.
  static Result<InputVariant> from_variant(const syntax::Variant& variant, const Core* parent);

  /// Fills `rename` (container's rule, variant form) and
  /// `allow_unknown_fields` when absent.
  InputVariant with_inherited(const Core& parent) &&;

  /// Reads one variant keyword: rename, alias, skip, word. The texts of
  /// `rename` and `alias` are kept without the `r#` of raw identifiers.
  Result<Unit> parse_nested(const KeywordList& list, const syntax::Meta& item);
  /// Appends the variant keywords to `out`.
  void keywords(KeywordList& out);

  bool is_skipped() const { return skip.value_or(false); }
};

}  // namespace feldane::options
