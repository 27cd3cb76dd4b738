// The answer of a derive whose driver this version does not have yet.
#pragma once

#include "derive/derive.hpp"

namespace feldane::derive {

/// One compile error at the call site saying that `kind` is not available
/// yet in this version of feldane.
syntax::TokenStream not_available(DeriveKind kind);

}  // namespace feldane::derive
