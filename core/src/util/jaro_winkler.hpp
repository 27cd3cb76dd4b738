// String similarity for did-you-mean hints. The values match those of the
// Rust runtime's similarity function bit for bit, so that the engine and
// generated code suggest the same names.
#pragma once

#include <string_view>

namespace feldane::util {

/// Jaro similarity of two UTF-8 texts, compared by Unicode scalar value:
/// 1.0 for two empty texts, 0.0 when exactly one is empty or nothing
/// matches.
double jaro(std::string_view a, std::string_view b);

/// Jaro–Winkler similarity: the Jaro similarity, raised (only when it is
/// above 0.7) by 0.1 per character of common prefix, counting at most four.
double jaro_winkler(std::string_view a, std::string_view b);

}  // namespace feldane::util
