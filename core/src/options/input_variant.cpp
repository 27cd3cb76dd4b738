/*
 * Builds the record of one enum variant in a fixed order: its attributes, its fields, then the
 * values inherited from the container. `parse_nested` puts one check before the ordinary keyword
 * read, refusing `word` on a variant that has fields.
 */
#include "options/input_variant.hpp"

#include <string_view>

#include "options/core.hpp"
#include "options/parse_attribute.hpp"
#include "options/read_names.hpp"
#include "util/case_rule.hpp"
#include "util/raw_name.hpp"

namespace feldane::options {

Result<InputVariant> InputVariant::from_variant(const syntax::Variant& variant, const Core* parent) {
  // The record starts with no fields but with the variant's style, which `parse_nested` needs for
  // `is_unit` before any field has been read.
  Result<InputVariant> read =
      parse_attributes(InputVariant(variant.ident, ast::Fields<InputField>::empty_from(variant.fields)), variant.attrs);
  if (!read.ok()) return read;
  InputVariant record = std::move(read).value();
  for (const syntax::Field& field : variant.fields.fields) {
    Result<InputField> f = InputField::from_field(field, parent);
    if (!f.ok()) return std::move(f).error();
    record.data.fields.push_back(std::move(f).value());
  }
  if (parent == nullptr) return record;
  return std::move(record).with_inherited(*parent);
}

InputVariant InputVariant::with_inherited(const Core& parent) && {
  // As for fields, a raw identifier is matched without its `r#`.
  if (!rename) rename = util::apply_to_variant(parent.rename_all, ident.unraw());
  // A container that says nothing counts as false, so the option is present from here on.
  if (!allow_unknown_fields) allow_unknown_fields = parent.allow_unknown_fields.value_or(false);
  return std::move(*this);
}

void InputVariant::keywords(KeywordList& out) {
  out.add(Keyword::name_text("rename", rename))
      .add(Keyword::alias("alias", aliases))
      .add(Keyword::boolean("skip", skip))
      .add(Keyword::spanned_bool("word", word));
}

Result<Unit> InputVariant::parse_nested(const KeywordList& list, const syntax::Meta& item) {
  const Keyword* keyword = list.find(keyword_of(item));
  if (keyword == nullptr) return unknown_keyword(list, item, {Place::Variant, Derive::FromMeta, true});
  // The value is not read first, so even `word = false` is refused on a variant with fields. Once
  // `word` is set, a second one goes on to the ordinary read, which reports the duplicate.
  if (keyword->name() == "word" && !word && !data.is_unit()) {
    return Error::custom("Unexpected field: `word`. `#[feldane(word)]` can only be applied to a unit variant")
        .with_span(item.node_span());
  }
  return keyword->read(item);
}

}  // namespace feldane::options
