// The generator of `#[derive(FromMeta)]`: one impl of `::feldane::FromMeta`
// whose methods depend on the shape of the type. A struct with named fields
// is read from a list of items, a newtype struct hands the item to its inner
// type, a unit struct is read from a bare word, and an enum from a string
// naming a variant or from a list holding one item named after a variant.
#pragma once

#include "base/optional.hpp"
#include "codegen/outer_from_impl.hpp"
#include "codegen/trait_impl.hpp"
#include "meta/callable.hpp"
#include "meta/maybe_owned.hpp"
#include "options/from_meta.hpp"
#include "syntax/ast.hpp"
#include "syntax/builder.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

class FromMetaImpl : public OuterFromImpl<FromMetaImpl> {
 public:
  TraitImpl base_;
  /// The body of a `from_word` override.
  Optional<meta::MaybeOwned<meta::Callable>> from_word;
  /// The body of a `from_none` override.
  const meta::Callable* from_none = nullptr;

  /// Borrows from `options`, which must outlive the result.
  static FromMetaImpl from_options(const options::FromMetaOptions& options);

  syntax::Path trait_path() const;
  const TraitImpl& base() const { return base_; }

  /// Appends the impl block. Stops for a tuple struct with other than one
  /// field, and for a tuple variant with other than one field.
  void to_tokens(syntax::TokenStream& out) const;

 private:
  /// Whether `from_word` is the handler built for a `word` variant rather
  /// than the user's own callable.
  bool word_from_variant_ = false;

  /// The methods of the impl, written into `b`.
  void methods(syntax::TokenBuilder& b) const;
};

}  // namespace feldane::codegen
