// `map = f` / `and_then = f`: a function applied to a value once it is read.
#pragma once

#include <utility>

#include "syntax/ast.hpp"

namespace feldane::options {

struct PostfixTransform {
  /// The keyword as written (`map` or `and_then`), with its span.
  syntax::Ident transformer;
  syntax::Path function;

  PostfixTransform(syntax::Ident transformer, syntax::Path function)
      : transformer(std::move(transformer)), function(std::move(function)) {}
};

}  // namespace feldane::options
