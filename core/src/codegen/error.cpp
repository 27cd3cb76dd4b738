#include "codegen/error.hpp"

#include "syntax/builder.hpp"

namespace feldane::codegen {

void ErrorDeclaration::to_tokens(syntax::TokenStream& out) const {
  syntax::TokenBuilder b;
  b.text("let mut __errors = ::feldane::Error::accumulator();");
  out.append(std::move(b).finish());
}

void ErrorCheck::to_tokens(syntax::TokenStream& out) const {
  syntax::TokenBuilder b;
  if (location) {
    b.text("__errors.finish().map_err(|e| e.at(").str(*location).text("))?;");
  } else {
    b.text("__errors.finish()?;");
  }
  out.append(std::move(b).finish());
}

}  // namespace feldane::codegen
