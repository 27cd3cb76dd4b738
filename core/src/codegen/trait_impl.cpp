/*
 * Converts the parsed container options into the record that the generators share, and writes
 * pieces of method bodies from it. `from_core` has to run first, since the writers read the
 * borrowed pointers and the converted body that it sets. The pieces for a struct come from its
 * fields' own writers or from a `FieldsGen` built afresh for the call, so the order in the output
 * is the order of the calls. Finding the used type parameters is separate: fields and variants are
 * filtered, then the usage collector searches what is left.
 */
#include "codegen/trait_impl.hpp"

#include "base/stop.hpp"
#include "codegen/postfix_transform.hpp"
#include "syntax/builder.hpp"
#include "usage/type_params.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

Optional<DefaultExpression> as_codegen_default(const options::Core& core) {
  if (!core.default_) return std::nullopt;
  const options::DefaultExpression& d = *core.default_;
  switch (d.kind) {
    case options::DefaultExpression::Kind::Explicit:
      return DefaultExpression::explicit_path(*d.path);
    case options::DefaultExpression::Kind::Trait:
      return DefaultExpression::trait(d.span);
    // The other two kinds have returned, so this one leaves the switch and reaches the stop below.
    case options::DefaultExpression::Kind::Inherit:
      break;
  }
  stop("DefaultExpression::Inherit is not valid at container level");
}

TraitImpl TraitImpl::from_core(const options::Core& core) {
  TraitImpl t;
  t.ident = &core.ident;
  t.generics = &core.generics;
  // The body is mapped through pointers into `core`, and each variant also keeps the address of
  // `core.ident`.
  t.data =
      core.data.as_ref()
          .map_enum_variants([&core](const options::InputVariant* v) { return as_codegen_variant(*v, core.ident); })
          .map_struct_fields([](const options::InputField* f) { return as_codegen_field(*f); });
  t.default_ = as_codegen_default(core);
  t.post_transform = core.post_transform ? &*core.post_transform : nullptr;
  t.allow_unknown_fields = core.allow_unknown_fields.value_or(false);
  t.bound = core.bound ? &*core.bound : nullptr;
  return t;
}

util::IdentifierSet TraitImpl::declared_type_params() const {
  util::IdentifierSet out;
  for (const syntax::GenericParam& p : generics->params) {
    if (p.kind == syntax::GenericParam::Kind::Type) out.insert(p.type.ident);
  }
  return out;
}

template <class FieldFilter>
util::IdentifierSet TraitImpl::type_params_in_fields(const ast::Fields<Field>& fields, FieldFilter field_filter,
                                                     const util::IdentifierSet& declared) {
  Vec<const Field*> kept;
  for (const Field& f : fields) {
    if (field_filter(f)) kept.push_back(&f);
  }
  return usage::collect_type_params_cloned(kept, usage::Purpose::BoundInference, declared);
}

template <class FieldFilter, class VariantFilter>
util::IdentifierSet TraitImpl::type_params_matching(FieldFilter field_filter, VariantFilter variant_filter) const {
  const util::IdentifierSet declared = declared_type_params();
  if (const auto* fields = data.as_struct()) return type_params_in_fields(*fields, field_filter, declared);
  // An enum gives the union over its kept variants: if one mentions `T` and another `T` and `U`,
  // the set holds `T` and `U`.
  util::IdentifierSet out;
  for (const Variant& v : *data.as_enum()) {
    if (!variant_filter(v)) continue;
    out.union_in_place(type_params_in_fields(v.data, field_filter, declared));
  }
  return out;
}

util::IdentifierSet TraitImpl::used_type_params() const {
  // With `a: T` and a skipped `b: U`, just `T` is returned, so `U` gets no inferred bound.
  return type_params_matching([](const Field& f) { return !f.skip; }, [](const Variant& v) { return !v.skip; });
}

FieldsGen TraitImpl::make_field_ctx() const {
  const auto* fields = data.as_struct();
  if (fields == nullptr) stop("Core loop on enums isn't supported");
  return FieldsGen(*fields, allow_unknown_fields);
}

void TraitImpl::local_declarations(TokenStream& out) const {
  if (const auto* fields = data.as_struct()) {
    for (const Field& f : *fields) f.as_declaration().to_tokens(out);
  }
}

void TraitImpl::core_loop(TokenStream& out) const { make_field_ctx().core_loop(out); }

void TraitImpl::require_fields(TokenStream& out) const {
  if (const auto* fields = data.as_struct()) {
    FieldsGen gen(*fields, allow_unknown_fields);
    // The flattened field's reading must come before the presence checks appended below, since the
    // generated code runs in the order it is written.
    gen.flatten_initializer(out);
    for (const Field& f : *fields) f.as_presence_check().to_tokens(out);
  }
}

void TraitImpl::initializers(TokenStream& out) const { make_field_ctx().initializers(out); }

void TraitImpl::fallback_decl(TokenStream& out) const {
  if (default_) default_->as_declaration().to_tokens(out);
}

Optional<TokenStream> TraitImpl::post_transform_call() const {
  // Without a transform the answer is nullopt rather than an empty stream.
  if (post_transform == nullptr) return std::nullopt;
  TokenStream out;
  postfix_transform_to_tokens(*post_transform, out);
  return out;
}

}  // namespace feldane::codegen
