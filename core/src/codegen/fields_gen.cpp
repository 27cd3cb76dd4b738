/*
 * Generates the reader of a set of named fields by walking the same field list once per stage. The
 * stages meet only in the generated locals: the declarations create them, the loop fills them from
 * `__items`, and the initializers move them into the struct literal. The declarations must
 * therefore come first in the generated body, with `__errors` in scope for the stages that record
 * failures.
 */
#include "codegen/fields_gen.hpp"

#include "base/stop.hpp"
#include "syntax/builder.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

Vec<std::string_view> FieldsGen::names() const {
  Vec<std::string_view> out;
  for (const Field& f : *fields_) {
    if (auto name = f.as_name()) {
      out.push_back(*name);
      for (const meta::SpannedValue<std::string>& alias : f.aliases) out.push_back(alias.value());
    }
  }
  return out;
}

void FieldsGen::declarations(TokenStream& out) const {
  if (!fields_->is_struct()) stop("FieldsGen doesn't support tuples yet");
  TokenBuilder b(out);
  for (const Field& f : *fields_) b.node(f.as_declaration());
  b.close();
}

void FieldsGen::core_loop(TokenStream& out) const {
  bool has_flatten = false;
  // Settled before the fallback arm is written: with a flattened field, unmatched items are kept
  // in `__flatten` for it, and `allow_unknown_fields_` has no effect.
  for (const Field& f : *fields_) has_flatten = has_flatten || f.flatten;

  TokenBuilder b(out);
  b.text("for __item in __items { match *__item { ::feldane::export::NestedMeta::Meta(ref __inner) => {");
  // Keys are matched without the `r#` of raw identifiers; messages show the
  // name as written.
  b.text("let __name = ::feldane::util::path_to_string(__inner.path());");
  b.text("match &*::feldane::util::unraw_name(&__name) {");
  // Skipped and flattened fields write no arm, so an item bearing such a name falls through to
  // `_`.
  for (const Field& f : *fields_) b.node(f.as_match());
  b.text("_ => {");
  if (has_flatten) {
    b.text("__flatten.push(::feldane::ast::NestedMeta::Meta(::feldane::export::Clone::clone(__inner)));");
  } else if (!allow_unknown_fields_) {
    b.text("__errors.push(::feldane::Error::");
    // A field `a` with alias `b` beside a skipped `c` gives `a`, `b`, the same keys the arms
    // accept.
    Vec<std::string_view> alts = names();
    if (alts.empty()) {
      b.text("unknown_field(&__name)");
    } else {
      b.text("unknown_field_with_alts(&__name, &[").strs(alts).text("])");
    }
    b.text(".with_span(__inner));");
  }
  b.text("} } }");
  b.text("::feldane::export::NestedMeta::Lit(ref __inner) => { __errors.push(::feldane::Error::unsupported_format(");
  b.str("literal").text(").with_span(__inner)); }");
  b.text("} }");
  b.close();
}

void FieldsGen::require_fields(TokenStream& out) const {
  if (!fields_->is_struct()) stop("FieldsGen doesn't support tuples for requirement checks");
  TokenBuilder b(out);
  // Fields that are `multiple` or have a default write nothing here, since their absence is no
  // error.
  for (const Field& f : *fields_) b.node(f.as_presence_check());
  b.close();
}

void FieldsGen::flatten_initializer(TokenStream& out) const {
  TokenBuilder b(out);
  for (const Field& f : *fields_) {
    if (f.flatten) {
      b.node(f.as_flatten_initializer(names()));
      break;
    }
  }
  b.close();
}

// Commas go between entries only, so nothing follows the last one and an empty field list writes
// nothing.
void FieldsGen::initializers(TokenStream& out) const {
  TokenBuilder b(out);
  bool first = true;
  for (const Field& f : *fields_) {
    if (!first) b.text(",");
    first = false;
    b.node(f.as_initializer());
  }
  b.close();
}

}  // namespace feldane::codegen
