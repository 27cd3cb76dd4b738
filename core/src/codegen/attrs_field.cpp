/*
 * Generates the Rust code that collects attributes in `__fwd_attrs` during a match on attribute
 * names and hands them to the user's field. The pieces share that vector and an Option local named
 * after the field, so the declaration has to come first, the match arms next, then the populator,
 * which moves the vector, and last the initializer, which unwraps the local. The pieces hold plain
 * pointers into the options, which must outlive them.
 */
#include "codegen/attrs_field.hpp"

#include <string>

#include "base/stop.hpp"
#include "base/vec.hpp"
#include "syntax/builder.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

// A field without a usable filter still gets its declaration, populator and initializer, so it
// ends up with an empty vector.
bool ForwardAttrs::will_forward_any() const { return filter != nullptr && !filter->is_empty() && field != nullptr; }

Optional<attrs_field::Declaration> ForwardAttrs::as_declaration() const {
  if (field == nullptr) return std::nullopt;
  return attrs_field::Declaration{field};
}

// The result points at this object, so calling it on a temporary is sound only within the same
// full expression.
attrs_field::MatchArms ForwardAttrs::as_match_arms() const { return attrs_field::MatchArms{this}; }

Optional<attrs_field::ValuePopulator> ForwardAttrs::as_value_populator() const {
  if (field == nullptr) return std::nullopt;
  return attrs_field::ValuePopulator{field};
}

Optional<attrs_field::Initializer> ForwardAttrs::as_initializer() const {
  if (field == nullptr) return std::nullopt;
  return attrs_field::Initializer{field};
}

ForwardAttrs as_forward_attrs(const options::OuterFrom& outer) {
  ForwardAttrs f;
  f.filter = outer.forward_attrs ? &*outer.forward_attrs : nullptr;
  f.field = outer.attrs ? &*outer.attrs : nullptr;
  return f;
}

namespace attrs_field {

namespace {

void local(TokenBuilder& b, const options::ForwardedField& f) { b.field_local(f.ident.text, f.ident.span); }

/// The field's name in the struct literal.
void member(TokenBuilder& b, const options::ForwardedField& f) { b.ident(f.ident.text, f.ident.span); }

}  // namespace

void Declaration::to_tokens(TokenStream& out) const {
  TokenBuilder b(out);
  b.text(
      "let mut __fwd_attrs: ::feldane::export::Vec<::feldane::export::syn::Attribute> = "
      "::feldane::export::vec![];");
  b.text("let mut ");
  local(b, *field);
  b.text(": ::feldane::export::Option<_> = ::feldane::export::None;");
  b.close();
}

void MatchArms::to_tokens(TokenStream& out) const {
  TokenBuilder b(out);
  if (!forward->will_forward_any()) {
    b.text("_ => {}");
    b.close();
    return;
  }
  const options::ForwardAttrsFilter* filter = forward->filter;
  if (filter == nullptr) stop("Can only forward attributes if filter is defined");
  // Here `_` already matches every name, so no fallback arm follows.
  if (filter->is_all()) {
    b.text("_ => __fwd_attrs.push(::feldane::export::Clone::clone(__attr))");
  } else {
    // The names become alternatives of one pattern: `doc` and `allow` give `"doc" | "allow" =>
    // push, _ => {}`.
    const Vec<std::string> names = filter->paths.to_strings();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i != 0) b.text("|");
      b.str(names[i]);
    }
    b.text("=> __fwd_attrs.push(::feldane::export::Clone::clone(__attr)), _ => {}");
  }
  b.close();
}

void ValuePopulator::to_tokens(TokenStream& out) const {
  TokenBuilder b(out);
  local(b, *field);
  b.text(" = ");
  if (field->with) {
    // The call's fixed tokens sit at the user's function, so a function of
    // the wrong type is reported there. The generated locals are reported
    // there too but keep their own hygiene (`TokenBuilder::text`), since a
    // function given through a macro's fragment carries another.
    const syntax::SpanHandle at = field->with->node_span().lo;
    b.at(at).text("__errors.handle(").node(*field->with).text("(__fwd_attrs))");
    // Puts the builder back at the call site, so the closing semicolon is not placed at the user's
    // function.
    b.at(syntax::kCallSite);
  } else {
    b.text("::feldane::export::Some(__fwd_attrs)");
  }
  b.text(";");
  b.close();
}

void Initializer::to_tokens(TokenStream& out) const {
  TokenBuilder b(out);
  member(b, *field);
  b.text(": ");
  local(b, *field);
  // The local is None until the populator has run, and the generated `expect` panics on None, so
  // collected errors must be returned before this point.
  b.text(".expect(").str("Errors were already checked").text("),");
  b.close();
}

}  // namespace attrs_field

}  // namespace feldane::codegen
