// The generator of `#[derive(FromAttributes)]`: `from_attributes` reads the
// attributes of a bare slice named with `attributes(...)` into the struct's
// fields, forwards the others into the magic `attrs` field when asked to,
// and returns the struct or every error found. A newtype struct hands the
// slice to its inner type instead.
#pragma once

#include "codegen/attrs_field.hpp"
#include "codegen/outer_body.hpp"
#include "codegen/outer_from_impl.hpp"
#include "codegen/outer_parts.hpp"
#include "codegen/trait_impl.hpp"
#include "meta/path_list.hpp"
#include "options/from_attributes.hpp"
#include "syntax/ast.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

class FromAttributesImpl : public OuterFromImpl<FromAttributesImpl>, public OuterMethodParts, public OuterParts {
 public:
  /// Borrows from `options`, which must outlive the result.
  static FromAttributesImpl from_options(const options::FromAttributesOptions& options);

  syntax::Path trait_path() const;
  /// `::feldane::FromMeta` for the readable fields; a newtype delegates to
  /// its inner type, which must then read attributes itself.
  syntax::Path trait_bound() const;

  /// Appends the impl block.
  void to_tokens(syntax::TokenStream& out) const;
};

}  // namespace feldane::codegen
