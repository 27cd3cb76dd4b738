#include "codegen/from_meta_impl.hpp"

#include "base/stop.hpp"
#include "codegen/postfix_transform.hpp"
#include "syntax/builder.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

FromMetaImpl FromMetaImpl::from_options(const options::FromMetaOptions& options) {
  FromMetaImpl g;
  g.base_ = TraitImpl::from_core(options.base);
  g.from_word = options.from_word();
  g.word_from_variant_ = g.from_word.has_value() && !options.from_word_.has_value();
  g.from_none = options.from_none ? &*options.from_none : nullptr;
  return g;
}

syntax::Path FromMetaImpl::trait_path() const { return fixed_path("::feldane::FromMeta"); }

namespace {

/// `fn from_word() -> Result<Self> { identity::<fn() -> Result<Self>>(f)() }`
/// with the fixed tokens at the callable, so a callable of the wrong type
/// is reported there. `transform` follows the call when given.
void from_word_override(TokenBuilder& b, const meta::Callable& callable, const options::PostfixTransform* transform) {
  b.at(callable.node_span().lo);
  b.text("fn from_word() -> ::feldane::Result<Self> { ::feldane::export::identity::<fn() -> ::feldane::Result<Self>>(");
  b.node(callable).text(")()");
  if (transform != nullptr) {
    TokenStream t;
    postfix_transform_to_tokens(*transform, t);
    b.tokens(t);
  }
  b.text("}");
  b.at(syntax::kCallSite);
}

void from_none_override(TokenBuilder& b, const meta::Callable& callable) {
  b.at(callable.node_span().lo);
  b.text(
      "fn from_none() -> ::feldane::export::Option<Self> { "
      "::feldane::export::identity::<fn() -> ::feldane::export::Option<Self>>(");
  b.node(callable).text(")() }");
  b.at(syntax::kCallSite);
}

/// `expr` followed by the container transform; parenthesized when there is
/// one, since `expr` may be a `match`.
void transformed(TokenBuilder& b, TokenStream expr, const Optional<TokenStream>& transform) {
  if (!transform) {
    b.tokens(expr);
    return;
  }
  TokenStream group;
  group.push_group(syntax::Delimiter::Parenthesis, syntax::kCallSite, syntax::kCallSite, expr);
  b.tokens(group).tokens(*transform);
}

}  // namespace

void FromMetaImpl::to_tokens(TokenStream& out) const {
  // Room for the whole impl of a wide struct up front: a stream that grows
  // by moving holds its tokens twice while it moves, which at the end of a
  // wide struct was the largest part of the engine's peak memory. Room that
  // is never written costs address space, not memory.
  if (const auto* fields = base_.data.as_struct()) out.tokens.reserve(out.size() + 96 * fields->len() + 256);
  wrap_with(out, [this](TokenBuilder& b) { methods(b); });
}

void FromMetaImpl::methods(TokenBuilder& b) const {
  const TraitImpl& t = base_;
  const Optional<TokenStream> transform = t.post_transform_call();

  if (const auto* fields = t.data.as_struct()) {
    if (fields->is_unit()) {
      TokenBuilder value;
      value.text("::feldane::export::Ok(").ident(t.ident->text, t.ident->span).text(")");
      b.text("fn from_word() -> ::feldane::Result<Self> {");
      transformed(b, std::move(value).finish(), transform);
      b.text("}");
      if (from_none != nullptr) from_none_override(b, *from_none);
    } else if (fields->style == ast::Style::Tuple) {
      if (!fields->is_newtype()) stop("Multi-field tuples are not supported");
      b.text("fn from_meta(__item: &::feldane::export::syn::Meta) -> ::feldane::Result<Self> {");
      b.text("::feldane::FromMeta::from_meta(__item).map_err(|e| e.with_span(&__item)).map(");
      b.ident(t.ident->text, t.ident->span).text(")");
      if (transform) b.tokens(*transform);
      b.text("}");
      if (from_none != nullptr) from_none_override(b, *from_none);
    } else {
      if (from_word) from_word_override(b, **from_word, nullptr);
      if (from_none != nullptr) from_none_override(b, *from_none);
      b.text("fn from_list(__items: &[::feldane::export::NestedMeta]) -> ::feldane::Result<Self> {");
      t.local_declarations(b.stream());
      b.node(t.declare_errors());
      t.core_loop(b.stream());
      t.require_fields(b.stream());
      b.node(t.check_errors());
      t.fallback_decl(b.stream());
      b.text("::feldane::export::Ok(Self {");
      t.initializers(b.stream());
      b.text("})");
      if (transform) b.tokens(*transform);
      b.text("}");
    }
  } else {
    const Vec<Variant>& variants = *t.data.as_enum();

    TokenBuilder list;
    list.text("match __outer.len() { 0 => ::feldane::export::Err(::feldane::Error::too_few_items(1)),");
    list.text("1 => { if let ::feldane::export::NestedMeta::Meta(ref __nested) = __outer[0] {");
    // Variant names are matched as keys are, without the `r#` of raw
    // identifiers; messages show the name as written.
    list.text("let __name = ::feldane::util::path_to_string(__nested.path());");
    list.text("match &*::feldane::util::unraw_name(&__name) {");
    for (const Variant& v : variants) list.node(v.as_data_match_arm());
    // An unknown name gets the names it could have been as a hint; a
    // skipped variant has no arm, so it is never one of them.
    Vec<std::string_view> names;
    for (const Variant& v : variants) {
      if (v.skip) continue;
      for (std::string_view name : v.as_names()) names.push_back(name);
    }
    list.text("_ => ::feldane::export::Err(::feldane::Error::");
    if (names.empty()) {
      list.text("unknown_field(&__name)");
    } else {
      list.text("unknown_field_with_alts(&__name, &[").strs(names).text("])");
    }
    list.text(".with_span(__nested)) }");
    list.text("} else { ::feldane::export::Err(::feldane::Error::unsupported_format(").str("literal").text(")) } }");
    list.text("_ => ::feldane::export::Err(::feldane::Error::too_many_items(1)), }");
    b.text("fn from_list(__outer: &[::feldane::export::NestedMeta]) -> ::feldane::Result<Self> {");
    transformed(b, std::move(list).finish(), transform);
    b.text("}");

    TokenBuilder string;
    string.text("match lit {");
    for (const Variant& v : variants) string.node(v.as_unit_match_arm());
    // An unknown string gets the same hint as an unknown name: a skipped
    // variant reads from no string either.
    if (names.empty()) {
      string.text("__other => ::feldane::export::Err(::feldane::Error::unknown_value(__other)) }");
    } else {
      string.text("__other => ::feldane::export::Err(::feldane::Error::unknown_value_with_alts(__other, &[")
          .strs(names)
          .text("])) }");
    }
    b.text("fn from_string(lit: &::feldane::export::str) -> ::feldane::Result<Self> {");
    transformed(b, std::move(string).finish(), transform);
    b.text("}");

    // The handler built for a `word` variant selects a variant like the
    // other readers do, so it takes the transform too; a user's own
    // `from_word` builds its value itself.
    if (from_word) from_word_override(b, **from_word, word_from_variant_ ? t.post_transform : nullptr);
    if (from_none != nullptr) {
      from_none_override(b, *from_none);
    } else if (t.default_) {
      // An enum has no fields to take the container default: it stands for
      // the whole value when the item is absent.
      b.text("fn from_none() -> ::feldane::export::Option<Self> { ::feldane::export::Some(");
      b.node(*t.default_).text(") }");
    }
  }
}

}  // namespace feldane::codegen
