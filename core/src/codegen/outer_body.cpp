#include "codegen/outer_body.hpp"

#include <string>

namespace feldane::codegen {

void default_declaration(syntax::TokenBuilder& b, const TraitImpl& base, bool from_ident, std::string_view param) {
  if (from_ident) {
    b.text("let __default: Self = ::feldane::export::From::from(");
    b.text(param).text(".ident.clone());");
  } else {
    b.tokens(base.fallback_decl());
  }
}

void newtype_delegation(syntax::TokenBuilder& b, const TraitImpl& base, std::string_view trait_path,
                        std::string_view method, std::string_view param) {
  b.text("::feldane::export::Ok(").ident(base.ident->text, base.ident->span).text("(");
  b.text(trait_path).text("::").text(method).text("(").text(param).text(")?))");
  post_transform(b, base);
}

void post_transform(syntax::TokenBuilder& b, const TraitImpl& base) {
  if (auto call = base.post_transform_call()) b.tokens(*call);
}

}  // namespace feldane::codegen
