// What every generator of an impl starts from: the deriving type's name and
// generics, its body as code-generation records, the container default, the
// container transform and the unknown-fields switch. It writes the pieces
// that the generated method bodies are assembled from, and finds the type
// parameters that the readable fields mention.
#pragma once

#include "ast/data.hpp"
#include "base/optional.hpp"
#include "base/vec.hpp"
#include "codegen/default_expr.hpp"
#include "codegen/error.hpp"
#include "codegen/field.hpp"
#include "codegen/fields_gen.hpp"
#include "codegen/variant.hpp"
#include "options/core.hpp"
#include "options/postfix_transform.hpp"
#include "syntax/ast.hpp"
#include "syntax/token.hpp"
#include "util/ident_set.hpp"

namespace feldane::codegen {

/// The code-generation form of the container default. `Inherit` cannot
/// stand at container level and stops.
Optional<DefaultExpression> as_codegen_default(const options::Core& core);

class TraitImpl {
 public:
  const syntax::Ident* ident = nullptr;
  const syntax::Generics* generics = nullptr;
  ast::Data<Variant, Field> data = ast::Data<Variant, Field>::Enum({});
  Optional<DefaultExpression> default_;
  const options::PostfixTransform* post_transform = nullptr;
  bool allow_unknown_fields = false;
  /// The container's `bound` predicates, when given: they take the place of
  /// the inferred bounds.
  const Vec<syntax::WherePredicate>* bound = nullptr;

  /// Borrows from `core`, which must outlive the result.
  static TraitImpl from_core(const options::Core& core);

  /// Every type parameter of `generics` (lifetimes and consts left out).
  util::IdentifierSet declared_type_params() const;
  /// The declared type parameters that the fields of the body mention,
  /// skipped fields and skipped variants left out.
  util::IdentifierSet used_type_params() const;

  ErrorDeclaration declare_errors() const { return ErrorDeclaration{}; }
  ErrorCheck check_errors() const { return ErrorCheck{}; }

  // The pieces of the method bodies, each appended to `out`.

  /// The locals of every field of a struct (skipped and flattened ones
  /// too); nothing for an enum.
  void local_declarations(syntax::TokenStream& out) const;
  syntax::TokenStream local_declarations() const { return collected(&TraitImpl::local_declarations); }
  /// The loop over `__items`; stops for an enum.
  void core_loop(syntax::TokenStream& out) const;
  syntax::TokenStream core_loop() const { return collected(&TraitImpl::core_loop); }
  /// The flattened field's reading, then every presence check; nothing for
  /// an enum.
  void require_fields(syntax::TokenStream& out) const;
  syntax::TokenStream require_fields() const { return collected(&TraitImpl::require_fields); }
  /// The entries of the struct literal; stops for an enum.
  void initializers(syntax::TokenStream& out) const;
  syntax::TokenStream initializers() const { return collected(&TraitImpl::initializers); }
  /// `let __default: Self = ...;` when the container has a default.
  void fallback_decl(syntax::TokenStream& out) const;
  syntax::TokenStream fallback_decl() const { return collected(&TraitImpl::fallback_decl); }
  /// `.map(f)` / `.and_then(f)` when the container has a transform.
  Optional<syntax::TokenStream> post_transform_call() const;

 private:
  /// What the appending writer `write` appends to an empty stream.
  syntax::TokenStream collected(void (TraitImpl::*write)(syntax::TokenStream&) const) const {
    syntax::TokenStream out;
    (this->*write)(out);
    return out;
  }
  template <class FieldFilter, class VariantFilter>
  util::IdentifierSet type_params_matching(FieldFilter field_filter, VariantFilter variant_filter) const;
  template <class FieldFilter>
  static util::IdentifierSet type_params_in_fields(const ast::Fields<Field>& fields, FieldFilter field_filter,
                                                   const util::IdentifierSet& declared);
  FieldsGen make_field_ctx() const;
};

}  // namespace feldane::codegen
