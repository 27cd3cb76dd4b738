#include "options/from_field.hpp"

#include <string_view>

#include "options/magic_field.hpp"

namespace feldane::options {

// Out of line, so that the records' many members are copied, moved and
// destroyed by one function each rather than inline at every use.
FromFieldOptions::FromFieldOptions(FromFieldOptions&&) noexcept = default;
FromFieldOptions& FromFieldOptions::operator=(FromFieldOptions&&) noexcept = default;
FromFieldOptions::~FromFieldOptions() = default;

Result<FromFieldOptions> FromFieldOptions::new_(const syntax::DeriveInput& input) {
  return read_outer_options<FromFieldOptions>(input);
}

Result<Unit> FromFieldOptions::parse_field(const syntax::Field& field) {
  const std::string_view name = field.ident ? std::string_view(field.ident->text) : std::string_view();
  if (name == "vis") {
    vis = *field.ident;
    return check_magic_field(field);
  }
  if (name == "ty") {
    ty = *field.ident;
    return check_magic_field(field);
  }
  return base.parse_field(field);
}

}  // namespace feldane::options
