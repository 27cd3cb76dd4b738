// The generator of `#[derive(FromDeriveInput)]`: `from_derive_input` reads
// the input's attributes named with `attributes(...)` into the struct's
// fields, checks the body's shape when `supports(...)` was given, fills the
// magic fields (`ident`, `generics`, `vis`, `attrs`, `data`) from the input,
// and returns the struct or every error found. A newtype struct hands the
// input to its inner type instead.
#pragma once

#include "codegen/attrs_field.hpp"
#include "codegen/outer_body.hpp"
#include "codegen/outer_from_impl.hpp"
#include "codegen/outer_parts.hpp"
#include "codegen/trait_impl.hpp"
#include "meta/path_list.hpp"
#include "options/forwarded_field.hpp"
#include "options/from_derive.hpp"
#include "options/magic_field.hpp"
#include "options/shape.hpp"
#include "syntax/ast.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

class FromDeriveInputImpl : public OuterFromImpl<FromDeriveInputImpl>, public OuterMethodParts, public OuterParts {
 public:
  /// The user's magic fields, each nullptr when the struct lacks it.
  const options::MagicField* generics = nullptr;
  const options::MagicField* vis = nullptr;
  const options::ForwardedField* data = nullptr;
  /// nullptr: no shape check.
  const options::DeriveInputShapeSet* supports = nullptr;

  /// Borrows from `options`, which must outlive the result.
  static FromDeriveInputImpl from_options(const options::FdiOptions& options);

  syntax::Path trait_path() const;
  /// `::feldane::FromMeta` for the readable fields; a newtype delegates to
  /// its inner type, which must then read derive inputs itself.
  syntax::Path trait_bound() const;

  /// The parts of `outer_method` that are this generator's own.
  void checks(syntax::TokenBuilder& b) const override;
  void members_before_attrs(syntax::TokenBuilder& b) const override;
  void members_after_attrs(syntax::TokenBuilder& b) const override;

  /// Appends the impl block.
  void to_tokens(syntax::TokenStream& out) const;
};

}  // namespace feldane::codegen
