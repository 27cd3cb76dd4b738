/*
 * Adds one shape keyword and two captured fields to the outer options. `keywords` puts the own
 * entry before those of the outer record, and `parse_field` claims its two names before handing a
 * field on.
 */
#include "options/from_variant.hpp"

#include <string_view>

#include "options/keyword_list.hpp"
#include "options/magic_field.hpp"
#include "options/parse_attribute.hpp"

namespace feldane::options {

Result<FromVariantOptions> FromVariantOptions::new_(const syntax::DeriveInput& input) {
  return read_outer_options<FromVariantOptions>(input);
}

void FromVariantOptions::keywords(KeywordList& out) {
  // Written twice, the later set wins.
  out.add(Keyword::variant_shapes("supports", supports));
  base.keywords(out);
}

Result<Unit> FromVariantOptions::parse_nested(const KeywordList& list, const syntax::Meta& item) {
  // The list already holds the outer record's keywords, so one lookup serves both; the container's
  // place is needed only for an unknown keyword.
  return read_keyword(list, item, base.container.place());
}

Result<Unit> FromVariantOptions::parse_field(const syntax::Field& field) {
  const std::string_view name = field.ident ? std::string_view(field.ident->text) : std::string_view();
  if (name == "discriminant") {
    discriminant = MagicField::of(field);
    return check_magic_field(field);
  }
  if (name == "fields") {
    fields = MagicField::of(field);
    return check_magic_field(field);
  }
  return base.parse_field(field);
}

}  // namespace feldane::options
