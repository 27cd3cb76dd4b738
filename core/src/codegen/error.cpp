/*
 * Writes both ends of a generated method's error handling: the `__errors` accumulator, and the
 * `finish` whose `?` returns early, with the location attached when one is given.
 */
#include "codegen/error.hpp"

#include "syntax/builder.hpp"

namespace feldane::codegen {

void ErrorDeclaration::to_tokens(syntax::TokenStream& out) const {
  syntax::TokenBuilder b(out);
  b.text("let mut __errors = ::feldane::Error::accumulator();");
  b.close();
}

void ErrorCheck::to_tokens(syntax::TokenStream& out) const {
  syntax::TokenBuilder b(out);
  if (location) {
    b.text("__errors.finish().map_err(|e| e.at(").str(*location).text("))?;");
  } else {
    b.text("__errors.finish()?;");
  }
  b.close();
}

}  // namespace feldane::codegen
