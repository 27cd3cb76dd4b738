/*
 * Answers a derive with a token stream holding one compile error at the call site, its text built
 * around `derive_name`.
 */
#include "derive/not_available.hpp"

#include <string>

#include "error/error.hpp"

namespace feldane::derive {

syntax::TokenStream not_available(DeriveKind kind) {
  syntax::TokenStream out;
  std::string message =
      "feldane::" + std::string(derive_name(kind)) + " is not available yet in this version of feldane";
  write_compile_error(out, message, syntax::Span::call_site());
  return out;
}

}  // namespace feldane::derive
