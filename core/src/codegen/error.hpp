// The error accumulator of a generated method: its declaration at the top of
// the body, and the check that returns every collected error at once.
#pragma once

#include <string_view>

#include "base/optional.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

/// `let mut __errors = ::feldane::Error::accumulator();`
struct ErrorDeclaration {
  void to_tokens(syntax::TokenStream& out) const;
};

/// `__errors.finish()?;`, or with a location
/// `__errors.finish().map_err(|e| e.at("location"))?;`.
struct ErrorCheck {
  Optional<std::string_view> location;

  static ErrorCheck with_location(std::string_view location) { return ErrorCheck{location}; }
  void to_tokens(syntax::TokenStream& out) const;
};

}  // namespace feldane::codegen
