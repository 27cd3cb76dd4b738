// The token model: identifiers, punctuation, literals and delimited groups,
// held in one flat buffer. A group is an `Open` token and a matching `Close`
// token with the group's contents between them; both record the distance to
// the other, so any slice that holds whole groups stays valid wherever it is
// copied or appended.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/always_inline.hpp"
#include "base/vec.hpp"

namespace feldane::syntax {

/// A small integer naming a source position. The engine never looks inside a
/// handle: whoever fed it the tokens keeps the table (the bridge keeps the
/// compiler's real spans, the expand tool keeps file positions). Handle 0 is
/// the call site, the span of the derive invocation.
using SpanHandle = std::uint32_t;
inline constexpr SpanHandle kCallSite = 0;

/// A handle with this bit set is reported where `location_of(handle)` is,
/// but resolves names like the call site.
inline constexpr SpanHandle kResolvedAtCallSite = 0x8000'0000u;
/// A handle with this bit set is reported where `location_of(handle)` is,
/// but resolves names with mixed-site hygiene: the locals and labels it
/// binds or names belong to the generated code alone, so that no name of
/// the user's (a field, a local of a macro's fragment) meets them, while
/// every other name resolves like the call site. Generated code gives it to
/// every binding it makes and to every use of one.
inline constexpr SpanHandle kMixedSite = 0x4000'0000u;
/// The hygiene bits: a handle proper stays below `kMixedSite`.
inline constexpr SpanHandle kHygieneBits = kResolvedAtCallSite | kMixedSite;
FELDANE_ALWAYS_INLINE constexpr SpanHandle location_of(SpanHandle h) { return h & ~kHygieneBits; }
constexpr SpanHandle resolved_at_call_site(SpanHandle h) { return location_of(h) | kResolvedAtCallSite; }
/// `h`'s location with mixed-site hygiene, whatever hygiene `h` carried.
FELDANE_ALWAYS_INLINE constexpr SpanHandle mixed_site(SpanHandle h) { return location_of(h) | kMixedSite; }

/// A source range, from the span of a node's first token to the span of its
/// last, so that an error can underline a whole node. A single token has
/// `lo == hi`.
struct Span {
  SpanHandle lo = kCallSite;
  SpanHandle hi = kCallSite;

  static constexpr Span call_site() { return {}; }
  static constexpr Span of(SpanHandle h) { return {h, h}; }
  constexpr bool is_call_site() const { return lo == kCallSite && hi == kCallSite; }
  friend constexpr bool operator==(const Span&, const Span&) = default;
};

enum class TokenKind : std::uint8_t { Ident, Punct, Literal, Open, Close };

/// `None` is the invisible group the compiler puts around a macro fragment.
enum class Delimiter : std::uint8_t { Parenthesis, Brace, Bracket, None };

/// Whether a punctuation character is followed directly by another one
/// (`Joint`, as the `:` in `::` or the `'` of a lifetime) or not.
enum class Spacing : std::uint8_t { Alone, Joint };

/// The text of an identifier or literal token: a view of bytes that the
/// stream holding the token keeps (see `TokenStream`), or of bytes that
/// outlive that stream. Compares, converts and slices like a
/// `std::string_view`.
class TokenText {
 public:
  /// The longest text a token holds.
  static constexpr std::size_t kMaxSize = (std::size_t{1} << 30) - 1;

  constexpr TokenText() = default;
  FELDANE_ALWAYS_INLINE constexpr TokenText(std::string_view s)
      : data_(s.data()), size_(static_cast<std::uint32_t>(s.size())) {}
  FELDANE_ALWAYS_INLINE constexpr TokenText& operator=(std::string_view s) { return *this = TokenText(s); }
  template <class S>
  requires std::same_as<S, std::string> TokenText& operator=(S&&) = delete;  // would view a temporary

  /// A text in static storage (or in a stream that outlives every stream
  /// the token is copied to): streams copy the token without its bytes.
  FELDANE_ALWAYS_INLINE static constexpr TokenText fixed(std::string_view s) { return TokenText(s, kFixed); }
  /// A text of the input of the call being run (`TokenStream::borrowing`):
  /// fixed until what the call returns takes its own copy.
  static constexpr TokenText borrowed(std::string_view s) { return TokenText(s, kFixed | kBorrowed); }
  FELDANE_ALWAYS_INLINE constexpr bool is_fixed() const { return (size_ & kFixed) != 0; }
  FELDANE_ALWAYS_INLINE constexpr bool is_borrowed() const { return (size_ & kBorrowed) != 0; }

  FELDANE_ALWAYS_INLINE constexpr std::string_view view() const { return {data_, size()}; }
  FELDANE_ALWAYS_INLINE constexpr operator std::string_view() const { return view(); }
  FELDANE_ALWAYS_INLINE constexpr const char* data() const { return data_; }
  FELDANE_ALWAYS_INLINE constexpr std::size_t size() const { return size_ & kSizeBits; }
  FELDANE_ALWAYS_INLINE constexpr bool empty() const { return size() == 0; }
  constexpr char operator[](std::size_t i) const { return data_[i]; }
  constexpr char front() const { return data_[0]; }
  constexpr char back() const { return data_[size() - 1]; }
  constexpr const char* begin() const { return data_; }
  constexpr const char* end() const { return data_ + size(); }
  constexpr std::string_view substr(std::size_t pos, std::size_t n = std::string_view::npos) const {
    return view().substr(pos, n);
  }
  constexpr bool starts_with(std::string_view p) const { return view().starts_with(p); }
  constexpr bool starts_with(char c) const { return view().starts_with(c); }
  constexpr bool ends_with(std::string_view p) const { return view().ends_with(p); }
  constexpr bool ends_with(char c) const { return view().ends_with(c); }
  constexpr std::size_t find(std::string_view p, std::size_t pos = 0) const { return view().find(p, pos); }
  constexpr std::size_t find(char c, std::size_t pos = 0) const { return view().find(c, pos); }

  friend constexpr bool operator==(const TokenText& a, const TokenText& b) { return a.view() == b.view(); }
  friend constexpr bool operator==(const TokenText& a, std::string_view b) {
    return a.size() == b.size() && a.view() == b;
  }

 private:
  // Where the bytes are, in the top bits of the size (lexer and wire
  // decoder refuse longer texts).
  static constexpr std::uint32_t kFixed = 1u << 31;
  static constexpr std::uint32_t kBorrowed = 1u << 30;
  static constexpr std::uint32_t kSizeBits = kBorrowed - 1;
  FELDANE_ALWAYS_INLINE constexpr TokenText(std::string_view s, std::uint32_t where)
      : data_(s.data()), size_(static_cast<std::uint32_t>(s.size()) | where) {}

  const char* data_ = nullptr;
  std::uint32_t size_ = 0;
};

/// One token, 24 bytes, trivially copyable: its text is a view (the span
/// lies in the text's tail padding).
struct Token {
  /// Ident: the identifier as written, `r#` included for a raw identifier.
  /// Literal: the literal's source text (quotes, prefixes and suffix
  /// included). Empty for the other kinds.
  [[no_unique_address]] TokenText text;
  /// Open: the span of the whole group. Close: the span of the closing
  /// delimiter (where "unexpected end of input" inside the group points).
  /// Every other token: its own span.
  SpanHandle span = kCallSite;
  /// Open: index of the matching Close minus own index. Close: own index minus
  /// index of the matching Open. Zero for every other kind.
  std::uint32_t extent = 0;
  TokenKind kind = TokenKind::Punct;
  Delimiter delimiter = Delimiter::None;  // Open and Close
  Spacing spacing = Spacing::Alone;       // Punct
  char punct = 0;                         // Punct: the character

  FELDANE_ALWAYS_INLINE bool is_ident() const { return kind == TokenKind::Ident; }
  FELDANE_ALWAYS_INLINE bool is_ident(std::string_view t) const {
    return kind == TokenKind::Ident && text.size() == t.size() && text == t;
  }
  FELDANE_ALWAYS_INLINE bool is_punct(char c) const { return kind == TokenKind::Punct && punct == c; }
  bool is_literal() const { return kind == TokenKind::Literal; }
  FELDANE_ALWAYS_INLINE bool is_open() const { return kind == TokenKind::Open; }
  bool is_open(Delimiter d) const { return kind == TokenKind::Open && delimiter == d; }
  FELDANE_ALWAYS_INLINE bool is_close() const { return kind == TokenKind::Close; }
  /// The Open or Close of an invisible group (a macro's fragment).
  FELDANE_ALWAYS_INLINE bool is_invisible_delimiter() const {
    return (is_open() || is_close()) && delimiter == Delimiter::None;
  }

  /// A token viewing `text`: the stream it is pushed into keeps a copy, so
  /// `text` needs to live only until then. A temporary string would not:
  /// push it with `TokenStream::push_ident` / `push_literal` instead.
  static Token ident(std::string_view text, SpanHandle span);
  template <class S>
  requires std::same_as<S, std::string>
  static Token ident(S&&, SpanHandle) = delete;
  static Token punct_char(char c, Spacing spacing, SpanHandle span);
  static Token literal(std::string_view text, SpanHandle span);
  template <class S>
  requires std::same_as<S, std::string>
  static Token literal(S&&, SpanHandle) = delete;
};

static_assert(std::is_trivially_copyable_v<Token> && std::is_trivially_destructible_v<Token>);
#if !defined(_MSC_VER)
static_assert(sizeof(Token) == 24, "the span lies in the padding of the text");
#endif

/// A read-only view of consecutive tokens; a well-formed view holds whole
/// groups only.
using TokenView = std::span<const Token>;

/// The bytes of the token texts of one stream, in chunks that never move:
/// handing the chunks to another store keeps every text where it is. One
/// pointer wide (the newest chunk's header says how much of it is used), as
/// every syntax node that keeps its tokens holds one.
class TextStore {
 public:
  TextStore() = default;
  TextStore(TextStore&& other) noexcept;
  TextStore& operator=(TextStore&& other) noexcept;
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;
  ~TextStore();

  /// A copy of `text` that lives as long as this store (or the one its
  /// chunks are handed to).
  std::string_view keep(std::string_view text);
  /// Room for `bytes` more bytes of text without another allocation.
  void reserve(std::size_t bytes);
  /// Takes over `other`'s chunks, leaving it empty.
  void take(TextStore&& other);

 private:
  struct Chunk;
  Chunk* chunks_ = nullptr;  // newest first
};

/// An owned, balanced sequence of tokens. The texts of its tokens are in
/// `texts` (or static): tokens that come in by copy have their texts copied
/// too, tokens that come in by move bring their store along.
struct TokenStream {
  Vec<Token> tokens;
  TextStore texts;

  // Defined once, in token.cpp: nodes and builders move and destroy
  // streams everywhere, and a call each is less code than the Vec's
  // and the store's members at every place.
  TokenStream() = default;
  TokenStream(TokenStream&&) noexcept;
  TokenStream& operator=(TokenStream&&) noexcept;
  TokenStream(const TokenStream& other);
  TokenStream& operator=(const TokenStream& other);
  ~TokenStream();

  bool empty() const { return tokens.empty(); }
  std::size_t size() const { return tokens.size(); }
  TokenView view() const { return TokenView(tokens); }
  operator TokenView() const { return view(); }

  void append(TokenView other);
  /// Appends `other`'s tokens, moved rather than copied.
  void append(TokenStream&& other);
  void push(Token t) {
    if (!t.text.is_fixed() && !t.text.empty()) t.text = texts.keep(t.text);
    tokens.push_back(std::move(t));
  }
  void push_ident(std::string_view text, SpanHandle span) { push(Token::ident(text, span)); }
  void push_literal(std::string_view text, SpanHandle span) { push(Token::literal(text, span)); }

  /// Appends `inner` wrapped in a group with the given delimiter. `span` is
  /// the group's span; `close_span` the closing delimiter's.
  void push_group(Delimiter d, SpanHandle span, SpanHandle close_span, TokenView inner);
  /// The same, with `inner`'s tokens moved rather than copied.
  void push_group(Delimiter d, SpanHandle span, SpanHandle close_span, TokenStream&& inner);

  /// A copy of `v` whose tokens view the texts of `v`'s stream rather than
  /// copy them, and so does every copy made of them: for the input of a
  /// call, which outlives everything the call builds from it. What the call
  /// returns takes its own copy of those texts with `own_borrowed_texts`.
  static TokenStream borrowing(TokenView v);
  /// Copies the texts that tokens of this stream borrow into its own store.
  void own_borrowed_texts();

  static TokenStream from(TokenView v) {
    TokenStream s;
    s.append(v);
    return s;
  }
};

/// Index just past the token tree that starts at `i` (a group counts as one
/// tree, from its Open to its Close).
inline std::size_t next_tree(TokenView v, std::size_t i) {
  return v[i].kind == TokenKind::Open ? i + v[i].extent + 1 : i + 1;
}

/// The contents of the group whose Open token is at `i`.
inline TokenView group_contents(TokenView v, std::size_t i) { return v.subspan(i + 1, v[i].extent - 1); }

}  // namespace feldane::syntax
