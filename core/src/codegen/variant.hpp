// One variant of an enum read with `FromMeta`: the arm of the match on a
// string value (`from_string`) and the arm of the match on the name of the
// single item of a list (`from_list`).
#pragma once

#include <string>
#include <string_view>

#include "ast/data.hpp"
#include "base/vec.hpp"
#include "codegen/field.hpp"
#include "options/input_variant.hpp"
#include "syntax/ast.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

struct UnitMatchArm;
struct DataMatchArm;

struct Variant {
  const syntax::Ident* ty_ident = nullptr;
  const syntax::Ident* variant_ident = nullptr;
  /// The name the variant is selected by.
  std::string attr_name;
  /// The further names it is selected by, in the order written.
  Vec<std::string_view> aliases;
  ast::Fields<Field> data{ast::Style::Unit, {}};
  bool skip = false;
  /// For the fields of a struct variant.
  bool allow_unknown_fields = false;

  /// The name, for skipped variants too.
  std::string_view as_name() const { return attr_name; }
  /// The name followed by the aliases, for skipped variants too.
  Vec<std::string_view> as_names() const;
  UnitMatchArm as_unit_match_arm() const;
  DataMatchArm as_data_match_arm() const;
};

/// `"name" => ...` inside `match lit { ... }` of `from_string`.
struct UnitMatchArm {
  const Variant* variant;
  void to_tokens(syntax::TokenStream& out) const;
};

/// `"name" => ...` inside the match on the path of `__nested`, the single
/// item of the list given to `from_list`.
struct DataMatchArm {
  const Variant* variant;
  /// Stops for a tuple variant with other than one field.
  void to_tokens(syntax::TokenStream& out) const;
};

/// The code-generation record of `variant` of the enum `ty_ident`.
///
/// The fields of a variant do not take their defaults from the enum's own
/// default: a generated enum reader declares no container default to read
/// them from. A field whose only default was inherited from the enum falls
/// back to what it would have without it (the type's `Default` when it is
/// skipped, else none).
Variant as_codegen_variant(const options::InputVariant& variant, const syntax::Ident& ty_ident);

}  // namespace feldane::codegen
