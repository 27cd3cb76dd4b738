// Splitting an expansion into its compile errors and the code around them.
#pragma once

#include <string>
#include <vector>

#include "syntax/token.hpp"

namespace feldane::tools {

struct CompileError {
  std::string message;
  syntax::Span span;
};

struct SplitExpansion {
  std::vector<CompileError> errors;
  /// Every token tree that is no compile-error invocation.
  syntax::TokenStream code;
};

/// Takes out the top-level `compile_error! { "..." }` invocations (with or
/// without a `::core::` or `::std::` path) of `expansion`.
SplitExpansion split_compile_errors(syntax::TokenView expansion);
/// The same, keeping the code in `expansion`'s own buffer.
SplitExpansion split_compile_errors(syntax::TokenStream&& expansion);

}  // namespace feldane::tools
