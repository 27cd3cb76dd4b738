/*
 * Claims the user's `vis` and `ty` fields by name and leaves the rest of the reading to the outer
 * options.
 */
#include "options/from_field.hpp"

#include <string_view>

#include "options/magic_field.hpp"

namespace feldane::options {

Result<FromFieldOptions> FromFieldOptions::new_(const syntax::DeriveInput& input) {
  return read_outer_options<FromFieldOptions>(input);
}

Result<Unit> FromFieldOptions::parse_field(const syntax::Field& field) {
  // A tuple field has no identifier; the empty name sends it on to `base.parse_field`.
  const std::string_view name = field.ident ? std::string_view(field.ident->text) : std::string_view();
  if (name == "vis") {
    vis = MagicField::of(field);
    return check_magic_field(field);
  }
  if (name == "ty") {
    ty = MagicField::of(field);
    return check_magic_field(field);
  }
  return base.parse_field(field);
}

}  // namespace feldane::options
