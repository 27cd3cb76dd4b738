// Token printing: readable source text that lexes back to the same tokens,
// and a canonical one-space form for comparisons.
#include "syntax/printer.hpp"

namespace feldane::syntax {
namespace {

char open_char(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return '(';
    case Delimiter::Brace:
      return '{';
    case Delimiter::Bracket:
      return '[';
    case Delimiter::None:
      break;
  }
  return 0;
}

char close_char(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return ')';
    case Delimiter::Brace:
      return '}';
    case Delimiter::Bracket:
      return ']';
    case Delimiter::None:
      break;
  }
  return 0;
}

/// Whether the token prints as nothing (an invisible group's delimiter).
bool invisible(const Token& t) { return (t.is_open() || t.is_close()) && t.delimiter == Delimiter::None; }

void write_token(std::string& out, const Token& t) {
  switch (t.kind) {
    case TokenKind::Ident:
    case TokenKind::Literal:
      out += t.text;
      break;
    case TokenKind::Punct:
      out += t.punct;
      break;
    case TokenKind::Open:
      out += open_char(t.delimiter);
      break;
    case TokenKind::Close:
      out += close_char(t.delimiter);
      break;
  }
}

}  // namespace

void TokenPrinter::print(TokenView tokens, std::string& out) {
  for (const Token& t : tokens) {
    if (invisible(t)) continue;
    if (prev_ != nullptr) {
      bool space = true;
      if (prev_->is_open() || t.is_close()) {
        space = false;
      } else if (prev_->kind == TokenKind::Punct && prev_->spacing == Spacing::Joint) {
        // Written together, unless the pair would start a comment.
        space = prev_->punct == '/' && (t.is_punct('/') || t.is_punct('*'));
      }
      if (space) out += ' ';
    }
    write_token(out, t);
    prev_ = &t;
  }
}

std::string print_tokens(TokenView tokens) {
  std::string out;
  TokenPrinter().print(tokens, out);
  return out;
}

std::string canonical_tokens(TokenView tokens) {
  std::string out;
  for (const Token& t : tokens) {
    if (invisible(t)) continue;
    if (!out.empty()) out += ' ';
    write_token(out, t);
  }
  return out;
}

}  // namespace feldane::syntax
