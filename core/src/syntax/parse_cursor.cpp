// The cursor: stepping over token trees, look-ahead and error positions.
#include <string>

#include "syntax/parse.hpp"

namespace feldane::syntax {

namespace {

/// Index just past the tree at `i`, never past the end of `v` even when an
/// extent is out of range.
std::size_t safe_next(TokenView v, std::size_t i) {
  const std::size_t n = next_tree(v, i);
  return n > v.size() || n <= i ? v.size() : n;
}

}  // namespace

const Token* Cursor::peek(std::size_t n) const {
  std::size_t i = pos_;
  while (n > 0 && i < toks_.size()) {
    i = safe_next(toks_, i);
    --n;
  }
  return i < toks_.size() ? &toks_[i] : nullptr;
}

bool Cursor::peek_punct(char c) const {
  const Token* t = peek();
  return t && t->is_punct(c);
}

bool Cursor::peek_op(std::string_view op) const {
  if (op.empty() || pos_ + op.size() > toks_.size()) return false;
  for (std::size_t k = 0; k < op.size(); ++k) {
    const Token& t = toks_[pos_ + k];
    if (!t.is_punct(op[k])) return false;
    if (k + 1 < op.size() && t.spacing != Spacing::Joint) return false;
  }
  return true;
}

bool Cursor::peek_ident(std::string_view word) const {
  const Token* t = peek();
  return t && t->is_ident(word);
}

bool Cursor::eat_op(std::string_view op) {
  if (!peek_op(op)) return false;
  pos_ += op.size();
  return true;
}

bool Cursor::eat_ident(std::string_view word) {
  if (!peek_ident(word)) return false;
  advance();
  return true;
}

Cursor Cursor::group_cursor() const {
  Cursor inner(TokenView{}, end_span_);
  if (pos_ < toks_.size() && toks_[pos_].is_open()) {
    const Token& open = toks_[pos_];
    const std::size_t close = pos_ + open.extent;
    if (open.extent >= 1 && close < toks_.size()) {
      inner = Cursor(group_contents(toks_, pos_), toks_[close].span);
    }
  }
  inner.depth_ = depth_;
  return inner;
}

SpanHandle Cursor::group_close_span() const {
  if (pos_ < toks_.size() && toks_[pos_].is_open()) {
    const std::size_t close = pos_ + toks_[pos_].extent;
    if (close < toks_.size()) return toks_[close].span;
  }
  return end_span_;
}

Span Cursor::next_span() const {
  if (eof()) return Span::of(end_span_);
  return Span::of(toks_[pos_].span);
}

ParseError Cursor::expected(std::string_view what) const {
  std::string msg = eof() ? "unexpected end of input, expected " : "expected ";
  msg += what;
  return ParseError(next_span(), std::move(msg));
}

ParseError Cursor::error(std::string message) const { return ParseError(next_span(), std::move(message)); }

ParseResult<Unit> check_balanced(TokenView tokens) {
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.is_open()) {
      const std::size_t close = i + t.extent;
      if (t.extent == 0 || close >= tokens.size() || !tokens[close].is_close() ||
          tokens[close].delimiter != t.delimiter || tokens[close].extent != t.extent) {
        return ParseError(Span::of(t.span), "unbalanced delimiter");
      }
      if (!open.empty() && close >= open.back() + tokens[open.back()].extent) {
        return ParseError(Span::of(t.span), "unbalanced delimiter");
      }
      open.push_back(i);
    } else if (t.is_close()) {
      if (open.empty() || open.back() + tokens[open.back()].extent != i) {
        return ParseError(Span::of(t.span), "unexpected closing delimiter");
      }
      open.pop_back();
    }
  }
  return Unit{};
}

}  // namespace feldane::syntax
