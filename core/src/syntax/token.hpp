// The token model: identifiers, punctuation, literals and delimited groups,
// held in one flat buffer. A group is an `Open` token and a matching `Close`
// token with the group's contents between them; both record the distance to
// the other, so any slice that holds whole groups stays valid wherever it is
// copied or appended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace feldane::syntax {

/// A small integer naming a source position. The engine never looks inside a
/// handle: whoever fed it the tokens keeps the table (the bridge keeps the
/// compiler's real spans, the expand tool keeps file positions). Handle 0 is
/// the call site, the span of the derive invocation.
using SpanHandle = std::uint32_t;
inline constexpr SpanHandle kCallSite = 0;

/// A handle with this bit set is reported where `location_of(handle)` is,
/// but resolves names like the call site. Generated code gives it to the
/// identifiers of its own locals that stand among the user's tokens: they
/// must find their declaration even when the user's tokens come from a
/// macro's fragment, whose hygiene differs from the derive's.
inline constexpr SpanHandle kResolvedAtCallSite = 0x8000'0000u;
constexpr SpanHandle resolved_at_call_site(SpanHandle h) { return h | kResolvedAtCallSite; }
constexpr SpanHandle location_of(SpanHandle h) { return h & ~kResolvedAtCallSite; }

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

struct Token {
  TokenKind kind = TokenKind::Punct;
  Delimiter delimiter = Delimiter::None;  // Open and Close
  Spacing spacing = Spacing::Alone;       // Punct
  char punct = 0;                         // Punct: the character
  /// Open: the span of the whole group. Close: the span of the closing
  /// delimiter (where "unexpected end of input" inside the group points).
  /// Every other token: its own span.
  SpanHandle span = kCallSite;
  /// Open: index of the matching Close minus own index. Close: own index minus
  /// index of the matching Open. Zero for every other kind.
  std::uint32_t extent = 0;
  /// Ident: the identifier as written, `r#` included for a raw identifier.
  /// Literal: the literal's source text (quotes, prefixes and suffix
  /// included). Empty for the other kinds.
  std::string text;

  bool is_ident() const { return kind == TokenKind::Ident; }
  bool is_ident(std::string_view t) const { return kind == TokenKind::Ident && text == t; }
  bool is_punct(char c) const { return kind == TokenKind::Punct && punct == c; }
  bool is_literal() const { return kind == TokenKind::Literal; }
  bool is_open() const { return kind == TokenKind::Open; }
  bool is_open(Delimiter d) const { return kind == TokenKind::Open && delimiter == d; }
  bool is_close() const { return kind == TokenKind::Close; }

  static Token ident(std::string text, SpanHandle span);
  static Token punct_char(char c, Spacing spacing, SpanHandle span);
  static Token literal(std::string text, SpanHandle span);
};

/// A read-only view of consecutive tokens; a well-formed view holds whole
/// groups only.
using TokenView = std::span<const Token>;

/// An owned, balanced sequence of tokens.
struct TokenStream {
  std::vector<Token> tokens;

  bool empty() const { return tokens.empty(); }
  std::size_t size() const { return tokens.size(); }
  TokenView view() const { return TokenView(tokens); }
  operator TokenView() const { return view(); }

  void append(TokenView other) { tokens.insert(tokens.end(), other.begin(), other.end()); }
  /// Appends `other`'s tokens, moved rather than copied.
  void append(TokenStream&& other);
  void push(Token t) { tokens.push_back(std::move(t)); }

  /// Appends `inner` wrapped in a group with the given delimiter. `span` is
  /// the group's span; `close_span` the closing delimiter's.
  void push_group(Delimiter d, SpanHandle span, SpanHandle close_span, TokenView inner);
  /// The same, with `inner`'s tokens moved rather than copied.
  void push_group(Delimiter d, SpanHandle span, SpanHandle close_span, TokenStream&& inner);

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
