#include "options/outer_from.hpp"

#include <string_view>

#include "meta/from_meta_std.hpp"
#include "options/parse_attribute.hpp"

namespace feldane::options {

Result<OuterFrom> OuterFrom::start(const syntax::DeriveInput& input) {
  Result<Core> container = Core::start(input);
  if (!container.ok()) return std::move(container).error();
  return OuterFrom(std::move(container).value());
}

Result<Unit> OuterFrom::parse_nested(const syntax::Meta& item) {
  const std::string_view name = keyword_of(item);
  if (name == "attributes") {
    // Written twice, the later list wins.
    Result<meta::PathList> value = meta::from_meta<meta::PathList>(item);
    if (!value.ok()) return std::move(value).error();
    attributes = std::move(value).value();
    return Unit{};
  }
  if (name == "forward_attrs") {
    // Written twice, the later value wins.
    auto value = meta::from_meta<std::optional<ForwardAttrsFilter>>(item);
    if (!value.ok()) return std::move(value).error();
    forward_attrs = std::move(value).value();
    return Unit{};
  }
  if (name == "from_ident") {
    // The value, if any, is not read; whatever default was there is
    // replaced, without the duplicate check of `default`.
    container.default_ = DefaultExpression::Trait(item.path.node_span());
    from_ident = true;
    return Unit{};
  }
  return container.parse_nested(item);
}

Result<Unit> OuterFrom::parse_field(const syntax::Field& field) {
  const std::string_view name = field.ident ? std::string_view(field.ident->text) : std::string_view();
  if (name == "ident") {
    ident = MagicField::of(field);
    return Unit{};
  }
  if (name == "attrs") {
    Result<ForwardedField> record = ForwardedField::from_field(field);
    if (!record.ok()) return std::move(record).error();
    attrs = std::move(record).value();
    return Unit{};
  }
  return container.parse_field(field);
}

void OuterFrom::validate_body(Accumulator& errors) const {
  container.validate_body(errors);
  if (attrs && !forward_attrs) {
    errors.push(Error::custom(std::string("field will not be populated because `forward_attrs` is not set on the ") +
                              (container.data.is_enum() ? "enum" : "struct"))
                    .with_span(attrs->ident.node_span()));
  }
}

}  // namespace feldane::options
