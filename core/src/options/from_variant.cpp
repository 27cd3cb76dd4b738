#include "options/from_variant.hpp"

#include <string_view>

#include "meta/from_meta_std.hpp"
#include "options/parse_attribute.hpp"

namespace feldane::options {

Result<FromVariantOptions> FromVariantOptions::new_(const syntax::DeriveInput& input) {
  return read_outer_options<FromVariantOptions>(input);
}

Result<Unit> FromVariantOptions::parse_nested(const syntax::Meta& item) {
  if (keyword_of(item) != "supports") return base.parse_nested(item);
  // Written twice, the later set wins.
  auto value = meta::from_meta<std::optional<DataShape>>(item);
  if (!value.ok()) return std::move(value).error();
  supports = std::move(value).value();
  return Unit{};
}

Result<Unit> FromVariantOptions::parse_field(const syntax::Field& field) {
  const std::string_view name = field.ident ? std::string_view(field.ident->text) : std::string_view();
  if (name == "discriminant") {
    discriminant = MagicField::of(field);
    return Unit{};
  }
  if (name == "fields") {
    fields = MagicField::of(field);
    return Unit{};
  }
  return base.parse_field(field);
}

}  // namespace feldane::options
