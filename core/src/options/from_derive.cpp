/*
 * Adds `supports` and three magic fields to the outer options. `parse_field` sorts the user's
 * fields by name, and those it does not claim become ordinary fields of the base record.
 */
#include "options/from_derive.hpp"

#include <string_view>

#include "options/keyword_list.hpp"
#include "options/magic_field.hpp"
#include "options/parse_attribute.hpp"

namespace feldane::options {

Result<FdiOptions> FdiOptions::new_(const syntax::DeriveInput& input) { return read_outer_options<FdiOptions>(input); }

void FdiOptions::keywords(KeywordList& out) {
  // Written twice, the later set wins.
  out.add(Keyword::input_shapes("supports", supports));
  base.keywords(out);
}

Result<Unit> FdiOptions::parse_nested(const KeywordList& list, const syntax::Meta& item) {
  // `keywords` has already merged the outer keywords into `list`, so one lookup at the container's
  // place serves both sets.
  return read_keyword(list, item, base.container.place());
}

Result<Unit> FdiOptions::parse_field(const syntax::Field& field) {
  // An unnamed field gets an empty name, matches none of the cases and goes to the base.
  const std::string_view name = field.ident ? std::string_view(field.ident->text) : std::string_view();
  if (name == "vis") {
    // Recorded before the check, so the field is known even when its attributes are in error;
    // `data` below is stored only on success.
    vis = MagicField::of(field);
    return check_magic_field(field);
  }
  if (name == "data") {
    Result<ForwardedField> record = ForwardedField::from_field(field);
    if (!record.ok()) return std::move(record).error();
    data = std::move(record).value();
    return Unit{};
  }
  if (name == "generics") {
    generics = MagicField::of(field);
    return check_magic_field(field);
  }
  return base.parse_field(field);
}

}  // namespace feldane::options
