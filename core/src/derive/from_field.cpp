#include "derive/derive.hpp"
#include "derive/not_available.hpp"

namespace feldane::derive {

syntax::TokenStream from_field(const syntax::DeriveInput&) { return not_available(DeriveKind::FromField); }

}  // namespace feldane::derive
