// The generator of `#[derive(FromVariant)]`: `from_variant` reads the
// variant's attributes named with `attributes(...)` into the struct's
// fields, checks the shape of the variant's fields when `supports(...)` was
// given, fills the magic fields (`ident`, `discriminant`, `attrs`, `fields`)
// from the variant, and returns the struct or every error found.
#pragma once

#include "codegen/attrs_field.hpp"
#include "codegen/outer_body.hpp"
#include "codegen/outer_from_impl.hpp"
#include "codegen/outer_parts.hpp"
#include "codegen/trait_impl.hpp"
#include "meta/path_list.hpp"
#include "options/from_variant.hpp"
#include "options/magic_field.hpp"
#include "options/shape.hpp"
#include "syntax/ast.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

class FromVariantImpl : public OuterFromImpl<FromVariantImpl>, public OuterMethodParts, public OuterParts {
 public:
  /// The user's magic fields, each nullptr when the struct lacks it.
  const options::MagicField* fields = nullptr;
  const options::MagicField* discriminant = nullptr;
  /// nullptr: no shape check.
  const options::DataShape* supports = nullptr;

  /// Borrows from `options`, which must outlive the result.
  static FromVariantImpl from_options(const options::FromVariantOptions& options);

  syntax::Path trait_path() const;
  syntax::Path trait_bound() const;

  /// The parts of `outer_method` that are this generator's own.
  void checks(syntax::TokenBuilder& b) const override;
  void members_before_attrs(syntax::TokenBuilder& b) const override;
  void members_after_attrs(syntax::TokenBuilder& b) const override;

  /// Appends the impl block.
  void to_tokens(syntax::TokenStream& out) const;
};

}  // namespace feldane::codegen
