// Identifiers, lifetimes and literals.
#include <cstring>
#include <string>

#include "syntax/literal.hpp"
#include "syntax/parse_internal.hpp"

namespace feldane::syntax {

namespace detail {

// The table holds `_`, `true` and `false`, so none of these counts as a plain identifier. Words
// such as `raw` and `builtin` are not in it and can still name variables, so the expression parser
// has to tell their special uses apart by the tokens that follow.
bool is_keyword(std::string_view word) {
  // Compared by length and bytes: this runs for nearly every identifier
  // the parser looks at.
  struct Keyword {
    const char* text;
    std::size_t size;
    // The length is worked out at compile time, so the scan below can reject most words by size
    // alone.
    constexpr Keyword(const char* s) : text(s), size(std::char_traits<char>::length(s)) {}
  };
  static constexpr Keyword kKeywords[] = {
      "_",      "abstract", "as",      "async", "await",   "become", "box",   "break", "const",    "continue", "crate",
      "do",     "dyn",      "else",    "enum",  "extern",  "false",  "final", "fn",    "for",      "if",       "impl",
      "in",     "let",      "loop",    "macro", "match",   "mod",    "move",  "mut",   "override", "priv",     "pub",
      "ref",    "return",   "Self",    "self",  "static",  "struct", "super", "trait", "true",     "try",      "type",
      "typeof", "unsafe",   "unsized", "use",   "virtual", "where",  "while", "yield",
  };
  const char* const w = word.data();
  const std::size_t n = word.size();
  // The sizes are compared first, so `memcmp` never reads past the end of either text, and an
  // empty word matches nothing.
  for (const Keyword& keyword : kKeywords)
    if (keyword.size == n && std::memcmp(keyword.text, w, n) == 0) return true;
  return false;
}

bool peek_plain_ident(const Cursor& c) {
  const Token* t = c.peek();
  return t && t->is_ident() && !is_keyword(t->text);
}

// A lifetime is two tokens, the apostrophe and an identifier, so callers that skip one must
// advance twice. Keywords pass as the name, which lets `'static` and `'_` through.
bool peek_lifetime(const Cursor& c) {
  const Token* t = c.peek();
  if (!t || !t->is_punct('\'')) return false;
  const Token* n = c.peek(1);
  return n && n->is_ident();
}

// A fragment that holds just a lifetime is not one unit: it has to be looked through so that `$l:
// loop {}` is read as a label. The test on the third tree makes sure that nothing follows the two
// lifetime tokens.
bool at_unit_fragment(const Cursor& c) {
  if (!c.at_invisible_group()) return false;
  const Cursor inner = c.invisible_group_cursor();
  return !(peek_lifetime(inner) && inner.peek(2) == nullptr);
}

bool peek_group(const Cursor& c, Delimiter d) {
  const Token* t = c.peek();
  return t && t->is_open(d);
}

bool peek_single_punct(const Cursor& c, char ch) {
  const Token* t = c.peek();
  if (!t || !t->is_punct(ch)) return false;
  // The cheap answer comes first: a punct that is not joined to its successor cannot be the start
  // of a longer operator.
  if (t->spacing == Spacing::Alone) return true;
  const Token* n = c.peek(1);
  if (!n || n->kind != TokenKind::Punct) return true;
  // A joint punct followed by one that does not combine with it still
  // stands alone, as `:` in `a:&T` or `=` in `x=-1`.
  const char a = ch, b = n->punct;
  // Each case lists the successors that would form a longer operator. For `:` in `a::b` the next
  // character is `:`, so the answer is false; in `a:&T` it is `&`, so the answer is true.
  switch (a) {
    case ':':
      return b != ':';
    case '=':
      return b != '=' && b != '>';
    case '.':
      return b != '.';
    case '&':
      return b != '&' && b != '=';
    case '|':
      return b != '|' && b != '=';
    case '-':
      return b != '>' && b != '=';
    case '<':
      return b != '=' && b != '<' && b != '-';
    case '>':
      return b != '=' && b != '>';
    case '!':
      return b != '=';
    // This covers characters such as `+`, `*` and `%`, which a following `=` turns into a compound
    // assignment.
    default:
      return b != '=';
  }
}

// On failure the cursor has not moved, so a caller can still try something else at the same token.
ParseResult<Ident> parse_plain_ident(Cursor& c) {
  const Token* t = c.peek();
  if (!t || !t->is_ident() || is_keyword(t->text)) return c.expected("identifier");
  Ident id{std::string(t->text), t->span};
  c.advance();
  return id;
}

TokenStream tokens_of(TokenView v) {
  // An invisible delimiter whose partner lies outside `v` stands at the top
  // level of `v` (inside a whole group of `v` everything is paired): the
  // trees between such delimiters are copied as they are.
  TokenStream out;
  // The output can only be shorter than `v`, since nothing but unpaired delimiters is dropped.
  out.tokens.reserve(v.size());
  std::size_t from = 0;
  std::size_t i = 0;
  while (i < v.size()) {
    const Token& t = v[i];
    // Whole groups are stepped over below, so a Close met here has its Open before `v`. An Open is
    // unpaired when its Close lies past the end: at `i` = 2 in a view of 5 tokens, an extent of 3
    // points to index 5, which is outside.
    const bool unpaired = t.is_invisible_delimiter() && (t.is_close() || t.extent >= v.size() - i);
    if (unpaired) {
      // The run before the delimiter is copied, then both indices move past it, which leaves out
      // the delimiter alone and keeps the tokens of its group.
      out.append(v.subspan(from, i - from));
      from = ++i;
      continue;
    }
    const std::size_t next = next_tree(v, i);
    // A step that goes out of range or makes no progress ends the walk, so a bad extent cannot
    // loop forever.
    i = next > v.size() || next <= i ? v.size() : next;
  }
  out.append(v.subspan(from));
  return out;
}

// Accepts nullptr, so callers can pass the result of a look-ahead directly.
bool is_number(const Token* t) {
  if (!t || !t->is_literal()) return false;
  const LitKind k = classify_literal(t->text);
  return k == LitKind::Int || k == LitKind::Float;
}

}  // namespace detail

ParseResult<Ident> parse_ident(Cursor& c) {
  const Token* t = c.peek();
  if (!t || !t->is_ident()) return c.expected("identifier");
  Ident id{std::string(t->text), t->span};
  c.advance();
  return id;
}

ParseResult<Lifetime> parse_lifetime(Cursor& c) {
  // Both tokens are checked before either is consumed, so the `peek()` after the first step cannot
  // give nullptr.
  if (!detail::peek_lifetime(c)) return c.expected("lifetime");
  Lifetime lt;
  lt.apostrophe = c.peek()->span;
  c.advance();
  lt.ident = Ident{std::string(c.peek()->text), c.peek()->span};
  c.advance();
  return lt;
}

bool peek_lit(const Cursor& c) {
  const Token* t = c.peek();
  if (!t) return false;
  if (t->is_literal() || t->is_ident("true") || t->is_ident("false")) return true;
  return t->is_punct('-') && detail::is_number(c.peek(1));
}

ParseResult<Lit> parse_lit(Cursor& c) {
  const Token* t = c.peek();
  if (!t) return c.expected("literal");
  Lit lit;
  if (t->is_literal()) {
    // Malformed literal text is not an error here: it is returned with the kind `Verbatim`.
    lit.kind = classify_literal(t->text);
    lit.repr = t->text;
    lit.span = t->span;
  } else if (t->is_ident("true") || t->is_ident("false")) {
    lit.kind = LitKind::Bool;
    lit.repr = t->text;
    lit.span = t->span;
  } else if (t->is_punct('-') && detail::is_number(c.peek(1))) {
    const Token* num = c.peek(1);
    lit.kind = classify_literal(num->text);
    // The sign becomes part of the text, so `- 5` gives "-5", while the span is that of the number
    // alone.
    lit.repr = "-" + std::string(num->text);
    lit.span = num->span;
    // Steps over the `-` only; the shared step below takes the number.
    c.advance();
  } else {
    return c.expected("literal");
  }
  c.advance();
  return lit;
}

}  // namespace feldane::syntax
