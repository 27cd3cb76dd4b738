#include "derive/derive.hpp"
#include "derive/not_available.hpp"

namespace feldane::derive {

syntax::TokenStream from_type_param(const syntax::DeriveInput&) { return not_available(DeriveKind::FromTypeParam); }

}  // namespace feldane::derive
