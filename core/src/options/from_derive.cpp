#include "options/from_derive.hpp"

#include <string_view>

#include "meta/from_meta_std.hpp"
#include "options/parse_attribute.hpp"

namespace feldane::options {

Result<FdiOptions> FdiOptions::new_(const syntax::DeriveInput& input) { return read_outer_options<FdiOptions>(input); }

Result<Unit> FdiOptions::parse_nested(const syntax::Meta& item) {
  if (keyword_of(item) != "supports") return base.parse_nested(item);
  // Written twice, the later set wins.
  auto value = meta::from_meta<std::optional<DeriveInputShapeSet>>(item);
  if (!value.ok()) return std::move(value).error();
  supports = std::move(value).value();
  return Unit{};
}

Result<Unit> FdiOptions::parse_field(const syntax::Field& field) {
  const std::string_view name = field.ident ? std::string_view(field.ident->text) : std::string_view();
  if (name == "vis") {
    vis = MagicField::of(field);
    return Unit{};
  }
  if (name == "data") {
    Result<ForwardedField> record = ForwardedField::from_field(field);
    if (!record.ok()) return std::move(record).error();
    data = std::move(record).value();
    return Unit{};
  }
  if (name == "generics") {
    generics = MagicField::of(field);
    return Unit{};
  }
  return base.parse_field(field);
}

}  // namespace feldane::options
