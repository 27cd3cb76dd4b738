// Literal classification and decoding, following the compiler's rules for
// escapes, prefixes, raw delimiters and suffixes.
#include "syntax/literal.hpp"

#include <limits>

#include "syntax/unicode_xid.hpp"
#include "syntax/utf8.hpp"

namespace feldane::syntax {
namespace {

// Works out what a Rust literal token is and what it stands for, from its text alone. Three
// splitters, for string-like, character-like and numeric text, take a literal apart and check its
// shape and suffix; the public functions try or choose among them and then decode or classify the
// result. No state is kept between calls, so each call parses its text afresh. Failure is reported
// as nullopt, or as `Verbatim` when classifying. The pieces a splitter returns are largely views
// of, or offsets into, the text passed in, which has to outlive them. `quote_string` goes the
// other way, from a value to literal text.
enum class StrKind : std::uint8_t { Str, Byte, C };

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit in either case, or -1 for any other character. Callers use the
// sign as the test for a digit, and decimal digits go through here too.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// A literal suffix: empty, or one identifier.
bool valid_suffix(std::string_view s) {
  if (s.empty()) return true;
  // Has to come before the loop: `decode_utf8` reports length 0 for malformed bytes, and `i` would
  // then stop advancing.
  if (!valid_utf8(s)) return false;
  DecodedChar c = decode_utf8(s, 0);
  if (!is_ident_start(c.code)) return false;
  for (std::size_t i = c.length; i < s.size(); i += c.length) {
    c = decode_utf8(s, i);
    if (!is_ident_continue(c.code)) return false;
  }
  return true;
}

/// A quoted literal taken apart: the text between the quotes, and the suffix.
struct Quoted {
  StrKind kind = StrKind::Str;
  bool raw = false;
  // Both views point into the text given to `split_quoted`. Escapes in `body` are still undecoded
  // and may be invalid.
  std::string_view body;
  std::string_view suffix;
};

/// Splits a string-like literal (`"…"`, `r#"…"#`, `b"…"`, `br"…"`, `c"…"`,
/// `cr"…"`); nullopt for any other text.
Optional<Quoted> split_quoted(std::string_view repr) {
  Quoted q;
  std::size_t k = 0;
  if (!repr.empty() && (repr[0] == 'b' || repr[0] == 'c')) {
    q.kind = repr[0] == 'b' ? StrKind::Byte : StrKind::C;
    k = 1;
  }
  // The `r` is looked for after `b` or `c`, so `br"x"` is accepted while `rb"x"` fails at the
  // quote test below.
  if (k < repr.size() && repr[k] == 'r') {
    q.raw = true;
    ++k;
  }
  std::size_t hashes = 0;
  while (q.raw && k < repr.size() && repr[k] == '#') ++k, ++hashes;
  if (k >= repr.size() || repr[k] != '"') return std::nullopt;
  const std::size_t body_start = k + 1;
  std::size_t close = 0;
  if (q.raw) {
    // The body ends at the first quote followed by as many hashes as opened it: in `r#"a"b"#` the
    // closing text is `"#`, so the body is `a"b`. A surplus hash lands in the suffix and is
    // refused there.
    const std::string closing = "\"" + std::string(hashes, '#');
    close = repr.find(closing, body_start);
    if (close == std::string_view::npos) return std::nullopt;
    q.suffix = repr.substr(close + closing.size());
  } else {
    close = body_start;
    while (close < repr.size() && repr[close] != '"') close += repr[close] == '\\' ? 2 : 1;
    // Skipping an escape moves two bytes, so a backslash at the very end can carry `close` beyond
    // the size; hence `>=` rather than equality.
    if (close >= repr.size()) return std::nullopt;
    q.suffix = repr.substr(close + 1);
  }
  q.body = repr.substr(body_start, close - body_start);
  if (!valid_suffix(q.suffix)) return std::nullopt;
  return q;
}

/// One decoded escape or character: a code point, or for `\x` escapes a
/// byte value (which byte and C strings keep as a raw byte).
struct CodeUnit {
  std::uint32_t value = 0;
  bool byte = false;
};

/// Decodes the escape that starts with the backslash at `s[i]`, moving `i`
/// past it. nullopt for an invalid escape. Line continuations are handled
/// by the caller.
Optional<CodeUnit> decode_escape(std::string_view s, std::size_t& i, StrKind kind) {
  if (i + 1 >= s.size()) return std::nullopt;
  const char c = s[i + 1];
  i += 2;
  switch (c) {
    case 'n':
      return CodeUnit{'\n'};
    case 'r':
      return CodeUnit{'\r'};
    case 't':
      return CodeUnit{'\t'};
    case '\\':
      return CodeUnit{'\\'};
    case '0':
      return CodeUnit{0};
    case '\'':
      return CodeUnit{'\''};
    case '"':
      return CodeUnit{'"'};
    case 'x': {
      // `i` is already past the `x`, so both digits must lie at `i` and `i + 1`.
      if (i + 2 > s.size()) return std::nullopt;
      const int hi = hex_value(s[i]);
      const int lo = hex_value(s[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      i += 2;
      const auto v = static_cast<std::uint32_t>(hi * 16 + lo);
      // In a plain string or character, `\x7F` is the highest byte escape. Byte and C strings go
      // up to `\xFF`.
      if (kind == StrKind::Str && v > 0x7F) return std::nullopt;
      return CodeUnit{v, true};
    }
    case 'u': {
      if (kind == StrKind::Byte || i >= s.size() || s[i] != '{') return std::nullopt;
      ++i;
      std::uint32_t v = 0;
      int digits = 0;
      while (i < s.size() && s[i] != '}') {
        if (s[i] == '_' && digits > 0) {
          ++i;
          continue;
        }
        const int d = hex_value(s[i]);
        // Six hexadecimal digits fill at most 24 bits, so `v` can't overflow before the range
        // check below.
        if (d < 0 || ++digits > 6) return std::nullopt;
        v = v * 16 + static_cast<std::uint32_t>(d);
        ++i;
      }
      if (i >= s.size() || digits == 0) return std::nullopt;
      ++i;
      // Surrogates and values above 0x10FFFF are not Unicode scalar values, so they have no UTF-8
      // form to append.
      if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return std::nullopt;
      return CodeUnit{v};
    }
    default:
      return std::nullopt;
  }
}

/// Appends one unit to a value of the given kind; false when the kind does
/// not allow it (a NUL in a C string, a non-ASCII character in a byte string).
bool append_unit(std::string& out, CodeUnit u, StrKind kind) {
  if (kind == StrKind::C && u.value == 0) return false;
  if (u.byte) {
    out += static_cast<char>(static_cast<unsigned char>(u.value));
  } else if (kind == StrKind::Byte) {
    if (u.value > 0x7F) return false;
    out += static_cast<char>(u.value);
  } else {
    append_utf8(out, u.value);
  }
  return true;
}

// Gives the bytes a quoted literal stands for, or nullopt if an escape or character is not allowed
// in its kind. Raw bodies take the first branch throughout, so their backslashes are kept as text.
Optional<std::string> decode_body(const Quoted& q) {
  const std::string_view s = q.body;
  if (!valid_utf8(s)) return std::nullopt;
  std::string out;
  // Enough for the whole result, as no escape decodes to more bytes than it is written with.
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (q.raw || s[i] != '\\') {
      const DecodedChar c = decode_utf8(s, i);
      if (!append_unit(out, CodeUnit{c.code}, q.kind)) return std::nullopt;
      i += c.length;
      continue;
    }
    // A backslash before a line break drops the break and all spaces, tabs and line breaks after
    // it, so `a\`, a new line and `  b` decode to `ab`. A backslash before a lone carriage return
    // goes on to `decode_escape` and fails.
    if (i + 1 < s.size() && (s[i + 1] == '\n' || (s[i + 1] == '\r' && i + 2 < s.size() && s[i + 2] == '\n'))) {
      i += 1;
      while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
      continue;
    }
    const auto u = decode_escape(s, i, q.kind);
    if (!u || !append_unit(out, *u, q.kind)) return std::nullopt;
  }
  return out;
}

/// A character or byte literal: its value and where its suffix starts.
struct CharParts {
  std::uint32_t value = 0;
  std::size_t suffix = 0;
};

// Takes apart `'x'` or `b'x'`. Escapes are decoded with the matching string kind, so `b'\xFF'`
// gives 255 while `'\xFF'` is refused.
Optional<CharParts> split_char(std::string_view repr) {
  const bool byte = !repr.empty() && repr[0] == 'b';
  std::size_t i = byte ? 1 : 0;
  if (i >= repr.size() || repr[i] != '\'') return std::nullopt;
  ++i;
  if (i >= repr.size() || !valid_utf8(repr)) return std::nullopt;
  const StrKind kind = byte ? StrKind::Byte : StrKind::Str;
  CodeUnit u;
  if (repr[i] == '\\') {
    const auto e = decode_escape(repr, i, kind);
    if (!e) return std::nullopt;
    u = *e;
  } else {
    const DecodedChar c = decode_utf8(repr, i);
    // These characters must be written as escapes. Refusing the quote also rules out the empty
    // literal `''`.
    if (c.code == '\'' || c.code == '\n' || c.code == '\r' || c.code == '\t') return std::nullopt;
    if (byte && c.code > 0x7F) return std::nullopt;
    u = CodeUnit{c.code};
    i += c.length;
  }
  if (i >= repr.size() || repr[i] != '\'') return std::nullopt;
  if (!valid_suffix(repr.substr(i + 1))) return std::nullopt;
  return CharParts{u.value, i + 1};
}

/// An integer or float literal taken apart.
struct Number {
  std::string digits;  // underscores removed, base prefix and sign kept
  // Offset into the original text, not into `digits`, which is shorter once underscores are gone.
  std::size_t suffix = 0;
  unsigned base = 10;
  bool is_float = false;
};

// Splits a number in one pass from left to right: sign, base prefix, digits, fraction, exponent,
// suffix. `-1_000u8` gives digits `-1000` and a suffix offset of 6.
Optional<Number> split_num(std::string_view repr) {
  Number n;
  std::size_t i = 0;
  if (i < repr.size() && repr[i] == '-') n.digits += repr[i++];
  if (i >= repr.size() || !is_digit(repr[i])) return std::nullopt;
  std::size_t count = 0;  // digits seen, underscores aside
  const auto take_digits = [&](unsigned base) {
    while (i < repr.size() && (repr[i] == '_' || (base == 16 ? hex_value(repr[i]) >= 0 : is_digit(repr[i])))) {
      if (repr[i] != '_') {
        n.digits += repr[i];
        ++count;
      }
      ++i;
    }
  };
  if (repr[i] == '0' && i + 1 < repr.size() && (repr[i + 1] == 'x' || repr[i + 1] == 'o' || repr[i + 1] == 'b')) {
    n.base = repr[i + 1] == 'x' ? 16 : repr[i + 1] == 'o' ? 8 : 2;
    n.digits += repr.substr(i, 2);
    i += 2;
    take_digits(n.base);
    if (count == 0) return std::nullopt;
    // `take_digits` lets 0 to 9 through for octal and binary as well, so `0b12` is only refused
    // here. The last `count` characters are the digits without sign or prefix.
    for (std::size_t k = n.digits.size() - count; k < n.digits.size(); ++k) {
      if (static_cast<unsigned>(hex_value(n.digits[k])) >= n.base) return std::nullopt;
    }
  } else {
    take_digits(10);
    if (i < repr.size() && repr[i] == '.') {
      n.is_float = true;
      n.digits += '.';
      ++i;
      if (i < repr.size() && !is_digit(repr[i])) return std::nullopt;  // `1.` stands alone
      take_digits(10);
    }
    if (i < repr.size() && (repr[i] == 'e' || repr[i] == 'E')) {
      n.is_float = true;
      n.digits += repr[i++];
      if (i < repr.size() && (repr[i] == '+' || repr[i] == '-')) n.digits += repr[i++];
      // Counting restarts so that the exponent needs a digit of its own: `1e+` and `1e_` are
      // refused although the mantissa had digits.
      count = 0;
      take_digits(10);
      if (count == 0) return std::nullopt;
    }
  }
  n.suffix = i;
  const std::string_view suffix = repr.substr(i);
  if (!valid_suffix(suffix)) return std::nullopt;
  // The suffix alone makes a float of `1f32`. After a base prefix it is an error, as in `0b1f32`;
  // in `0x1f32` those characters were already read as hexadecimal digits.
  if (suffix == "f32" || suffix == "f64") {
    if (n.base != 10) return std::nullopt;
    n.is_float = true;
  }
  return n;
}

}  // namespace

// A string-like text whose body doesn't decode is `Verbatim` at once, as no other form can match
// it. An integer too large for 64 bits is still `Int`, since its value isn't computed here.
LitKind classify_literal(std::string_view repr) {
  if (repr.empty()) return LitKind::Verbatim;
  if (const auto q = split_quoted(repr)) {
    if (!decode_body(*q)) return LitKind::Verbatim;
    return q->kind == StrKind::Byte ? LitKind::ByteStr : q->kind == StrKind::C ? LitKind::CStr : LitKind::Str;
  }
  if (split_char(repr)) return repr[0] == 'b' ? LitKind::Byte : LitKind::Char;
  if (const auto n = split_num(repr)) return n->is_float ? LitKind::Float : LitKind::Int;
  return LitKind::Verbatim;
}

// Covers byte and C strings too, so the result may not be UTF-8. No terminating NUL is added for a
// C string.
Optional<std::string> decode_string(std::string_view repr) {
  const auto q = split_quoted(repr);
  if (!q) return std::nullopt;
  return decode_body(*q);
}

Optional<std::uint32_t> decode_char(std::string_view repr) {
  const auto c = split_char(repr);
  if (!c) return std::nullopt;
  return c->value;
}

Optional<NumberParts> split_number(std::string_view repr) {
  auto n = split_num(repr);
  if (!n) return std::nullopt;
  return NumberParts{std::move(n->digits), std::string(repr.substr(n->suffix))};
}

Optional<std::uint64_t> decode_int(std::string_view repr) {
  const auto n = split_num(repr);
  if (!n || n->is_float || n->digits[0] == '-') return std::nullopt;
  // Drops the two characters of a base prefix; a sign was ruled out above, so the prefix is at the
  // front.
  const std::string_view digits = std::string_view(n->digits).substr(n->base == 10 ? 0 : 2);
  std::uint64_t v = 0;
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  for (const char c : digits) {
    const auto d = static_cast<std::uint64_t>(hex_value(c));
    // Tests for overflow before multiplying. With `v` at 1844674407370955161 in base 10, a next
    // digit of 5 reaches the maximum exactly and passes, while 6 lowers the quotient by one and is
    // refused.
    if (v > (kMax - d) / n->base) return std::nullopt;
    v = v * n->base + d;
  }
  return v;
}

// The result is a view of `repr`, empty both for a literal without a suffix and for text that is
// no literal. Escapes aren't decoded for quoted text, so an invalid one doesn't hide the suffix.
std::string_view literal_suffix(std::string_view repr) {
  if (const auto q = split_quoted(repr)) return q->suffix;
  if (const auto c = split_char(repr)) return repr.substr(c->suffix);
  if (const auto n = split_num(repr)) return repr.substr(n->suffix);
  return {};
}

std::string quote_string(std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(value.size() + 2);
  out += '"';
  // Runs of bytes that need no escape are appended whole.
  const char* const p = value.data();
  const std::size_t n = value.size();
  std::size_t run = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const auto c = static_cast<unsigned char>(p[k]);
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
    if (c >= 0x20 && c != 0x7F && c != '"' && c != '\\') continue;
    out.append(p + run, k - run);
    run = k + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case 0:
        // Unambiguous even before a digit, because `decode_escape` reads just the one `0`: NUL
        // then `1` is written `\01` and reads back the same.
        out += "\\0";
        break;
      default:  // the other control characters
        out += "\\u{";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
        out += '}';
    }
  }
  out.append(p + run, n - run);
  out += '"';
  return out;
}

Optional<std::string> string_value(const Lit& lit) {
  // Byte and C strings are turned away here, although `decode_string` would decode them.
  if (lit.kind != LitKind::Str) return std::nullopt;
  return decode_string(lit.repr);
}

}  // namespace feldane::syntax
