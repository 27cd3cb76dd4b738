#include "derive/derive.hpp"
#include "derive/not_available.hpp"

namespace feldane::derive {

syntax::TokenStream from_derive_input(const syntax::DeriveInput&) { return not_available(DeriveKind::FromDeriveInput); }

}  // namespace feldane::derive
