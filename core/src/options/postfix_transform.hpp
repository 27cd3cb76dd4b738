// `map = f` / `and_then = f`: a function applied to a value once it is read.
#pragma once

#include <utility>

#include "base/optional.hpp"
#include "base/optional_box.hpp"
#include "error/error.hpp"
#include "syntax/ast.hpp"

namespace feldane::options {

struct PostfixTransform {
  /// The keyword (`map` or `and_then`), with its span.
  syntax::Ident transformer;
  syntax::Path function;

  PostfixTransform(syntax::Ident transformer, syntax::Path function)
      : transformer(std::move(transformer)), function(std::move(function)) {}
};

/// Reads the item `map = f` or `and_then = f` (its path is the single
/// identifier `map` or `and_then`, maybe written raw) into `slot`; the
/// transformer keeps the keyword without `r#`. A transform already in `slot`
/// makes this one an error at the item: "Duplicate field" for the same
/// keyword, the mutual-exclusion message for the other; its value is then
/// not read.
Result<Unit> read_postfix_transform(OptionalBox<PostfixTransform>& slot, const syntax::Meta& item);

}  // namespace feldane::options
