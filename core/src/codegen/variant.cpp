/*
 * Writes the match arms that read one enum variant, either from a string or from the single nested
 * item of a list. `as_codegen_variant` turns the parsed variant into a record; the two arm types
 * point to that record and choose the generated code by its shape. Skipped variants write nothing
 * in either arm. Input that does not fit the shape becomes an error in the generated code, while a
 * tuple variant in the list arm stops the expansion itself.
 */
#include "codegen/variant.hpp"

#include "base/stop.hpp"
#include "codegen/error.hpp"
#include "codegen/fields_gen.hpp"
#include "syntax/builder.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

namespace {

void variant_path(TokenBuilder& b, const Variant& v) {
  b.ident(v.ty_ident->text, v.ty_ident->span).text("::").ident(v.variant_ident->text, v.variant_ident->span);
}

void unsupported_format(TokenBuilder& b, std::string_view format) {
  b.text("::feldane::export::Err(::feldane::Error::unsupported_format(").str(format).text("))");
}

/// A variant with data named by a string: the list it takes instead, whose
/// key the runtime puts around it (`mode(into(...))`).
void literal_for_a_list(TokenBuilder& b, const Variant& v) {
  b.text("::feldane::export::Err(::feldane::Error::unsupported_format(").str("literal").text(")");
  b.text(".expected_list_in(").str(std::string(v.attr_name) + "(...)").text("))");
}

const Field& newtype_field(const Variant& v) {
  // Guards against a style and a field count that disagree, before the first field is taken.
  if (v.data.len() != 1) stop("Newtype should have exactly one field");
  return v.data.fields.front();
}

}  // namespace

Vec<std::string_view> Variant::as_names() const {
  // The first view points into `attr_name`, so the list is valid just while this variant lives
  // unchanged.
  Vec<std::string_view> out{attr_name};
  out.insert(out.end(), aliases.begin(), aliases.end());
  return out;
}

UnitMatchArm Variant::as_unit_match_arm() const { return UnitMatchArm{this}; }
DataMatchArm Variant::as_data_match_arm() const { return DataMatchArm{this}; }

void UnitMatchArm::to_tokens(TokenStream& out) const {
  const Variant& v = *variant;
  if (v.skip) return;
  TokenBuilder b(out);
  name_patterns(b, v.attr_name, v.aliases);
  if (v.data.is_unit()) {
    b.text(" => ::feldane::export::Ok(");
    variant_path(b, v);
    b.text("),");
  } else if (v.data.is_newtype()) {
    // Whether the bare name is enough is decided when the generated code runs: a value from the
    // inner type's `from_none` is wrapped in the variant, otherwise the error suggests the list
    // form.
    b.text(" => { match <").node(*newtype_field(v).ty).text(" as ::feldane::FromMeta>::from_none() {");
    b.text("::feldane::export::Some(__value) => ::feldane::export::Ok(");
    variant_path(b, v);
    b.text("(__value)), ::feldane::export::None => ");
    literal_for_a_list(b, v);
    b.text(", } }");
  } else {
    b.text(" => ");
    literal_for_a_list(b, v);
    b.text(",");
  }
  b.close();
}

void DataMatchArm::to_tokens(TokenStream& out) const {
  const Variant& v = *variant;
  if (v.skip) return;
  TokenBuilder b(out);
  if (v.data.is_unit()) {
    name_patterns(b, v.attr_name, v.aliases);
    // For a unit variant `a`, the item `a` is accepted, while `a = 1` and `a(b)` give the
    // `non-path` error.
    b.text(" => { if let ::feldane::export::syn::Meta::Path(_) = *__nested { ::feldane::export::Ok(");
    variant_path(b, v);
    b.text(") } else { ");
    unsupported_format(b, "non-path");
    b.text(" } },");
  } else if (v.data.is_struct()) {
    FieldsGen gen(v.data, v.allow_unknown_fields);
    name_patterns(b, v.attr_name, v.aliases);
    b.text(" => { if let ::feldane::export::syn::Meta::List(ref __data) = *__nested {");
    // `__data` is borrowed from `__nested`, so its tokens are cloned for the parser; a parse
    // failure returns at once through `?`.
    b.text(
        "let __items = "
        "::feldane::export::NestedMeta::parse_meta_list(::feldane::export::Clone::clone(&__data.tokens))?;");
    b.text("let __items = &__items;");
    // The order matters from here: errors and locals are declared before the loop uses them, the
    // presence checks follow the loop, and the error check comes before the literal that takes the
    // values.
    b.node(ErrorDeclaration{});
    gen.declarations(b.stream());
    gen.core_loop(b.stream());
    gen.flatten_initializer(b.stream());
    gen.require_fields(b.stream());
    b.node(ErrorCheck::with_location(v.attr_name));
    b.text("::feldane::export::Ok(");
    variant_path(b, v);
    b.text(" {");
    gen.initializers(b.stream());
    b.text("})");
    b.text("} else { ");
    unsupported_format(b, "non-list");
    b.text(" } }");
  } else if (v.data.is_newtype()) {
    name_patterns(b, v.attr_name, v.aliases);
    b.text(" => { ::feldane::export::Ok(");
    variant_path(b, v);
    // An inner error is located under the main name, even when an alias selected the variant.
    b.text("(::feldane::FromMeta::from_meta(__nested).map_err(|e| e.at(").str(v.attr_name).text("))?)) }");
  } else {
    stop("Match arms aren't supported for tuple variants yet");
  }
  b.close();
}

// The result points to `ty_ident` and to the variant's identifier, so both must outlive it.
Variant as_codegen_variant(const options::InputVariant& variant, const syntax::Ident& ty_ident) {
  Variant v;
  v.ty_ident = &ty_ident;
  v.variant_ident = &variant.ident;
  v.attr_name = variant.rename ? *variant.rename : variant.ident.text;
  for (const auto& alias : variant.aliases) v.aliases.push_back(alias.value());
  v.data = variant.data.as_ref().map([](const options::InputField* input) {
    Field f = as_codegen_field(*input);
    if (f.default_ && f.default_->kind() == DefaultExpression::Kind::Inherit) {
      f.default_.reset();
      // A skipped field still needs a value for the literal, so it gets the trait default,
      // carrying the span of `skip`.
      if (input->is_skipped()) f.default_ = DefaultExpression::trait(input->skip->span());
    }
    return f;
  });
  v.skip = variant.is_skipped();
  v.allow_unknown_fields = variant.allow_unknown_fields.value_or(false);
  return v;
}

}  // namespace feldane::codegen
