// The call that transforms a finished result: `.map(f)` or `.and_then(f)`.
#pragma once

#include "options/postfix_transform.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

/// `.` then the keyword as the user wrote it (keeping its span), then the
/// function path in parentheses.
void postfix_transform_to_tokens(const options::PostfixTransform& transform, syntax::TokenStream& out);

}  // namespace feldane::codegen
