// The Unicode "Uppercase" property, the same test as Rust's
// `char::is_uppercase`.
#pragma once

namespace feldane::util {

/// True when `c` has the Unicode Uppercase property (general category Lu
/// plus Other_Uppercase, such as the Roman numeral Ⅻ or the circled Ⓐ).
bool is_unicode_uppercase(char32_t c);

}  // namespace feldane::util
