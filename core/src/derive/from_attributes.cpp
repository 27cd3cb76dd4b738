#include "derive/derive.hpp"
#include "derive/not_available.hpp"

namespace feldane::derive {

syntax::TokenStream from_attributes(const syntax::DeriveInput&) { return not_available(DeriveKind::FromAttributes); }

}  // namespace feldane::derive
