// The shared driver of the attribute-reading derives: read the options
// record, then write the generator's impl, or the compile errors of what is
// wrong with the item.
#pragma once

#include <utility>

#include "base/expected.hpp"
#include "error/error.hpp"
#include "syntax/ast.hpp"
#include "syntax/token.hpp"

namespace feldane::derive {

/// An enum without variants passes the options (which reject each variant),
/// but no reader can build a value of it: one error at its name.
inline Error variantless_enum(const syntax::DeriveInput& input) {
  return Error::unsupported_shape("enum").with_span(input.ident.node_span());
}

/// `Options::new_` of `input`, then `Generator::from_options(...).to_tokens`.
template <class Options, class Generator>
syntax::TokenStream outer_derive(const syntax::DeriveInput& input) {
  Result<Options> options = Options::new_(input);
  if (!options.ok()) return std::move(options).error().write_errors();
  if (options->base.container.data.is_enum()) return variantless_enum(input).write_errors();
  syntax::TokenStream out;
  Generator::from_options(*options).to_tokens(out);
  return out;
}

}  // namespace feldane::derive
