#include "options/from_attributes.hpp"

namespace feldane::options {

Result<FromAttributesOptions> FromAttributesOptions::new_(const syntax::DeriveInput& input) {
  Result<FromAttributesOptions> read = read_outer_options<FromAttributesOptions>(input);
  if (!read.ok()) return read;
  // A newtype delegates to its inner type, which reads the attributes itself.
  if (!read.value().is_newtype() && read.value().base.attributes.empty()) {
    return Error::custom("FromAttributes without attributes collects nothing");
  }
  return read;
}

}  // namespace feldane::options
