// Printing tokens as Rust source text.
#pragma once

#include <string>

#include "syntax/token.hpp"

namespace feldane::syntax {

/// Source text for `tokens`: identifiers and literals separated by a space,
/// joint punctuation written together, groups with their delimiters
/// (invisible groups print only their contents). Lexing the result gives
/// the same tokens back (spans aside).
std::string print_tokens(TokenView tokens);

/// Every token separated by one space, delimiters included, spacing
/// ignored and invisible groups shown only by their contents: a canonical
/// form for comparing token sequences.
std::string canonical_tokens(TokenView tokens);

}  // namespace feldane::syntax
