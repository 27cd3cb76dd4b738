// The Rust lexer. One pass over the text, no recursion: open groups are kept
// on an explicit stack, so nesting depth costs memory only.
#include "syntax/lexer.hpp"

#include <string>
#include <utility>

#include "base/always_inline.hpp"
#include "base/optional.hpp"
#include "base/vec.hpp"
#include "syntax/byte_class.hpp"
#include "syntax/literal.hpp"
#include "syntax/unicode_xid.hpp"
#include "syntax/utf8.hpp"

namespace feldane::syntax {
namespace {

bool is_punct_char(char c) { return is_punct_byte(static_cast<unsigned char>(c)); }

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex_digit(char c) { return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool is_whitespace(std::uint32_t c) {
  switch (c) {
    case '\t':
    case '\n':
    case 0x0B:
    case 0x0C:
    case '\r':
    case ' ':
    case 0x85:
    case 0x200E:
    case 0x200F:
    case 0x2028:
    case 0x2029:
      return true;
    default:
      return false;
  }
}

Delimiter delimiter_of(char c) {
  switch (c) {
    case '(':
    case ')':
      return Delimiter::Parenthesis;
    case '[':
    case ']':
      return Delimiter::Bracket;
    default:
      return Delimiter::Brace;
  }
}

/// The character as an error message shows it.
std::string show_char(std::uint32_t c) {
  std::string out;
  if (c < 0x20 || c == 0x7F) {
    static constexpr char kHex[] = "0123456789abcdef";
    out = "\\u{";
    if (c >= 0x10) out += kHex[c >> 4];
    out += kHex[c & 0xF];
    out += '}';
  } else {
    append_utf8(out, c);
  }
  return out;
}

/// Turns byte offsets into line/column positions. Queries must come in
/// increasing order of offset, which keeps the whole pass linear.
class PositionTracker {
 public:
  explicit PositionTracker(std::string_view text) : text_(text) {}

  SourcePosition at(std::size_t offset) {
    while (offset_ < offset && offset_ < text_.size()) {
      const auto b = static_cast<unsigned char>(text_[offset_++]);
      if (b == '\n') {
        ++pos_.line;
        pos_.column = 0;
      } else if ((b & 0xC0) != 0x80) {
        ++pos_.column;
      }
    }
    return pos_;
  }

 private:
  std::string_view text_;
  std::size_t offset_ = 0;
  SourcePosition pos_;
};

class Lexer {
 public:
  using Error = Optional<ParseError>;

  /// Appends the tokens to `out`. `spans` null: every token gets `fixed`.
  /// `balance` false: delimiters are not matched and groups keep extent 0,
  /// and `text` is a constant of the engine that the tokens view rather
  /// than copy.
  Lexer(std::string_view text, const SpanAllocator* spans, SpanHandle fixed, bool balance, TokenStream& out)
      : s_(text), spans_(spans), fixed_(fixed), balance_(balance), tracker_(text), out_(out) {}

  /// Lexes the whole text; on an error `out` holds what was lexed before it.
  Error run() {
    if (s_.size() > TokenText::kMaxSize) return error_at(0, 0, "source text longer than 1 GiB");
    // Everything after this check may take the text to be valid UTF-8.
    for (std::size_t k = 0; k < s_.size();) {
      if (static_cast<unsigned char>(s_[k]) < 0x80) {
        ++k;
        continue;
      }
      const DecodedChar c = decode_utf8(s_, k);
      if (c.length == 0) return error_at(k, k + 1, "invalid UTF-8 in source text");
      k += c.length;
    }
    while (i_ < s_.size()) {
      if (auto err = step()) return err;
    }
    if (balance_ && !stack_.empty()) {
      const OpenGroup& g = stack_.back();
      const char c = g.delimiter == Delimiter::Parenthesis ? '(' : g.delimiter == Delimiter::Bracket ? '[' : '{';
      const SourcePosition end{g.start_pos.line, g.start_pos.column + 1};
      return ParseError(Span::of(span(g.start_pos, end)), std::string("unclosed delimiter: `") + c + "`");
    }
    return std::nullopt;
  }

 private:
  struct OpenGroup {
    std::size_t index;
    SourcePosition start_pos;
    Delimiter delimiter;
  };

  char at(std::size_t k) const { return k < s_.size() ? s_[k] : '\0'; }

  /// The code point at byte `k`, or length 0 past the end or on bad UTF-8.
  DecodedChar char_at(std::size_t k) const { return k < s_.size() ? decode_utf8(s_, k) : DecodedChar{}; }

  bool ident_start_at(std::size_t k) const {
    const DecodedChar c = char_at(k);
    return c.length != 0 && is_ident_start(c.code);
  }

  SourcePosition position(std::size_t offset) { return spans_ ? tracker_.at(offset) : SourcePosition{}; }

  SpanHandle span(SourcePosition start, SourcePosition end) const { return spans_ ? (*spans_)(start, end) : fixed_; }

  SpanHandle span(std::size_t start, std::size_t end) {
    if (!spans_) return fixed_;
    const SourcePosition a = position(start);
    const SourcePosition b = position(end);
    return span(a, b);
  }

  ParseError error_at(std::size_t start, std::size_t end, std::string_view message) {
    return ParseError(Span::of(span(start, end)), std::string(message));
  }

  /// End of the identifier-continue run starting at `k`.
  std::size_t ident_end(std::size_t k) const {
    while (k < s_.size()) {
      const auto b = static_cast<unsigned char>(s_[k]);
      if (b < 0x80) {
        if (!continues_ident(b)) break;
        ++k;
        continue;
      }
      const DecodedChar c = decode_utf8(s_, k);
      if (c.length == 0 || !is_ident_continue(c.code)) break;
      k += c.length;
    }
    return k;
  }

  /// End of a literal suffix (an identifier) starting at `k`, or `k`.
  std::size_t suffix_end(std::size_t k) const { return ident_start_at(k) ? ident_end(k) : k; }

  void push_literal(std::size_t start, std::size_t end) {
    const SpanHandle h = span(start, end);
    push_source_text(Token::literal(s_.substr(start, end - start), h));
    i_ = end;
  }

  /// An identifier or literal whose text is a slice of the source: viewed
  /// when the source is a constant of the engine, else copied.
  void push_source_text(Token t) {
    if (balance_) {
      out_.push(t);
    } else {
      t.text = TokenText::fixed(t.text);
      out_.tokens.push_back(std::move(t));
    }
  }

  Error step() {
    const char c = s_[i_];
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80 && is_whitespace(b)) {
      ++i_;
      return std::nullopt;
    }
    if (c == '/' && at(i_ + 1) == '/') return line_comment();
    if (c == '/' && at(i_ + 1) == '*') return block_comment();
    if (c == '"') return quoted_string(i_, i_);
    if (c == '\'') return quote_or_lifetime();
    if (is_ascii_digit(c)) return number();
    if (c == '(' || c == '[' || c == '{') return open_group(c);
    if (c == ')' || c == ']' || c == '}') return close_group(c);
    if (c == 'r' || c == 'b' || c == 'c') {
      if (auto done = prefixed_literal()) return std::move(*done);
    }
    if (is_punct_char(c)) return punct();
    const DecodedChar d = decode_utf8(s_, i_);
    if (is_whitespace(d.code)) {
      i_ += d.length;
      return std::nullopt;
    }
    if (is_ident_start(d.code)) return identifier(i_, i_);
    return error_at(i_, i_ + d.length, "unknown start of token: " + show_char(d.code));
  }

  Error punct() {
    const char c = s_[i_];
    const char next = at(i_ + 1);
    const bool comment_follows = next == '/' && (at(i_ + 2) == '/' || at(i_ + 2) == '*');
    const Spacing spacing = is_punct_char(next) && next != '\'' && !comment_follows ? Spacing::Joint : Spacing::Alone;
    const SpanHandle h = span(i_, i_ + 1);
    out_.tokens.push_back(Token::punct_char(c, spacing, h));
    ++i_;
    return std::nullopt;
  }

  /// An identifier starting at `start`; `name` is where its name begins
  /// (after `r#` for a raw identifier).
  Error identifier(std::size_t start, std::size_t name) {
    const std::size_t end = ident_end(name + decode_utf8(s_, name).length);
    if (name != start) {
      const std::string_view word = s_.substr(name, end - name);
      if (word == "_" || word == "crate" || word == "self" || word == "super" || word == "Self") {
        return error_at(start, end, "`" + std::string(word) + "` cannot be a raw identifier");
      }
    }
    const SpanHandle h = span(start, end);
    push_source_text(Token::ident(s_.substr(start, end - start), h));
    i_ = end;
    return std::nullopt;
  }

  /// Literals and raw identifiers that start with `r`, `b` or `c`; nullopt
  /// when the letter starts a plain identifier.
  Optional<Error> prefixed_literal() {
    const std::size_t start = i_;
    std::size_t k = start;
    const char first = s_[k];
    if (first == 'b' && at(k + 1) == '\'') return quoted_char(start, k + 1, "unterminated byte constant");
    if ((first == 'b' || first == 'c') && at(k + 1) == '"') return quoted_string(start, k + 1);
    if (first != 'r') ++k;
    if (at(k) != 'r') return std::nullopt;
    ++k;
    const std::size_t hashes_start = k;
    while (at(k) == '#') ++k;
    const std::size_t hashes = k - hashes_start;
    if (at(k) == '"') return raw_string(start, k, hashes);
    if (hashes == 0) return std::nullopt;
    if (first == 'r' && hashes == 1 && ident_start_at(k)) return identifier(start, k);
    return error_at(
        start, k, "expected a raw string or a raw identifier after `" + std::string(s_.substr(start, k - start)) + "`");
  }

  /// A string whose opening quote is at `quote`; the literal starts at
  /// `start` (before any prefix).
  Error quoted_string(std::size_t start, std::size_t quote) {
    std::size_t k = quote + 1;
    while (k < s_.size() && s_[k] != '"') k += s_[k] == '\\' ? 2 : 1;
    if (k >= s_.size()) return error_at(start, quote + 1, "unterminated double quote string");
    push_literal(start, suffix_end(k + 1));
    return std::nullopt;
  }

  Error raw_string(std::size_t start, std::size_t quote, std::size_t hashes) {
    const std::string closing = "\"" + std::string(hashes, '#');
    const std::size_t close = s_.find(closing, quote + 1);
    if (close == std::string_view::npos) return error_at(start, quote + 1, "unterminated raw string");
    push_literal(start, suffix_end(close + closing.size()));
    return std::nullopt;
  }

  /// A character or byte literal whose opening quote is at `quote`, when it
  /// holds an escape or is closed right after its one character.
  Error quoted_char(std::size_t start, std::size_t quote, const char* unterminated) {
    std::size_t k = quote + 1;
    if (at(k) == '\\') {
      while (k < s_.size() && s_[k] != '\'' && s_[k] != '\n') k += s_[k] == '\\' ? 2 : 1;
    } else {
      const DecodedChar c = char_at(k);
      if (c.length == 0) return error_at(start, quote + 1, unterminated);
      if (c.code == '\'' && at(k + 1) == '\'') return error_at(start, k + 2, "character constant must be escaped: `'`");
      if (c.code == '\'') return error_at(start, k + 1, "empty character literal");
      k += c.length;
    }
    if (at(k) != '\'') return error_at(start, quote + 1, unterminated);
    push_literal(start, suffix_end(k + 1));
    return std::nullopt;
  }

  /// `'x'`, `'\n'`, or a lifetime `'a` (a joint `'` and an identifier).
  Error quote_or_lifetime() {
    const std::size_t start = i_;
    const DecodedChar c = char_at(start + 1);
    const bool char_literal = at(start + 1) == '\\' || (c.length != 0 && at(start + 1 + c.length) == '\'');
    if (char_literal || c.length == 0 || c.code == '\'')
      return quoted_char(start, start, "unterminated character literal");
    if (is_ascii_digit(at(start + 1))) return error_at(start, start + 2, "lifetimes cannot start with a number");
    if (!is_ident_start(c.code)) return quoted_char(start, start, "unterminated character literal");
    std::size_t name = start + 1;
    if (at(name) == 'r' && at(name + 1) == '#' && ident_start_at(name + 2)) name += 2;
    const std::size_t end = ident_end(name + decode_utf8(s_, name).length);
    if (at(end) == '\'') return error_at(start, end + 1, "character literal may only contain one codepoint");
    const SpanHandle quote_span = span(start, start + 1);
    out_.tokens.push_back(Token::punct_char('\'', Spacing::Joint, quote_span));
    return identifier(start + 1, name);
  }

  /// Integer and float literals, suffixes included. `1..2`, `1.foo()` and
  /// `1._x` keep the `1` an integer; `x.0.1` gives the float `0.1`, as the
  /// compiler's own lexer does.
  Error number() {
    const std::size_t start = i_;
    std::size_t k = start;
    const char base = at(k + 1);
    if (s_[k] == '0' && (base == 'x' || base == 'o' || base == 'b')) {
      k += 2;
      while (at(k) == '_' || (base == 'x' ? is_hex_digit(at(k)) : is_ascii_digit(at(k)))) ++k;
      push_literal(start, suffix_end(k));
      return std::nullopt;
    }
    const auto digits = [&] {
      while (is_ascii_digit(at(k)) || at(k) == '_') ++k;
    };
    digits();
    if (at(k) == '.' && at(k + 1) != '.' && !ident_start_at(k + 1)) {
      ++k;
      if (!is_ascii_digit(at(k))) {  // `1.`: a float with no fraction digits and no suffix
        push_literal(start, k);
        return std::nullopt;
      }
      digits();
    }
    if (at(k) == 'e' || at(k) == 'E') {
      std::size_t e = k + 1;
      if (at(e) == '+' || at(e) == '-') ++e;
      std::size_t d = e;
      while (at(d) == '_') ++d;
      if (is_ascii_digit(at(d))) {
        k = e;
        digits();
      }
    }
    push_literal(start, suffix_end(k));
    return std::nullopt;
  }

  Error line_comment() {
    const std::size_t start = i_;
    std::size_t end = s_.find('\n', start);
    if (end == std::string_view::npos) end = s_.size();
    const char third = at(start + 2);
    const bool inner = third == '!';
    const bool outer = third == '/' && at(start + 3) != '/';
    i_ = end;
    if (!inner && !outer) return std::nullopt;
    std::size_t text_end = end;
    if (text_end > start + 3 && s_[text_end - 1] == '\r') --text_end;
    const std::size_t text_start = start + 3 < text_end ? start + 3 : text_end;
    push_doc(start, end, inner, s_.substr(text_start, text_end - text_start));
    return std::nullopt;
  }

  Error block_comment() {
    const std::size_t start = i_;
    std::size_t k = start + 2;
    std::size_t depth = 1;
    while (k < s_.size() && depth > 0) {
      if (s_[k] == '/' && at(k + 1) == '*') {
        ++depth;
        k += 2;
      } else if (s_[k] == '*' && at(k + 1) == '/') {
        --depth;
        k += 2;
      } else {
        ++k;
      }
    }
    if (depth > 0) return error_at(start, start + 2, "unterminated block comment");
    i_ = k;
    const char third = at(start + 2);
    const bool inner = third == '!';
    const bool outer = third == '*' && at(start + 3) != '*' && at(start + 3) != '/';
    if (inner || outer) push_doc(start, k, inner, s_.substr(start + 3, k - 2 - (start + 3)));
    return std::nullopt;
  }

  /// `#[doc = "text"]`, or `#![doc = "text"]` for an inner doc comment,
  /// every token at the comment's span.
  void push_doc(std::size_t start, std::size_t end, bool inner, std::string_view text) {
    const SpanHandle h = span(start, end);
    const std::uint32_t extent = balance_ ? 4 : 0;
    out_.tokens.push_back(Token::punct_char('#', inner ? Spacing::Joint : Spacing::Alone, h));
    if (inner) out_.tokens.push_back(Token::punct_char('!', Spacing::Alone, h));
    Token open;
    open.kind = TokenKind::Open;
    open.delimiter = Delimiter::Bracket;
    open.span = h;
    open.extent = extent;
    out_.tokens.push_back(Token(open));
    Token doc = Token::ident("doc", h);
    doc.text = TokenText::fixed("doc");
    out_.tokens.push_back(std::move(doc));
    out_.tokens.push_back(Token::punct_char('=', Spacing::Alone, h));
    out_.push_literal(quote_string(text), h);
    Token close = open;
    close.kind = TokenKind::Close;
    out_.tokens.push_back(std::move(close));
  }

  Error open_group(char c) {
    Token t;
    t.kind = TokenKind::Open;
    t.delimiter = delimiter_of(c);
    if (balance_) {
      stack_.push_back({out_.tokens.size(), position(i_), t.delimiter});
    } else {
      t.span = span(i_, i_ + 1);
    }
    out_.tokens.push_back(std::move(t));
    ++i_;
    return std::nullopt;
  }

  Error close_group(char c) {
    Token t;
    t.kind = TokenKind::Close;
    t.delimiter = delimiter_of(c);
    const std::size_t at_close = i_;
    if (balance_) {
      if (stack_.empty())
        return error_at(at_close, at_close + 1, std::string("unexpected closing delimiter: `") + c + "`");
      const OpenGroup g = stack_.back();
      if (g.delimiter != t.delimiter) {
        return error_at(at_close, at_close + 1, std::string("mismatched closing delimiter: `") + c + "`");
      }
      stack_.pop_back();
      const SourcePosition close_start = position(at_close);
      const SourcePosition close_end = position(at_close + 1);
      const auto extent = static_cast<std::uint32_t>(out_.tokens.size() - g.index);
      out_.tokens[g.index].span = span(g.start_pos, close_end);
      out_.tokens[g.index].extent = extent;
      t.span = span(close_start, close_end);
      t.extent = extent;
    } else {
      t.span = span(at_close, at_close + 1);
    }
    out_.tokens.push_back(std::move(t));
    ++i_;
    return std::nullopt;
  }

  std::string_view s_;
  const SpanAllocator* spans_;
  SpanHandle fixed_;
  bool balance_;
  PositionTracker tracker_;
  std::size_t i_ = 0;
  TokenStream& out_;
  Vec<OpenGroup> stack_;
};

}  // namespace

namespace {

/// The byte at `k` of the `n` bytes at `p`, 0 past them.
FELDANE_ALWAYS_INLINE unsigned char byte_at(const char* p, std::size_t n, std::size_t k) {
  return k < n ? static_cast<unsigned char>(p[k]) : 0;
}

/// Lexes a fragment that holds only the plain forms the engine's fixed
/// texts are made of (ASCII identifiers, punctuation, delimiters, decimal
/// integers and strings without a prefix or suffix, spaces and line
/// breaks) the way `Lexer` does, in one loop that leans on nothing being
/// inlined. Returns false, `out` as it was, at anything else (a comment, a
/// quote, a prefix, a float, a byte beyond ASCII): the full lexer reads
/// those.
bool lex_plain_fragment(std::string_view text, SpanHandle span, TokenStream& out) {
  const char* p = text.data();
  const std::size_t n = text.size();
  const std::size_t start = out.tokens.size();
  const auto give_up = [&] {
    out.tokens.resize(start);
    return false;
  };
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(p[i]);
    Token t;
    t.span = span;
    const std::size_t from = i;
    switch (kByteClasses.of[b]) {
      case kSpace:
        ++i;
        continue;
      case kIdentStart: {
        ++i;
        while (i < n && continues_ident(static_cast<unsigned char>(p[i]))) ++i;
        // `r#x`, `b"x"`, `r"x"`, `b'x'`: prefixed forms.
        const unsigned char next = byte_at(p, n, i);
        if (next == '#' || next == '"' || next == '\'') return give_up();
        t.kind = TokenKind::Ident;
        t.text = TokenText::fixed(std::string_view(p + from, i - from));
        break;
      }
      case kDigit: {
        while (i < n && (kByteClasses.of[static_cast<unsigned char>(p[i])] == kDigit || p[i] == '_')) ++i;
        // A float, a suffix or another base.
        const unsigned char next = byte_at(p, n, i);
        if (next == '.' || continues_ident(next) || next >= 0x80) return give_up();
        t.kind = TokenKind::Literal;
        t.text = TokenText::fixed(std::string_view(p + from, i - from));
        break;
      }
      case kQuote: {
        ++i;
        while (i < n && p[i] != '"') {
          if (static_cast<unsigned char>(p[i]) >= 0x80) return give_up();
          if (p[i] == '\\' && byte_at(p, n, i + 1) >= 0x80) return give_up();
          i += p[i] == '\\' ? 2 : 1;
        }
        if (i >= n) return give_up();
        ++i;
        const unsigned char next = byte_at(p, n, i);
        if (continues_ident(next) || next >= 0x80) return give_up();  // a suffix
        t.kind = TokenKind::Literal;
        t.text = TokenText::fixed(std::string_view(p + from, i - from));
        break;
      }
      case kPunct: {
        const unsigned char next = byte_at(p, n, i + 1);
        if (b == '/' && (next == '/' || next == '*')) return give_up();  // a comment
        const bool comment_follows = next == '/' && (byte_at(p, n, i + 2) == '/' || byte_at(p, n, i + 2) == '*');
        t.kind = TokenKind::Punct;
        t.punct = static_cast<char>(b);
        t.spacing = kByteClasses.of[next] == kPunct && !comment_follows ? Spacing::Joint : Spacing::Alone;
        ++i;
        break;
      }
      case kOpen:
      case kClose:
        t.kind = kByteClasses.of[b] == kOpen ? TokenKind::Open : TokenKind::Close;
        t.delimiter = delimiter_of(static_cast<char>(b));
        ++i;
        break;
      default:
        return give_up();
    }
    out.tokens.push_back(std::move(t));
  }
  return true;
}

ParseResult<TokenStream> lex_with(std::string_view text, const SpanAllocator* spans, SpanHandle span, bool balance) {
  TokenStream out;
  if (auto err = Lexer(text, spans, span, balance, out).run()) return std::move(*err);
  return out;
}

}  // namespace

ParseResult<TokenStream> lex(std::string_view text, SpanAllocator spans) {
  return lex_with(text, &spans, kCallSite, true);
}

ParseResult<TokenStream> lex_at(std::string_view text, SpanHandle span) { return lex_with(text, nullptr, span, true); }

ParseResult<TokenStream> lex_fragment(std::string_view text, SpanHandle span) {
  return lex_with(text, nullptr, span, false);
}

Optional<ParseError> lex_fragment_into(std::string_view text, SpanHandle span, TokenStream& out) {
  if (lex_plain_fragment(text, span, out)) return std::nullopt;
  const std::size_t start = out.tokens.size();
  auto err = Lexer(text, nullptr, span, false, out).run();
  if (err) out.tokens.resize(start);
  return err;
}

}  // namespace feldane::syntax
