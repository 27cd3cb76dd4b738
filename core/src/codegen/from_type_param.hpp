// The generator of `#[derive(FromTypeParam)]`: `from_type_param` reads the
// parameter's attributes named with `attributes(...)` into the struct's
// fields, fills the magic fields (`ident`, `bounds`, `default`, `attrs`)
// from the parameter, and returns the struct or every error found.
#pragma once

#include "codegen/attrs_field.hpp"
#include "codegen/outer_body.hpp"
#include "codegen/outer_from_impl.hpp"
#include "codegen/outer_parts.hpp"
#include "codegen/trait_impl.hpp"
#include "meta/path_list.hpp"
#include "options/from_type_param.hpp"
#include "options/magic_field.hpp"
#include "syntax/ast.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

class FromTypeParamImpl : public OuterFromImpl<FromTypeParamImpl>, public OuterMethodParts, public OuterParts {
 public:
  /// The user's magic fields, each nullptr when the struct lacks it.
  const options::MagicField* bounds = nullptr;
  /// `default_` because `default` is a keyword.
  const options::MagicField* default_ = nullptr;

  /// Borrows from `options`, which must outlive the result.
  static FromTypeParamImpl from_options(const options::FromTypeParamOptions& options);

  syntax::Path trait_path() const;
  syntax::Path trait_bound() const;

  /// The parts of `outer_method` that are this generator's own.
  void members_before_attrs(syntax::TokenBuilder& b) const override;

  /// Appends the impl block.
  void to_tokens(syntax::TokenStream& out) const;
};

}  // namespace feldane::codegen
