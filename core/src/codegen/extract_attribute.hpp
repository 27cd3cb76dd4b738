// The start of every attribute-reading method: the field locals, then a loop
// over the node's attributes that reads those named with `attributes(...)`
// into the locals and forwards or skips the others.
#pragma once

#include "codegen/outer_parts.hpp"
#include "syntax/builder.hpp"

namespace feldane::codegen {

/// Appends the declarations and the attribute loop of `parts`. Without
/// names to read and nothing to forward no loop is generated and the
/// attributes are never looked at.
void attribute_extractor(syntax::TokenBuilder& b, const OuterParts& parts);

}  // namespace feldane::codegen
