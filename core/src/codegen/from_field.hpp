// The generator of `#[derive(FromField)]`: `from_field` reads the field's
// attributes named with `attributes(...)` into the struct's fields, fills
// the magic fields (`ident`, `ty`, `vis`, `attrs`) from the field, and
// returns the struct or every error found.
#pragma once

#include "codegen/attrs_field.hpp"
#include "codegen/outer_body.hpp"
#include "codegen/outer_from_impl.hpp"
#include "codegen/outer_parts.hpp"
#include "codegen/trait_impl.hpp"
#include "meta/path_list.hpp"
#include "options/from_field.hpp"
#include "options/magic_field.hpp"
#include "syntax/ast.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

class FromFieldImpl : public OuterFromImpl<FromFieldImpl>, public OuterMethodParts, public OuterParts {
 public:
  /// The user's magic fields, each nullptr when the struct lacks it.
  const options::MagicField* vis = nullptr;
  const options::MagicField* ty = nullptr;

  /// Borrows from `options`, which must outlive the result.
  static FromFieldImpl from_options(const options::FromFieldOptions& options);

  syntax::Path trait_path() const;
  syntax::Path trait_bound() const;

  /// The parts of `outer_method` that are this generator's own.
  void members_before_attrs(syntax::TokenBuilder& b) const override;

  /// Appends the impl block.
  void to_tokens(syntax::TokenStream& out) const;
};

}  // namespace feldane::codegen
