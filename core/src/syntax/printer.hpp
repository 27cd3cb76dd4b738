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

/// Prints a token sequence piece by piece exactly as `print_tokens` prints
/// it whole: the spacing between two tokens depends only on the one before,
/// which the printer remembers. A long expansion is then written out in
/// pieces instead of as one string as long as all of it. The tokens printed
/// must stay alive while the printer is used.
class TokenPrinter {
 public:
  /// Appends the text of `tokens`, which follow those printed before.
  void print(TokenView tokens, std::string& out);

 private:
  const Token* prev_ = nullptr;  // the last token written
};

/// Every token separated by one space, delimiters included, spacing
/// ignored and invisible groups shown only by their contents: a canonical
/// form for comparing token sequences.
std::string canonical_tokens(TokenView tokens);

}  // namespace feldane::syntax
