// The path of `feldane-expand` under checks: Rust source text lexed, its
// feldane derives found, and each one expanded through the C entry.
#pragma once

#include <string_view>

namespace feldane::fuzz {

/// Lexes `text` as feldane-expand does (text that does not lex is left
/// alone), finds its feldane derives and expands each `runs` times through
/// the C entry. Every answer is checked (see check_answer); repeated runs
/// must answer byte for byte alike, and the compile errors in an expansion
/// must each carry a message. With `must_fail`, every expansion must be
/// compile errors only.
void expand_text(std::string_view text, int runs, bool must_fail = false);

}  // namespace feldane::fuzz
