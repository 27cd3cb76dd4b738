// The cursor: stepping over token trees, look-ahead and error positions.
#include <string>

#include "syntax/parse.hpp"

namespace feldane::syntax {

namespace {

// The cursor's steps run for every token looked at: they index the raw
// tokens rather than call the view's accessors.

/// Index just past the tree at `i`, never past the end of `v` even when an
/// extent is out of range.
std::size_t safe_next(TokenView v, std::size_t i) {
  const Token& t = v.data()[i];
  // An Open's extent is the distance to its Close: an Open at 2 with extent 3 closes at 5, so the
  // next tree starts at 6. The caller must make sure that `i` is in range.
  const std::size_t n = t.kind == TokenKind::Open ? i + t.extent + 1 : i + 1;
  const std::size_t size = v.size();
  // `n <= i` catches a sum that wrapped around. Going to the end in both cases keeps the callers'
  // loops finite.
  return n > size || n <= i ? size : n;
}

}  // namespace

std::size_t Cursor::visible(std::size_t i) const {
  const Token* const toks = toks_.data();
  const std::size_t size = toks_.size();
  while (i < size && toks[i].is_invisible_delimiter()) ++i;
  return i;
}

// An invisible Open is left in place, so that `at_invisible_group` can still see it. The
// constructor and each step call this, and `advance_to` copies a position that is already settled.
void Cursor::settle() {
  const Token* const toks = toks_.data();
  const std::size_t size = toks_.size();
  while (pos_ < size && toks[pos_].is_close() && toks[pos_].delimiter == Delimiter::None) ++pos_;
}

// The pointer goes into the token view, not into the cursor, so it stays usable after the cursor
// advances. The parse functions rely on this.
const Token* Cursor::peek(std::size_t n) const {
  const std::size_t size = toks_.size();
  std::size_t i = visible(pos_);
  while (n > 0 && i < size) {
    // An ordinary group is jumped as a whole, but an invisible one is entered, because `visible`
    // skips just its Open.
    i = visible(safe_next(toks_, i));
    --n;
  }
  return i < size ? toks_.data() + i : nullptr;
}

void Cursor::advance() {
  const std::size_t size = toks_.size();
  const std::size_t i = visible(pos_);
  // At the end this stays at `size`, so extra steps do no harm.
  pos_ = i < size ? safe_next(toks_, i) : size;
  settle();
}

bool Cursor::peek_punct(char c) const {
  const Token* t = peek();
  return t && t->is_punct(c);
}

bool Cursor::peek_op(std::string_view op) const {
  const char* const chars = op.data();
  const std::size_t length = op.size();
  if (length == 0) return false;
  const Token* const toks = toks_.data();
  const std::size_t size = toks_.size();
  std::size_t i = visible(pos_);
  for (std::size_t k = 0; k < length; ++k) {
    if (i >= size) return false;
    const Token& t = toks[i];
    if (!t.is_punct(chars[k])) return false;
    // The spacing of the last character is not looked at, so ".." also matches the start of `..=`.
    // Callers must therefore try longer operators first.
    if (k + 1 < length && t.spacing != Spacing::Joint) return false;
    i = visible(i + 1);
  }
  return true;
}

bool Cursor::peek_ident(std::string_view word) const {
  const Token* t = peek();
  return t && t->is_ident(word);
}

bool Cursor::eat_op(std::string_view op) {
  if (!peek_op(op)) return false;
  // Each character is a token of its own, so one step per character is right.
  for (std::size_t k = 0; k < op.size(); ++k) advance();
  return true;
}

bool Cursor::eat_ident(std::string_view word) {
  if (!peek_ident(word)) return false;
  advance();
  return true;
}

Cursor Cursor::contents_at(std::size_t i) const {
  // This empty cursor is the result when `i` is no Open token or its extent leads out of the view.
  Cursor inner(TokenView{}, end_span_);
  if (i < toks_.size() && toks_[i].is_open()) {
    const Token& open = toks_[i];
    const std::size_t close = i + open.extent;
    if (open.extent >= 1 && close < toks_.size()) {
      // The closing delimiter becomes the end span, so an error about something missing inside the
      // group points there.
      inner = Cursor(group_contents(toks_, i), toks_[close].span);
    }
  }
  // The new cursor starts at depth 0, so the depth has to be copied after the assignment above.
  inner.depth_ = depth_;
  return inner;
}

SpanHandle Cursor::close_span_at(std::size_t i) const {
  if (i < toks_.size() && toks_[i].is_open()) {
    const std::size_t close = i + toks_[i].extent;
    if (close < toks_.size()) return toks_[close].span;
  }
  return end_span_;
}

Cursor Cursor::group_cursor() const { return contents_at(visible(pos_)); }

SpanHandle Cursor::group_close_span() const { return close_span_at(visible(pos_)); }

// Looks at the raw position, since `visible` would already have skipped the delimiter in question.
bool Cursor::at_invisible_group() const { return pos_ < toks_.size() && toks_[pos_].is_open(Delimiter::None); }

// Passing the size as index makes `contents_at` return its empty cursor.
Cursor Cursor::invisible_group_cursor() const { return contents_at(at_invisible_group() ? pos_ : toks_.size()); }

void Cursor::skip_invisible_group() {
  if (!at_invisible_group()) return;
  // `advance` would enter the group and step over its first tree only.
  pos_ = safe_next(toks_, pos_);
  settle();
}

Span Cursor::next_span() const {
  const std::size_t i = visible(pos_);
  if (i >= toks_.size()) return Span::of(end_span_);
  return Span::of(toks_[i].span);
}

ParseError Cursor::expected(std::string_view what) const {
  std::string msg = eof() ? "unexpected end of input, expected " : "expected ";
  msg += what;
  return ParseError(next_span(), std::move(msg));
}

ParseError Cursor::error(std::string_view message) const { return ParseError(next_span(), std::string(message)); }

ParseResult<Unit> check_balanced(TokenView tokens) {
  // Indices of the groups still open, innermost last.
  Vec<std::size_t> open;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.is_open()) {
      const std::size_t close = i + t.extent;
      if (t.extent == 0 || close >= tokens.size() || !tokens[close].is_close() ||
          tokens[close].delimiter != t.delimiter || tokens[close].extent != t.extent) {
        return ParseError(Span::of(t.span), "unbalanced delimiter");
      }
      // An inner group must close before the enclosing one: if the outer Open is at 0 with extent
      // 4, an inner Close at index 4 or later is rejected.
      if (!open.empty() && close >= open.back() + tokens[open.back()].extent) {
        return ParseError(Span::of(t.span), "unbalanced delimiter");
      }
      open.push_back(i);
    } else if (t.is_close()) {
      // A Close is valid only at the index that the innermost open group points to.
      if (open.empty() || open.back() + tokens[open.back()].extent != i) {
        return ParseError(Span::of(t.span), "unexpected closing delimiter");
      }
      open.pop_back();
    }
  }
  // The stack is empty here: every pushed Open was checked to have its Close further on in
  // `tokens`, and reaching that Close either popped it or returned an error.
  return Unit{};
}

}  // namespace feldane::syntax
