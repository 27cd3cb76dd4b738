/*
 * Routes fields by name: two names are captured as magic fields and checked, the rest fall through
 * to the outer record.
 */
#include "options/from_type_param.hpp"

#include <string_view>

#include "options/magic_field.hpp"

namespace feldane::options {

Result<FromTypeParamOptions> FromTypeParamOptions::new_(const syntax::DeriveInput& input) {
  return read_outer_options<FromTypeParamOptions>(input);
}

Result<Unit> FromTypeParamOptions::parse_field(const syntax::Field& field) {
  // A tuple field has no identifier; its empty name matches neither branch, so it goes to the
  // outer options.
  const std::string_view name = field.ident ? std::string_view(field.ident->text) : std::string_view();
  if (name == "bounds") {
    bounds = MagicField::of(field);
    return check_magic_field(field);
  }
  if (name == "default") {
    default_ = MagicField::of(field);
    return check_magic_field(field);
  }
  return base.parse_field(field);
}

}  // namespace feldane::options
