#include "options/forwarded_field.hpp"

#include <string_view>

#include "meta/from_meta_std.hpp"
#include "options/parse_attribute.hpp"

namespace feldane::options {

Result<ForwardedField> ForwardedField::from_field(const syntax::Field& field) {
  if (!field.ident) return Error::custom("forwarded field must be named field").with_span(field.node_span());
  return parse_attributes(ForwardedField{*field.ident, std::nullopt}, field.attrs);
}

Result<Unit> ForwardedField::parse_nested(const syntax::Meta& item) {
  if (keyword_of(item) == "with") {
    if (with) return Error::duplicate_field_path(item.path).with_span(item.node_span());
    Result<std::optional<syntax::Path>> value = meta::from_meta<std::optional<syntax::Path>>(item);
    if (!value.ok()) return std::move(value).error();
    with = std::move(value).value();
    return Unit{};
  }
  return Error::unknown_field_path_with_alts(item.path, {std::string_view("with")}).with_span(item.node_span());
}

}  // namespace feldane::options
