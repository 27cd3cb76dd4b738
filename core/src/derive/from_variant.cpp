#include "derive/derive.hpp"
#include "derive/not_available.hpp"

namespace feldane::derive {

syntax::TokenStream from_variant(const syntax::DeriveInput&) { return not_available(DeriveKind::FromVariant); }

}  // namespace feldane::derive
