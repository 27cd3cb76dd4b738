/*
 * Reads the container keywords and fields that the outer derives share, and passes whatever it
 * does not handle itself to `container`, the core options. `start` builds the record, `keywords`
 * and `parse_nested` read the attributes, `parse_field` reads the body, and `validate_body` comes
 * last because it compares the field `attrs` with the keyword `forward_attrs`.
 */
#include "options/outer_from.hpp"

#include <string_view>

#include "options/magic_field.hpp"
#include "options/parse_attribute.hpp"

namespace feldane::options {

Result<OuterFrom> OuterFrom::start(const syntax::DeriveInput& input) {
  Result<Core> container = Core::start(input);
  if (!container.ok()) return std::move(container).error();
  return OuterFrom(std::move(container).value());
}

void OuterFrom::keywords(KeywordList& out) {
  // `attributes` and `forward_attrs` written twice: the later one wins.
  out.add(Keyword::path_list("attributes", attributes))
      .add(Keyword::forward_attrs("forward_attrs", forward_attrs))
      .add(Keyword::from_ident("from_ident", from_ident, container.default_));
  container.keywords(out);
}

Result<Unit> OuterFrom::parse_nested(const KeywordList& list, const syntax::Meta& item) {
  return read_keyword(list, item, container.place());
}

Result<Unit> OuterFrom::parse_field(const syntax::Field& field) {
  const std::string_view name = field.ident ? std::string_view(field.ident->text) : std::string_view();
  // Only the names `ident` and `attrs` are special. A field without a name has an empty one here
  // and goes to the core options.
  if (name == "ident") {
    ident = MagicField::of(field);
    return check_magic_field(field);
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
  // The error stands at the field's name. The reverse, `forward_attrs` without an `attrs` field,
  // is not reported here.
  if (attrs && !forward_attrs) {
    errors.push(Error::custom(std::string("field will not be populated because `forward_attrs` is not set on the ") +
                              (container.data.is_enum() ? "enum" : "struct"))
                    .with_span(attrs->ident.node_span()));
  }
}

}  // namespace feldane::options
