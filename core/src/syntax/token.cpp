// Token constructors, the text store, and group building.
#include "syntax/token.hpp"

#include <cstring>
#include <new>
#include <utility>

namespace feldane::syntax {

Token Token::ident(std::string_view text, SpanHandle span) {
  Token t;
  t.kind = TokenKind::Ident;
  t.span = span;
  t.text = text;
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

Token Token::literal(std::string_view text, SpanHandle span) {
  Token t;
  t.kind = TokenKind::Literal;
  t.span = span;
  t.text = text;
  return t;
}

// A chunk is this header followed by its bytes, in one allocation; texts
// are kept in its first `used` bytes.
struct TextStore::Chunk {
  Chunk* next;
  std::size_t size;
  std::size_t used;
  char* bytes() { return reinterpret_cast<char*>(this + 1); }
  std::size_t left() const { return size - used; }
};

namespace {

constexpr std::size_t kSmallestChunk = 32;
constexpr std::size_t kLargestChunk = 64 * 1024;

}  // namespace

TextStore::TextStore(TextStore&& other) noexcept : chunks_(std::exchange(other.chunks_, nullptr)) {}

TextStore& TextStore::operator=(TextStore&& other) noexcept {
  if (this != &other) {
    TextStore old(std::move(*this));
    chunks_ = std::exchange(other.chunks_, nullptr);
  }
  return *this;
}

TextStore::~TextStore() {
  while (chunks_ != nullptr) {
    Chunk* next = chunks_->next;
    ::operator delete(chunks_);
    chunks_ = next;
  }
}

void TextStore::reserve(std::size_t bytes) {
  if (bytes <= (chunks_ == nullptr ? 0 : chunks_->left())) return;
  // Small streams (a node's own tokens) get a chunk of just their size;
  // streams that keep growing get chunks twice as large each time.
  const std::size_t doubled = chunks_ == nullptr ? 0 : chunks_->size * 2;
  std::size_t size = doubled < kLargestChunk ? doubled : kLargestChunk;
  if (size < bytes) size = bytes;
  if (size < kSmallestChunk) size = kSmallestChunk;
  auto* chunk = static_cast<Chunk*>(::operator new(sizeof(Chunk) + size));
  chunk->size = size;
  chunk->used = 0;
  chunk->next = chunks_;
  chunks_ = chunk;
}

std::string_view TextStore::keep(std::string_view text) {
  if (text.empty()) return {};
  reserve(text.size());
  char* at = chunks_->bytes() + chunks_->used;
  std::memcpy(at, text.data(), text.size());
  chunks_->used += text.size();
  return {at, text.size()};
}

void TextStore::take(TextStore&& other) {
  if (other.chunks_ == nullptr) return;
  if (chunks_ == nullptr) {
    *this = std::move(other);
    return;
  }
  // Splice other's chunks in behind the newest one, which keeps its free
  // room for the next text.
  Chunk* last = other.chunks_;
  while (last->next != nullptr) last = last->next;
  last->next = chunks_->next;
  chunks_->next = other.chunks_;
  other.chunks_ = nullptr;
}

TokenStream::TokenStream(TokenStream&&) noexcept = default;
TokenStream& TokenStream::operator=(TokenStream&&) noexcept = default;
TokenStream::~TokenStream() = default;

TokenStream::TokenStream(const TokenStream& other) { append(other.view()); }

TokenStream& TokenStream::operator=(const TokenStream& other) {
  if (this != &other) {
    TokenStream copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void TokenStream::append(TokenView other) {
  if (!tokens.empty() && other.data() >= tokens.data() && other.data() < tokens.data() + tokens.size()) {
    // A slice of this very stream: copy it out before the buffer grows.
    const Vec<Token> copy(other.begin(), other.end());
    append(TokenView(copy));
    return;
  }
  // Copied whole, then each text that is not fixed moves into this store.
  const std::size_t start = tokens.size();
  tokens.reserve(start + other.size());
  tokens.insert(tokens.end(), other.begin(), other.end());
  Token* const begin = tokens.data() + start;
  Token* const end = tokens.data() + tokens.size();
  std::size_t text_bytes = 0;
  for (const Token* t = begin; t != end; ++t) {
    if (!t->text.is_fixed()) text_bytes += t->text.size();
  }
  texts.reserve(text_bytes);
  for (Token* t = begin; t != end; ++t) {
    if (!t->text.is_fixed() && !t->text.empty()) t->text = texts.keep(t->text);
  }
}

void TokenStream::append(TokenStream&& other) {
  // An empty stream takes the other's buffer, unless it has reserved more.
  if (tokens.empty() && tokens.capacity() <= other.tokens.capacity()) {
    tokens = std::move(other.tokens);
  } else {
    tokens.insert(tokens.end(), other.tokens.begin(), other.tokens.end());
  }
  other.tokens.clear();
  texts.take(std::move(other.texts));
}

TokenStream TokenStream::borrowing(TokenView v) {
  TokenStream s;
  s.tokens.assign(v.begin(), v.end());
  for (Token *t = s.tokens.data(), *end = t + s.tokens.size(); t != end; ++t) {
    if (!t->text.is_fixed() && !t->text.empty()) t->text = TokenText::borrowed(t->text);
  }
  return s;
}

void TokenStream::own_borrowed_texts() {
  for (Token *t = tokens.data(), *end = t + tokens.size(); t != end; ++t) {
    if (t->text.is_borrowed()) t->text = texts.keep(t->text);
  }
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
  texts.take(std::move(inner.texts));
  Vec<Token>& body = inner.tokens;
  if (body.capacity() >= tokens.size() + body.size() + 2) {
    // The group's contents are usually the larger part, in a buffer with
    // room to spare: put what comes before them there too, rather than
    // moving everything into a second buffer as large.
    tokens.push_back(delimiter_token(TokenKind::Open, d, span, extent));
    body.insert(body.begin(), tokens.begin(), tokens.end());
    body.push_back(delimiter_token(TokenKind::Close, d, close_span, extent));
    tokens = std::move(body);
    body.clear();
    return;
  }
  tokens.reserve(tokens.size() + inner.size() + 2);
  tokens.push_back(delimiter_token(TokenKind::Open, d, span, extent));
  tokens.insert(tokens.end(), inner.tokens.begin(), inner.tokens.end());
  inner.tokens.clear();
  tokens.push_back(delimiter_token(TokenKind::Close, d, close_span, extent));
}

}  // namespace feldane::syntax
