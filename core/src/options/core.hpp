// The options every derive has: the deriving item's identifier and generics,
// its body as field or variant options, and the container keywords default,
// rename_all, map, and_then, bound and allow_unknown_fields. An unknown
// container keyword is reported here, since every other record hands on what
// it does not know.
#pragma once

#include "ast/data.hpp"
#include "base/expected.hpp"
#include "base/optional.hpp"
#include "base/optional_box.hpp"
#include "base/vec.hpp"
#include "error/accumulator.hpp"
#include "error/error.hpp"
#include "options/default_expression.hpp"
#include "options/input_field.hpp"
#include "options/input_variant.hpp"
#include "options/keyword_list.hpp"
#include "options/keywords.hpp"
#include "options/postfix_transform.hpp"
#include "syntax/ast.hpp"
#include "util/case_rule.hpp"

namespace feldane::options {

struct Core {
  syntax::Ident ident;
  syntax::Generics generics;
  /// `default_` because `default` is a keyword.
  OptionalBox<DefaultExpression> default_;
  /// snake_case for an enum, none for a struct, unless the keyword says.
  util::CaseRule rename_all = util::CaseRule::None;
  OptionalBox<PostfixTransform> post_transform;
  ast::Data<InputVariant, InputField> data;
  Optional<Vec<syntax::WherePredicate>> bound;
  /// Absent when not written (readers treat it as false).
  Optional<bool> allow_unknown_fields;
  /// The derive whose record this is, for the hints of unknown keywords.
  Derive derive = Derive::FromMeta;

  /// The start values from the input; a union is "Unions are not supported".
  static Result<Core> start(const syntax::DeriveInput& input);

  Result<Unit> parse_nested(const KeywordList& list, const syntax::Meta& item);
  /// Appends the container keywords read here to `out`.
  void keywords(KeywordList& out);
  /// Where the container attributes are read.
  KeywordPlace place() const { return {Place::Container, derive, data.is_enum()}; }
  /// Reads a field (with this record as parent) and appends it.
  Result<Unit> parse_field(const syntax::Field& field);
  /// Reads a variant (with this record as parent) and appends it.
  Result<Unit> parse_variant(const syntax::Variant& variant);
  /// At most one field may be flattened.
  void validate_body(Accumulator& errors) const;

  /// The given identity and body; every option absent, `rename_all` none.
  Core(syntax::Ident ident, syntax::Generics generics, ast::Data<InputVariant, InputField> data)
      : ident(std::move(ident)), generics(std::move(generics)), data(std::move(data)) {}
};

}  // namespace feldane::options
