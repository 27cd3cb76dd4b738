// Token constructors and group building.
#include "syntax/token.hpp"

#include <iterator>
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

void TokenStream::append(TokenStream&& other) {
  if (tokens.empty()) {
    tokens = std::move(other.tokens);
  } else {
    tokens.insert(tokens.end(), std::make_move_iterator(other.tokens.begin()),
                  std::make_move_iterator(other.tokens.end()));
  }
  other.tokens.clear();
}

namespace {

Token delimiter_token(TokenKind kind, Delimiter d, SpanHandle span, std::uint32_t extent) {
  Token t;
  t.kind = kind;
  t.delimiter = d;
  t.span = span;
  t.extent = extent;
  return t;
}

}  // namespace

void TokenStream::push_group(Delimiter d, SpanHandle span, SpanHandle close_span, TokenView inner) {
  const auto extent = static_cast<std::uint32_t>(inner.size() + 1);
  tokens.reserve(tokens.size() + inner.size() + 2);
  tokens.push_back(delimiter_token(TokenKind::Open, d, span, extent));
  append(inner);
  tokens.push_back(delimiter_token(TokenKind::Close, d, close_span, extent));
}

void TokenStream::push_group(Delimiter d, SpanHandle span, SpanHandle close_span, TokenStream&& inner) {
  const auto extent = static_cast<std::uint32_t>(inner.size() + 1);
  std::vector<Token>& body = inner.tokens;
  if (body.capacity() >= tokens.size() + body.size() + 2) {
    // The group's contents are usually the larger part, in a buffer with
    // room to spare: put what comes before them there too, rather than
    // moving everything into a second buffer as large.
    tokens.push_back(delimiter_token(TokenKind::Open, d, span, extent));
    body.insert(body.begin(), std::make_move_iterator(tokens.begin()), std::make_move_iterator(tokens.end()));
    body.push_back(delimiter_token(TokenKind::Close, d, close_span, extent));
    tokens = std::move(body);
    body.clear();
    return;
  }
  tokens.reserve(tokens.size() + inner.size() + 2);
  tokens.push_back(delimiter_token(TokenKind::Open, d, span, extent));
  tokens.insert(tokens.end(), std::make_move_iterator(inner.tokens.begin()),
                std::make_move_iterator(inner.tokens.end()));
  inner.tokens.clear();
  tokens.push_back(delimiter_token(TokenKind::Close, d, close_span, extent));
}

}  // namespace feldane::syntax
