#include "codegen/outer_from_impl.hpp"

#include <string>
#include <utility>

#include "base/stop.hpp"
#include "syntax/builder.hpp"
#include "syntax/lexer.hpp"
#include "syntax/parse.hpp"

namespace feldane::codegen {

syntax::Path fixed_path(std::string_view text) {
  auto tokens = syntax::lex_at(text, syntax::kCallSite);
  if (tokens.ok()) {
    auto path = syntax::parse_all(tokens->view(), syntax::parse_path);
    if (path.ok()) return std::move(path).value();
  }
  stop(std::string("internal error: the fixed path `") + std::string(text) + "` does not parse (" + __FILE__ + ":" +
       std::to_string(__LINE__) + ")");
}

namespace {

/// The first where predicate that bounds the type parameter `ident` itself
/// with at least one bound (`T: A`), nullptr when there is none. A bound is
/// appended to it as `+ bound`: after `T:` alone the bound's `::` would run
/// into the colon.
syntax::WherePredicate* predicate_of(syntax::Generics& generics, const syntax::Ident& ident) {
  if (!generics.where_clause) return nullptr;
  for (syntax::WherePredicate& p : generics.where_clause->predicates) {
    const syntax::Type& t = p.bounded_ty;
    if (p.kind == syntax::WherePredicate::Kind::Type && !p.bounds.empty() && t.kind == syntax::Type::Kind::Path &&
        !t.qself && t.path.is_ident(ident.text)) {
      return &p;
    }
  }
  return nullptr;
}

}  // namespace

syntax::Generics compute_impl_bounds(const syntax::Path& bound, syntax::Generics generics,
                                     const util::IdentifierSet& used) {
  if (!generics.has_params()) return generics;
  syntax::TypeParamBound added;
  added.kind = syntax::TypeParamBound::Kind::Trait;
  added.tokens = bound.tokens;
  added.path = bound;
  for (syntax::GenericParam& param : generics.params) {
    if (param.kind != syntax::GenericParam::Kind::Type) continue;
    if (!used.contains(param.type.ident)) continue;
    // A parameter that the where clause bounds gets the bound there, so that
    // the impl bounds it in one place (clippy's type_repetition_in_bounds).
    if (syntax::WherePredicate* p = predicate_of(generics, param.type.ident)) {
      // A bound list written with a trailing `+` takes the bound as it is.
      const bool trailing_plus = !p->tokens.empty() && p->tokens.tokens.back().is_punct('+');
      syntax::TokenBuilder b;
      if (!trailing_plus) b.text("+");
      b.tokens(added.tokens);
      p->tokens.append(std::move(b).finish());
      p->bounds.push_back(syntax::TypeParamBound(added));
      continue;
    }
    param.type.colon = true;
    param.type.bounds.push_back(syntax::TypeParamBound(added));
  }
  return generics;
}

void open_impl(const TraitImpl& base, const syntax::Path& trait_path, const syntax::Path& trait_bound,
               syntax::TokenBuilder& b) {
  // The container's generics as they are when no parameter gets a bound,
  // else a copy with the bounds added.
  const syntax::Generics* generics = base.generics;
  syntax::Generics bounded;
  if (base.bound != nullptr) {
    // The container's own predicates stand in for the inferred bounds.
    bounded = *base.generics;
    if (!bounded.where_clause) bounded.where_clause.emplace();
    for (const syntax::WherePredicate& p : *base.bound)
      bounded.where_clause->predicates.push_back(syntax::WherePredicate(p));
    generics = &bounded;
  } else if (base.generics->has_params()) {
    bounded = compute_impl_bounds(trait_bound, *base.generics, base.used_type_params());
    generics = &bounded;
  }

  b.text("#[automatically_derived] #[allow(clippy::manual_unwrap_or_default)] impl");
  syntax::TokenStream impl_generics, type_generics, where_clause;
  generics->impl_generics_to_tokens(impl_generics);
  generics->type_generics_to_tokens(type_generics);
  generics->where_clause_to_tokens(where_clause);
  b.tokens(impl_generics).node(trait_path).text("for").ident(base.ident->text, base.ident->span);
  b.tokens(type_generics).tokens(where_clause);
  b.text("{");
}

void wrap_impl(const TraitImpl& base, const syntax::Path& trait_path, const syntax::Path& trait_bound,
               syntax::TokenStream body, syntax::TokenStream& out) {
  syntax::TokenBuilder b(out);
  open_impl(base, trait_path, trait_bound, b);
  b.tokens(std::move(body)).text("}");
  b.close();
}

}  // namespace feldane::codegen
