// One readable field of a generated reader: its local, its match arm, its
// presence check, the reading of a flattened field, and its entry in the
// struct literal. A `Field` borrows from the field's options record.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/optional.hpp"
#include "base/vec.hpp"
#include "codegen/default_expr.hpp"
#include "meta/spanned_value.hpp"
#include "options/input_field.hpp"
#include "options/postfix_transform.hpp"
#include "syntax/ast.hpp"
#include "syntax/builder.hpp"
#include "syntax/token.hpp"
#include "usage/type_params.hpp"

namespace feldane::codegen {

struct Declaration;
struct MatchArm;
struct CheckMissing;
struct FlattenInitializer;
struct Initializer;

struct Field {
  /// The field's identifier; also the name of its generated local.
  const syntax::Ident* ident = nullptr;
  /// The name the field is matched under in meta items, kept by the
  /// field's options record.
  const std::string* attr_name = nullptr;
  /// The further names it is matched under, in the order written, kept by
  /// the field's options record. A view rather than a list of its own: a
  /// wide struct holds one `Field` per field while its impl is written.
  std::span<const meta::SpannedValue<std::string>> aliases;
  const syntax::Type* ty = nullptr;
  Optional<DefaultExpression> default_;
  /// Turns one meta item into the field's value: the `with` expression, or
  /// null for the type's own reader (`default_field_reader`, written where
  /// it is needed rather than kept per field).
  const syntax::Expr* with = nullptr;
  const options::PostfixTransform* post_transform = nullptr;
  /// Whether the field is read by its type's own reader (`with` is null).
  bool own_reader = false;
  bool skip = false;
  bool multiple = false;
  bool flatten = false;

  /// The name under which the field is read, absent for skipped and
  /// flattened fields.
  Optional<std::string_view> as_name() const;
  Declaration as_declaration() const;
  MatchArm as_match() const;
  CheckMissing as_presence_check() const;
  Initializer as_initializer() const;
  FlattenInitializer as_flatten_initializer(Vec<std::string_view> parent_field_names) const;
};

/// The pattern of a match arm on a key: `"name"`, then `| "alias"` for
/// each alias.
void name_patterns(syntax::TokenBuilder& b, std::string_view name, const Vec<std::string_view>& aliases);
void name_patterns(syntax::TokenBuilder& b, std::string_view name,
                   std::span<const meta::SpannedValue<std::string>> aliases);

/// Writes the expression `::feldane::FromMeta::from_meta` at `span`, its
/// last token at the span's end: the reader of a field without `with`,
/// spanned like the field's type so that rustc reports a type without a
/// reader at the whole type. The builder's span is left as it was.
void default_field_reader(syntax::TokenBuilder& b, syntax::Span span);

/// A field uses what its type uses.
usage::IdentifierRefSet uses_type_params(const Field& field, const usage::Options& options,
                                         const usage::IdentifierSet& type_set);

/// `let mut x: (bool, Option<T>) = (false, None);`, or for a `multiple`
/// field its collection, started empty.
struct Declaration {
  const Field* field;
  void to_tokens(syntax::TokenStream& out) const;
};

/// The arm of the name match that reads the field from `__inner`.
struct MatchArm {
  const Field* field;
  void to_tokens(syntax::TokenStream& out) const;
};

/// Fills an absent field from its type's `from_none`, or records it missing.
struct CheckMissing {
  const Field* field;
  void to_tokens(syntax::TokenStream& out) const;
};

/// Reads a flattened field from the items no other field claimed.
struct FlattenInitializer {
  const Field* field;
  Vec<std::string_view> parent_field_names;
  void to_tokens(syntax::TokenStream& out) const;
};

/// The field's entry in the struct literal.
struct Initializer {
  const Field* field;
  void to_tokens(syntax::TokenStream& out) const;
};

/// The code-generation form of a field's default: `Inherit` names this
/// field, `Explicit` refers to the path, `Trait` keeps its span.
Optional<DefaultExpression> as_codegen_default(const options::InputField& field);

/// The code-generation record of a field; it borrows from `field`.
Field as_codegen_field(const options::InputField& field);

}  // namespace feldane::codegen
