#include "options/input_variant.hpp"

#include <string_view>

#include "meta/from_meta_std.hpp"
#include "options/core.hpp"
#include "options/parse_attribute.hpp"
#include "options/read_names.hpp"
#include "options/read_once.hpp"
#include "util/case_rule.hpp"
#include "util/raw_name.hpp"

namespace feldane::options {

Result<InputVariant> InputVariant::from_variant(const syntax::Variant& variant, const Core* parent) {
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
  if (!allow_unknown_fields) allow_unknown_fields = parent.allow_unknown_fields.value_or(false);
  return std::move(*this);
}

Result<Unit> InputVariant::parse_nested(const syntax::Meta& item) {
  const std::string_view name = keyword_of(item);
  auto duplicate = [&] { return Error::duplicate_field_path(item.path).with_span(item.node_span()); };

  if (name == "rename") {
    if (Result<Unit> read = read_once(rename, item); !read.ok()) return read;
    *rename = util::unraw_name(*rename);
    return Unit{};
  }
  if (name == "alias") return read_alias(aliases, item);
  if (name == "skip") return read_once(skip, item);
  if (name == "word") {
    if (word) return duplicate();
    if (!data.is_unit()) {
      return Error::custom("Unexpected field: `word`. `#[feldane(word)]` can only be applied to a unit variant")
          .with_span(item.node_span());
    }
    auto value = meta::from_meta<std::optional<meta::SpannedValue<bool>>>(item);
    if (!value.ok()) return std::move(value).error();
    word = std::move(value).value();
    return Unit{};
  }
  return Error::unknown_field_path(item.path).with_span(item.node_span());
}

}  // namespace feldane::options
