/*
 * Builds the record of a magic field that takes forwarded data: the name comes from the field
 * itself, and its attributes are then read against the single keyword `with`.
 */
#include "options/forwarded_field.hpp"

#include <string_view>

#include "options/keyword_list.hpp"
#include "options/magic_field.hpp"
#include "options/parse_attribute.hpp"

namespace feldane::options {

Result<ForwardedField> ForwardedField::from_field(const syntax::Field& field) {
  // Has to come first, as the next line dereferences the identifier.
  if (!field.ident) return Error::custom("forwarded field must be named field").with_span(field.node_span());
  return parse_attributes(ForwardedField{*field.ident, std::nullopt}, field.attrs);
}

void ForwardedField::keywords(KeywordList& out) { out.add(Keyword::path("with", with)); }

Result<Unit> ForwardedField::parse_nested(const KeywordList& list, const syntax::Meta& item) {
  // Caught ahead of the keyword lookup, which would otherwise report `default` as an unknown
  // field.
  if (keyword_of(item) == "default") return default_on_magic_field(ident.text, item);
  return read_keyword(list, item, {Place::Forwarded});
}

}  // namespace feldane::options
