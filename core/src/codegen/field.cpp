#include "codegen/field.hpp"

#include <string>

#include "codegen/postfix_transform.hpp"
#include "syntax/builder.hpp"

namespace feldane::codegen {

namespace {

using syntax::TokenBuilder;
using syntax::TokenStream;

void local(TokenBuilder& b, const Field& f) { b.field_local(f.ident->text, f.ident->span); }

/// The field's name in the struct literal.
void member(TokenBuilder& b, const Field& f) { b.ident(f.ident->text, f.ident->span); }

/// Whether the field's local, `__field_` and the field's name, is in snake
/// case as rustc's `non_snake_case` lint sees it. A local that is not (the
/// field `None`, `__errors` or `Größe`) is declared with that lint allowed,
/// since the field's own span puts the lint in the user's code. Any
/// character beyond ASCII is taken as one the lint might refuse.
bool local_is_snake_case(std::string_view name) {
  if (name.starts_with("r#")) name.remove_prefix(2);
  if (name.starts_with('_')) return false;
  while (name.ends_with('_')) name.remove_suffix(1);
  if (name.find("__") != std::string_view::npos) return false;
  for (char c : name) {
    if ((c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

void name_literal(TokenBuilder& b, const Field& f) { b.str(*f.attr_name); }

/// Where a conversion error of this field is reported: the name, with the
/// index of the occurrence for a `multiple` field. The formatted location is
/// passed by value (`at` takes any displayable value), which keeps clippy's
/// needless-borrow lint quiet in the user's crate.
void location(TokenBuilder& b, const Field& f) {
  if (f.multiple) {
    b.text("::feldane::export::format!(").str("{}[{}]").text(", ");
    name_literal(b, f);
    b.text(", __len)");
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
/// reader expression, so a reader of the wrong type is reported there; the
/// generated locals among them keep their own hygiene (`TokenBuilder::text`),
/// so they resolve to their declarations even when the reader comes from a
/// macro's fragment.
void extractor(TokenBuilder& b, const Field& f) {
  const syntax::SpanHandle at = reader_start(f);
  b.at(at).text("::feldane::export::identity::<fn(&::syn::Meta) -> ::feldane::Result<_>>(");
  reader(b, f);
  b.text(")(__inner)");
  if (f.post_transform != nullptr) {
    TokenStream t;
    postfix_transform_to_tokens(*f.post_transform, t);
    b.tokens(t);
  }
  b.text(".map_err(|e| e.with_span(&__inner).at(");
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

void name_patterns(TokenBuilder& b, std::string_view name, const Vec<std::string_view>& aliases) {
  b.str(name);
  for (std::string_view alias : aliases) b.text("|").str(alias);
}

void name_patterns(TokenBuilder& b, std::string_view name, std::span<const meta::SpannedValue<std::string>> aliases) {
  b.str(name);
  for (const meta::SpannedValue<std::string>& alias : aliases) b.text("|").str(alias.value());
}

void default_field_reader(TokenBuilder& b, syntax::Span span) {
  const syntax::SpanHandle before = b.current_span();
  b.at(span.lo).text("::feldane::FromMeta::");
  b.at(span.hi).text("from_meta");
  b.at(before);
}

Optional<std::string_view> Field::as_name() const {
  if (skip || flatten) return std::nullopt;
  return std::string_view(*attr_name);
}

Declaration Field::as_declaration() const { return Declaration{this}; }
MatchArm Field::as_match() const { return MatchArm{this}; }
CheckMissing Field::as_presence_check() const { return CheckMissing{this}; }
Initializer Field::as_initializer() const { return Initializer{this}; }
FlattenInitializer Field::as_flatten_initializer(Vec<std::string_view> parent_field_names) const {
  return FlattenInitializer{this, std::move(parent_field_names)};
}

usage::IdentifierRefSet uses_type_params(const Field& field, const usage::Options& options,
                                         const usage::IdentifierSet& type_set) {
  return usage::uses_type_params(*field.ty, options, type_set);
}

void Declaration::to_tokens(TokenStream& out) const {
  const Field& f = *field;
  TokenBuilder b(out);
  if (!local_is_snake_case(f.ident->text)) b.text("#[allow(non_snake_case)]");
  b.text("let mut ");
  local(b, f);
  if (f.multiple) {
    b.text(": ").node(*f.ty).text(" = ::feldane::export::Default::default();");
  } else {
    b.text(": (::feldane::export::bool, ::feldane::export::Option<")
        .node(*f.ty)
        .text(">) = (false, ::feldane::export::None);");
  }
  if (f.flatten)
    b.text("let mut __flatten: ::feldane::export::Vec<::feldane::ast::NestedMeta> = ::feldane::export::vec![];");
  b.close();
}

void MatchArm::to_tokens(TokenStream& out) const {
  const Field& f = *field;
  if (f.skip || f.flatten) return;
  TokenBuilder b(out);
  name_patterns(b, *f.attr_name, f.aliases);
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
    b.text(".map_err(|e| e.add_sibling_alts_for_unknown_field(&[").strs(parent_field_names).text("]))");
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
    member(b, f);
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
    member(b, f);
    b.text(": ");
    switch (d.kind()) {
      case DefaultExpression::Kind::Inherit:
        local(b, f);
        b.text(".1.unwrap_or(").node(d).text(")");
        break;
      case DefaultExpression::Kind::Explicit:
        local(b, f);
        b.text(".1.unwrap_or_else(").node(d.path()).text(")");
        break;
      case DefaultExpression::Kind::Trait:
        local(b, f);
        b.text(".1.unwrap_or_default()");
        break;
    }
  } else if (f.multiple) {
    member(b, f);
    b.text(": ");
    local(b, f);
  } else {
    member(b, f);
    b.text(": ");
    local(b, f);
    b.text(".1.expect(").str("Uninitialized fields without defaults were already checked").text(")");
  }
  b.close();
}

Optional<DefaultExpression> as_codegen_default(const options::InputField& field) {
  if (!field.default_) return std::nullopt;
  const options::DefaultExpression& d = *field.default_;
  switch (d.kind) {
    case options::DefaultExpression::Kind::Inherit:
      return DefaultExpression::inherit(field.ident);
    case options::DefaultExpression::Kind::Explicit:
      return DefaultExpression::explicit_path(*d.path);
    case options::DefaultExpression::Kind::Trait:
      return DefaultExpression::trait(d.span);
  }
  return std::nullopt;
}

Field as_codegen_field(const options::InputField& field) {
  Field f;
  f.ident = &field.ident;
  f.attr_name = field.rename ? &*field.rename : &field.ident.text;
  f.aliases = field.aliases;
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
