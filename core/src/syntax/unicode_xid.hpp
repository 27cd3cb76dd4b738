// Unicode identifier classes (XID_Start, XID_Continue) for the lexer.
#pragma once

#include <cstdint>

namespace feldane::syntax {

/// Whether `c` may start an identifier: XID_Start or `_`.
bool is_ident_start(std::uint32_t c);

/// Whether `c` may continue an identifier: XID_Continue.
bool is_ident_continue(std::uint32_t c);

}  // namespace feldane::syntax
