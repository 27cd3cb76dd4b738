// Token constructors and group building.
#include "syntax/token.hpp"

#include <utility>

namespace feldane::syntax {

Token Token::ident(std::string text, SpanHandle span) {
  Token t;
  t.kind = TokenKind::Ident;
  t.span = span;
  t.text = std::move(text);
  return t;
}

Token Token::punct_char(char c, Spacing spacing, SpanHandle span) {
  Token t;
  t.kind = TokenKind::Punct;
  t.punct = c;
  t.spacing = spacing;
  t.span = span;
  return t;
}

Token Token::literal(std::string text, SpanHandle span) {
  Token t;
  t.kind = TokenKind::Literal;
  t.span = span;
  t.text = std::move(text);
  return t;
}

void TokenStream::push_group(Delimiter d, SpanHandle span, SpanHandle close_span, TokenView inner) {
  const auto extent = static_cast<std::uint32_t>(inner.size() + 1);
  Token open;
  open.kind = TokenKind::Open;
  open.delimiter = d;
  open.span = span;
  open.extent = extent;
  tokens.push_back(std::move(open));
  append(inner);
  Token close;
  close.kind = TokenKind::Close;
  close.delimiter = d;
  close.span = close_span;
  close.extent = extent;
  tokens.push_back(std::move(close));
}

}  // namespace feldane::syntax
