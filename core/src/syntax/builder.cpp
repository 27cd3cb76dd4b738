// The token builder: fixed texts lexed at a chosen span, balanced at the end.
#include "syntax/builder.hpp"

#include <iterator>
#include <string>
#include <utility>

#include "base/stop.hpp"
#include "syntax/lexer.hpp"
#include "syntax/literal.hpp"

namespace feldane::syntax {

TokenBuilder& TokenBuilder::text(std::string_view fixed_text) {
  auto lexed = lex_fragment(fixed_text, span_);
  if (!lexed) {
    stop("internal error: the fixed text `" + std::string(fixed_text) + "` does not lex: " + lexed.error().message());
  }
  for (auto& t : lexed.value()) toks_.push_back(std::move(t));
  return *this;
}

TokenBuilder& TokenBuilder::ident(std::string_view name, SpanHandle span) {
  toks_.push_back(Token::ident(std::string(name), span));
  return *this;
}

TokenBuilder& TokenBuilder::str(std::string_view value, SpanHandle span) {
  toks_.push_back(Token::literal(quote_string(value), span));
  return *this;
}

TokenBuilder& TokenBuilder::integer(std::uint64_t value, SpanHandle span) {
  toks_.push_back(Token::literal(std::to_string(value), span));
  return *this;
}

TokenBuilder& TokenBuilder::tokens(TokenView v) {
  toks_.insert(toks_.end(), v.begin(), v.end());
  return *this;
}

TokenBuilder& TokenBuilder::tokens(TokenStream&& s) {
  if (toks_.empty()) {
    toks_ = std::move(s.tokens);
  } else {
    toks_.insert(toks_.end(), std::make_move_iterator(s.tokens.begin()), std::make_move_iterator(s.tokens.end()));
  }
  s.tokens.clear();
  return *this;
}

TokenStream TokenBuilder::finish() && {
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < toks_.size(); ++i) {
    Token& t = toks_[i];
    if (t.kind == TokenKind::Open) {
      open.push_back(i);
    } else if (t.kind == TokenKind::Close) {
      if (open.empty()) stop("internal error: generated tokens close a delimiter that was never opened");
      Token& o = toks_[open.back()];
      if (o.delimiter != t.delimiter) stop("internal error: generated tokens close a delimiter with another one");
      const auto extent = static_cast<std::uint32_t>(i - open.back());
      o.extent = extent;
      t.extent = extent;
      open.pop_back();
    }
  }
  if (!open.empty()) stop("internal error: generated tokens leave a delimiter open");
  TokenStream s;
  s.tokens = std::move(toks_);
  return s;
}

}  // namespace feldane::syntax
