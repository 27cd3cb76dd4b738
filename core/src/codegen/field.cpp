#include "codegen/field.hpp"

#include <string>

#include "codegen/postfix_transform.hpp"
#include "syntax/builder.hpp"

namespace feldane::codegen {

namespace {

using syntax::TokenBuilder;
using syntax::TokenStream;

void local(TokenBuilder& b, const Field& f) { b.ident(f.ident->text, f.ident->span); }

void name_literal(TokenBuilder& b, const Field& f) { b.str(f.attr_name); }

/// A use of a local that the generated method declares (`__inner`,
/// `__len`), reported where the tokens around it are but resolved like the
/// call site: an identifier resolves in the hygiene of its span, and a
/// user's tokens that come from a macro's fragment are not in the derive's.
void generated_local(TokenBuilder& b, std::string_view name) {
  b.ident(name, syntax::resolved_at_call_site(b.current_span()));
}

/// Where a conversion error of this field is reported: the name, with the
/// index of the occurrence for a `multiple` field. The formatted location is
/// passed by value (`at` takes any displayable value), which keeps clippy's
/// needless-borrow lint quiet in the user's crate.
void location(TokenBuilder& b, const Field& f) {
  if (f.multiple) {
    b.text("format!(").str("{}[{}]").text(", ");
    name_literal(b, f);
    b.text(", ");
    generated_local(b, "__len");
    b.text(")");
  } else {
    name_literal(b, f);
  }
}

/// The field's reader: its `with` expression, else its type's own reader.
void reader(TokenBuilder& b, const Field& f) {
  if (f.with != nullptr) {
    b.node(*f.with);
  } else {
    default_field_reader(b, f.ty->node_span());
  }
}

/// Where the field's reader starts.
syntax::SpanHandle reader_start(const Field& f) {
  return f.with != nullptr ? f.with->node_span().lo : f.ty->node_span().lo;
}

/// Converts `__inner` with the field's reader. The fixed tokens sit at the
/// reader expression, so a reader of the wrong type is reported there.
void extractor(TokenBuilder& b, const Field& f) {
  const syntax::SpanHandle at = reader_start(f);
  b.at(at).text("::feldane::export::identity::<fn(&::syn::Meta) -> ::feldane::Result<_>>(");
  reader(b, f);
  b.text(")(");
  generated_local(b, "__inner");
  b.text(")");
  if (f.post_transform != nullptr) {
    TokenStream t;
    postfix_transform_to_tokens(*f.post_transform, t);
    b.tokens(t);
  }
  b.text(".map_err(|e| e.with_span(&");
  generated_local(b, "__inner");
  b.text(").at(");
  location(b, f);
  b.text("))");
  b.at(syntax::kCallSite);
}

/// Whether the field is read by its type's own `from_meta` and kept as
/// read: its arm hands the item to a runtime step. A `with` reader or a
/// transform keeps the arm written out, so that the compiler infers and
/// reports their types as it always has.
bool reads_plainly(const Field& f) { return f.own_reader && f.post_transform == nullptr; }

}  // namespace

void name_patterns(TokenBuilder& b, std::string_view name, const std::vector<std::string_view>& aliases) {
  b.str(name);
  for (std::string_view alias : aliases) b.text("|").str(alias);
}

void default_field_reader(TokenBuilder& b, syntax::Span span) {
  const syntax::SpanHandle before = b.current_span();
  b.at(span.lo).text("::feldane::FromMeta::");
  b.at(span.hi).text("from_meta");
  b.at(before);
}

std::optional<std::string_view> Field::as_name() const {
  if (skip || flatten) return std::nullopt;
  return std::string_view(attr_name);
}

Declaration Field::as_declaration() const { return Declaration{this}; }
MatchArm Field::as_match() const { return MatchArm{this}; }
CheckMissing Field::as_presence_check() const { return CheckMissing{this}; }
Initializer Field::as_initializer() const { return Initializer{this}; }
FlattenInitializer Field::as_flatten_initializer(std::vector<std::string_view> parent_field_names) const {
  return FlattenInitializer{this, std::move(parent_field_names)};
}

usage::IdentifierRefSet uses_type_params(const Field& field, const usage::Options& options,
                                         const usage::IdentifierSet& type_set) {
  return usage::uses_type_params(*field.ty, options, type_set);
}

void Declaration::to_tokens(TokenStream& out) const {
  const Field& f = *field;
  TokenBuilder b(out);
  b.text("let mut ");
  local(b, f);
  if (f.multiple) {
    b.text(": ").node(*f.ty).text(" = ::feldane::export::Default::default();");
  } else {
    b.text(": (bool, ::feldane::export::Option<").node(*f.ty).text(">) = (false, None);");
  }
  if (f.flatten) b.text("let mut __flatten: Vec<::feldane::ast::NestedMeta> = vec![];");
  b.close();
}

void MatchArm::to_tokens(TokenStream& out) const {
  const Field& f = *field;
  if (f.skip || f.flatten) return;
  TokenBuilder b(out);
  name_patterns(b, f.attr_name, f.aliases);
  if (reads_plainly(f)) {
    // The type's own reader, passed as a function to a runtime step: it
    // converts to the pointer type the step takes as the identity call
    // would, and a type without a reader is reported at the type.
    if (f.multiple) {
      b.text(" => { if let ::feldane::export::Some(__val) = ::feldane::export::read_nth(&mut __errors, __inner, ");
      name_literal(b, f);
      b.text(", ");
      local(b, f);
      b.text(".len(), ");
      reader(b, f);
      b.text(") { ");
      local(b, f);
      b.text(".push(__val); } }");
    } else {
      b.text(" => ::feldane::export::read_once(&mut ");
      local(b, f);
      b.text(", &mut __errors, __inner, ");
      name_literal(b, f);
      b.text(", ");
      reader(b, f);
      b.text("),");
    }
  } else if (f.multiple) {
    b.text(" => { let __len = ");
    local(b, f);
    b.text(".len(); if let ::feldane::export::Some(__val) = __errors.handle(");
    extractor(b, f);
    b.text(") { ");
    local(b, f);
    b.text(".push(__val); } }");
  } else {
    b.text(" => { if !");
    local(b, f);
    b.text(".0 { ");
    local(b, f);
    b.text(" = (true, __errors.handle(");
    extractor(b, f);
    b.text(")); } else { __errors.push(::feldane::Error::duplicate_field(");
    name_literal(b, f);
    b.text(").with_span(&__inner)); } }");
  }
  b.close();
}

void CheckMissing::to_tokens(TokenStream& out) const {
  const Field& f = *field;
  if (f.multiple || f.default_) return;
  TokenBuilder b(out);
  if (!f.own_reader) {
    // A field read `with` a function asks nothing of its type: absent, it
    // is missing.
    b.text("if !");
    local(b, f);
    b.text(".0 { __errors.push(::feldane::Error::missing_field(");
    name_literal(b, f);
    b.text(")); }");
    b.close();
    return;
  }
  b.text("::feldane::export::fill_missing(&mut ");
  local(b, f);
  b.text(", &mut __errors, ");
  name_literal(b, f);
  b.text(", ");
  // The fallback's fixed tokens sit at the field type, so a type without a
  // reader is reported at the type.
  b.at(f.ty->node_span().lo).text("<").node(*f.ty).text(" as ::feldane::FromMeta>::from_none");
  b.at(syntax::kCallSite).text(");");
  b.close();
}

void FlattenInitializer::to_tokens(TokenStream& out) const {
  const Field& f = *field;
  TokenBuilder b(out);
  local(b, f);
  b.text(" = (true, __errors.handle(::feldane::FromMeta::from_list(&__flatten)");
  if (!parent_field_names.empty()) {
    b.text(".map_err(|e| e.add_sibling_alts_for_unknown_field(&[");
    bool first = true;
    for (std::string_view name : parent_field_names) {
      if (!first) b.text(",");
      first = false;
      b.str(name);
    }
    b.text("]))");
  }
  b.text("));");
  b.close();
}

void Initializer::to_tokens(TokenStream& out) const {
  const Field& f = *field;
  TokenBuilder b(out);
  if (f.default_ && f.multiple) {
    // The fixed tokens sit at the default, so a default of the wrong type
    // is reported there.
    b.at(f.default_->anchor());
    local(b, f);
    b.text(": if ");
    local(b, f);
    b.text(".is_empty() { ").node(*f.default_).text(" } else { ");
    local(b, f);
    b.text(" }");
  } else if (f.default_) {
    // The value, or else the default, in the form clippy asks for of a
    // hand-written reader; the fixed tokens sit at the default as above.
    const DefaultExpression& d = *f.default_;
    b.at(d.anchor());
    local(b, f);
    b.text(": ");
    local(b, f);
    switch (d.kind()) {
      case DefaultExpression::Kind::Inherit:
        b.text(".1.unwrap_or(").node(d).text(")");
        break;
      case DefaultExpression::Kind::Explicit:
        b.text(".1.unwrap_or_else(").node(d.path()).text(")");
        break;
      case DefaultExpression::Kind::Trait:
        b.text(".1.unwrap_or_default()");
        break;
    }
  } else if (f.multiple) {
    local(b, f);
    b.text(": ");
    local(b, f);
  } else {
    local(b, f);
    b.text(": ");
    local(b, f);
    b.text(".1.expect(").str("Uninitialized fields without defaults were already checked").text(")");
  }
  b.close();
}

std::optional<DefaultExpression> as_codegen_default(const options::InputField& field) {
  if (!field.default_) return std::nullopt;
  const options::DefaultExpression& d = *field.default_;
  switch (d.kind) {
    case options::DefaultExpression::Kind::Inherit:
      return DefaultExpression::inherit(field.ident);
    case options::DefaultExpression::Kind::Explicit:
      return DefaultExpression::explicit_path(d.path);
    case options::DefaultExpression::Kind::Trait:
      return DefaultExpression::trait(d.span);
  }
  return std::nullopt;
}

Field as_codegen_field(const options::InputField& field) {
  Field f;
  f.ident = &field.ident;
  f.attr_name = field.rename ? *field.rename : field.ident.text;
  for (const auto& alias : field.aliases) f.aliases.push_back(alias.value());
  f.ty = &field.ty.get();
  f.default_ = as_codegen_default(field);
  if (field.with) {
    f.with = &field.with->as_expr();
  } else {
    f.own_reader = true;
  }
  f.post_transform = field.post_transform ? &*field.post_transform : nullptr;
  f.skip = field.is_skipped();
  f.multiple = field.is_multiple();
  f.flatten = field.flatten.is_present();
  return f;
}

}  // namespace feldane::codegen
