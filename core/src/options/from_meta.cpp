/*
 * Layers two callable keywords over the core record of a derive that accepts both structs and
 * enums. `new_` starts the core record and hands the whole to `parse_item`; `keywords` binds table
 * entries to this record's members, and `parse_nested` reads items through such a table.
 * `validate_body` checks combinations that a single keyword cannot see, and `from_word` answers
 * from what was stored.
 */
#include "options/from_meta.hpp"

#include <string_view>

#include "base/stop.hpp"
#include "base/vec.hpp"
#include "options/keyword_list.hpp"
#include "options/parse_attribute.hpp"
#include "syntax/builder.hpp"
#include "syntax/parse.hpp"

namespace feldane::options {

Result<FromMetaOptions> FromMetaOptions::new_(const syntax::DeriveInput& input) {
  Result<Core> base = Core::start(input);
  // Without a core record there is nothing to collect further errors in, so this one is returned
  // alone.
  if (!base.ok()) return std::move(base).error();
  return parse_item(FromMetaOptions(std::move(base).value()), input);
}

void FromMetaOptions::keywords(KeywordList& out) {
  // Unlike the other keywords, a duplicate points at the keyword alone.
  out.add(Keyword::callable_at_path("from_word", from_word_)).add(Keyword::callable_at_path("from_none", from_none));
  base.keywords(out);
}

Result<Unit> FromMetaOptions::parse_nested(const KeywordList& list, const syntax::Meta& item) {
  return read_keyword(list, item, base.place());
}

void FromMetaOptions::validate_body(Accumulator& errors) const {
  base.validate_body(errors);
  if (const auto* fields = base.data.as_struct()) {
    if (!from_word_) return;
    if (fields->is_unit()) {
      errors.push(
          Error::custom("`from_word` cannot be used on unit structs because it conflicts with the generated impl")
              .with_span(from_word_->node_span()));
    } else if (fields->is_newtype()) {
      errors.push(Error::custom("`from_word` cannot be used on newtype structs because the implementation is "
                                "entirely delegated to the inner type")
                      .with_span(from_word_->node_span()));
    }
    return;
  }
  // Reaching here means `as_struct` gave null, which is why `as_enum` is dereferenced below
  // without a check.
  Vec<const meta::SpannedValue<bool>*> words;
  for (const InputVariant& v : *base.data.as_enum()) {
    if (v.word) words.push_back(&*v.word);  // `word = false` counts too
  }
  if (!words.empty() && from_word_) {
    errors.push(Error::custom("`from_word` cannot be used with an enum that also uses `word`")
                    .with_span(from_word_->node_span()));
  }
  if (words.size() > 1) {
    // Each marked variant gets its own error at its own value: three marked variants give three
    // errors, one gives none.
    for (const auto* w : words) {
      errors.push(Error::custom("`#[feldane(word)]` can only be applied to one variant").with_span(w->span()));
    }
  }
}

Optional<meta::MaybeOwned<meta::Callable>> FromMetaOptions::from_word() const {
  // The borrowed handler refers to this record's member, so the result must not outlive the
  // record.
  if (from_word_) return meta::MaybeOwned<meta::Callable>::borrowed(*from_word_);
  const Vec<InputVariant>* variants = base.data.as_enum();
  if (variants == nullptr) return std::nullopt;
  for (const InputVariant& v : *variants) {
    // A variant with `word = false` gives no handler; if no other is marked, the result is
    // nothing.
    if (!v.word || !v.word->value()) continue;
    syntax::TokenBuilder b(syntax::kCallSite);
    // For a variant `Empty` the text is `|| ::feldane::export::Ok(Self::Empty)`. The variant's
    // name keeps its own span, while the rest sits at the call site.
    b.text("|| ::feldane::export::Ok(Self::").ident(v.ident.text, v.ident.span).text(")");
    syntax::TokenStream tokens = std::move(b).finish();
    auto closure = syntax::parse_all(tokens.view(), syntax::parse_expr);
    if (!closure.ok()) stop("the word handler closure does not parse: " + closure.error().message());
    return meta::MaybeOwned<meta::Callable>::owned(meta::Callable(std::move(closure).value()));
  }
  return std::nullopt;
}

}  // namespace feldane::options
