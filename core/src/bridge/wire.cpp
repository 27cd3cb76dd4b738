/*
 * Turns wire buffers into engine tokens and back, holding the stream to the same checks in both
 * directions. Decoding reads the header, brings a fixed or compact record into one raw shape,
 * makes a token of it, and after the last record checks the stream as a whole. Encoding takes two
 * passes: the first checks the tokens and counts the bytes, the second fills a buffer of exactly
 * that size and checks nothing. The size count, the writers and the readers therefore have to
 * change together. Faults in the data come back as messages that mostly name the token's index.
 */
#include "bridge/wire.hpp"

#include <cstring>
#include <string_view>
#include <utility>

#include "base/always_inline.hpp"
#include "base/optional.hpp"
#include "syntax/byte_class.hpp"
#include "syntax/lexer.hpp"
#include "syntax/utf8.hpp"

namespace feldane::bridge {

namespace {

using syntax::Delimiter;
using syntax::Spacing;
using syntax::Token;
using syntax::TokenKind;
using syntax::TokenView;
using syntax::valid_utf8;

// The wire's loops run once a token: they walk raw pointers, and these
// helpers are inlined even where the engine is built at `-Og`.

/// The little-endian number at `p`.
FELDANE_ALWAYS_INLINE std::uint32_t read_u32(const std::uint8_t* p) {
  // Put together byte by byte, so neither the host's byte order nor the alignment of `p` matters:
  // 2C 01 00 00 gives 0x12C, or 300. Each byte is widened first, because a plain `p[3] << 24`
  // would shift into the sign bit of an `int`.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

/// Writes `v` at `out`; returns the place after it.
FELDANE_ALWAYS_INLINE std::uint8_t* write_u32(std::uint8_t* out, std::uint32_t v) {
  // Low byte first, the order `read_u32` expects.
  out[0] = static_cast<std::uint8_t>(v);
  out[1] = static_cast<std::uint8_t>(v >> 8);
  out[2] = static_cast<std::uint8_t>(v >> 16);
  out[3] = static_cast<std::uint8_t>(v >> 24);
  return out + 4;
}

std::string at_token(std::size_t i, std::string_view what) {
  return "token " + std::to_string(i) + ": " + std::string(what);
}

// `No` is final, while `Unknown` only means that the quick look could not decide and the lexer has
// to.
enum class Verdict : unsigned char { No, Yes, Unknown };

/// Whether `text` is one token of `kind` in the forms most tokens take,
/// without lexing it: an identifier of ASCII letters, digits and `_`, a
/// plain string literal or a decimal integer, each without a suffix;
/// `Unknown` for any other text, which the lexer judges. A string ends at
/// its first unescaped quote, as the lexer reads it. Plain loops over the
/// bytes: this runs for every token that crosses the bridge.
Verdict one_plain_token(std::string_view text, TokenKind kind) {
  const char* p = text.data();
  const std::size_t n = text.size();
  // Must come before `p[0]` is read, as an empty text has no first byte.
  if (n == 0) return Verdict::Unknown;
  const syntax::ByteClass first = syntax::kByteClasses.of[static_cast<unsigned char>(p[0])];
  if (kind == TokenKind::Ident) {
    if (first != syntax::kIdentStart) return Verdict::Unknown;
    for (std::size_t k = 1; k < n; ++k) {
      if (!syntax::continues_ident(static_cast<unsigned char>(p[k]))) return Verdict::Unknown;
    }
    return Verdict::Yes;
  }
  // Needs two bytes, so that a lone quote is not taken for both the opening and the closing one.
  if (p[0] == '"' && n >= 2 && p[n - 1] == '"') {
    // A backslash skips the byte after it, so an escaped quote does not end the string. `"a"b"`
    // stops at index 2 instead of 4 and gives `No`; in `"a\"` the last quote is escaped, `k` runs
    // to 4 instead of 3, and that is `No` too. As the last byte is a quote, a skip lands at `n` at
    // the furthest.
    std::size_t k = 1;
    while (k < n && p[k] != '"') k += p[k] == '\\' ? 2 : 1;
    return k == n - 1 ? Verdict::Yes : Verdict::No;
  }
  if (first == syntax::kDigit) {
    // `1_000` passes here; `0x1F`, `1.5` and `1u8` hold other bytes and go to the lexer.
    for (std::size_t k = 1; k < n; ++k) {
      if (syntax::kByteClasses.of[static_cast<unsigned char>(p[k])] != syntax::kDigit && p[k] != '_') {
        return Verdict::Unknown;
      }
    }
    return Verdict::Yes;
  }
  return Verdict::Unknown;
}

/// Whether `text` reads as exactly one token of `kind` (an identifier, raw
/// ones included, or a literal), as the receiver rebuilds it from its text.
/// A literal may also be a negative number, which the compiler can hand
/// over as one literal token.
bool one_token_text(std::string_view text, TokenKind kind) {
  const char* p = text.data();
  // Takes off one minus sign, and only before a digit: `-5` is judged as `5`, while `--5` and a
  // lone `-` keep theirs.
  if (kind == TokenKind::Literal && text.size() > 1 && p[0] == '-' && p[1] >= '0' && p[1] <= '9') {
    text.remove_prefix(1);
  }
  if (const Verdict plain = one_plain_token(text, kind); plain != Verdict::Unknown) return plain == Verdict::Yes;
  auto lexed = syntax::lex_at(text, syntax::kCallSite);
  // The last comparison demands that the token cover the whole text; one token with anything else
  // around it is refused.
  return lexed && lexed->size() == 1 && lexed->tokens[0].kind == kind && lexed->tokens[0].text == text;
}

/// The checks shared by both directions: kinds, delimiters, punctuation,
/// texts, span handles and the pairing of every Open with its Close.
Optional<std::string> check_tokens(TokenView tokens, std::uint32_t span_count) {
  const Token* const toks = tokens.data();
  const std::size_t count = tokens.size();
  // Works as a stack: the group opened last must be the first to close.
  Vec<std::size_t> open;  // indices of the groups still open
  for (std::size_t i = 0; i < count; ++i) {
    const Token& t = toks[i];
    if (syntax::location_of(t.span) >= span_count) {
      return at_token(
          i, "span handle " + std::to_string(t.span) + " is not below the span count " + std::to_string(span_count));
    }
    bool has_text = t.kind == TokenKind::Ident || t.kind == TokenKind::Literal;
    if (has_text && t.text.empty()) return at_token(i, "identifier or literal without text");
    if (!has_text && !t.text.empty()) return at_token(i, "text on a token that carries none");
    // A plain identifier (most texts) is ASCII and one token already.
    const bool plain_ident = t.kind == TokenKind::Ident && one_plain_token(t.text, t.kind) == Verdict::Yes;
    // Checks the encoding before the lexer gets the text. Plain identifiers skip both steps, being
    // ASCII and already judged.
    if (has_text && !plain_ident) {
      if (!valid_utf8(t.text)) return at_token(i, "text is not valid UTF-8");
      if (!one_token_text(t.text, t.kind)) {
        return at_token(i, t.kind == TokenKind::Ident ? "text is not one identifier" : "text is not one literal");
      }
    }
    switch (t.kind) {
      case TokenKind::Ident:
      case TokenKind::Literal:
        if (t.extent != 0) return at_token(i, "extent on a token that is no delimiter");
        break;
      case TokenKind::Punct:
        if (!syntax::is_punct_byte(static_cast<unsigned char>(t.punct)))
          return at_token(i, "not a punctuation character");
        if (t.extent != 0) return at_token(i, "extent on a token that is no delimiter");
        // `i + 1 == count` stands before the look at `toks[i + 1]`, which would otherwise read
        // past the last token.
        if (t.punct == '\'' && (t.spacing != Spacing::Joint || i + 1 == count || !toks[i + 1].is_ident())) {
          return at_token(i, "`'` that starts no lifetime (a joint `'` followed by an identifier)");
        }
        break;
      case TokenKind::Open:
        // Written as a subtraction because `i < count` holds here. With 5 tokens and an Open at 2,
        // extent 2 reaches the last token and passes, while 3 is refused. Zero would make the
        // group its own end.
        if (t.extent == 0 || t.extent >= count - i) {
          return at_token(i,
                          "opening delimiter whose extent " + std::to_string(t.extent) + " points outside the stream");
        }
        open.push_back(i);
        break;
      case TokenKind::Close: {
        if (open.empty()) return at_token(i, "closing delimiter without an opening one");
        std::size_t o = open.back();
        open.pop_back();
        // Extents are distances between the two delimiters. In `( [ ] )` the outer Open at 0 has
        // extent 3 and the inner one at 1 has extent 1, so the Close at 2 must match the inner one
        // and the Close at 3 the outer.
        if (o + toks[o].extent != i) {
          return at_token(o, "opening delimiter whose extent does not reach its closing delimiter");
        }
        // A Close counts back by the same distance, so either end of a group leads to the other.
        if (t.extent != i - o) return at_token(i, "closing delimiter whose extent does not reach its opening one");
        if (toks[o].delimiter != t.delimiter)
          return at_token(i, "closing delimiter of another kind than its opening one");
        break;
      }
    }
  }
  // Reached when an extent stays within the stream but no Close answers it; the innermost such
  // group is named.
  if (!open.empty()) return at_token(open.back(), "opening delimiter that is never closed");
  return std::nullopt;
}

/// The fields of one record as written, before they are checked.
struct RawRecord {
  // The order of these fields is the byte order of a fixed record, since `record_at` fills them by
  // position. The zero defaults stand for whatever a compact record leaves out.
  std::uint8_t kind = 0;
  std::uint8_t delimiter = 0;
  std::uint8_t spacing = 0;
  std::uint8_t punct = 0;
  std::uint32_t span = 0;
  std::uint32_t extent = 0;
  std::uint32_t text_offset = 0;
  std::uint32_t text_length = 0;
};

// The tag byte of a compact record.
constexpr std::uint8_t kTagKind = 0x07;
// Kind takes bits 0 to 2, the delimiter bits 3 and 4, and the joint mark bit 5. Kind 3 with
// delimiter 2 gives 3 | 2 << 3, which is 0x13.
constexpr int kTagDelimiterShift = 3;
constexpr std::uint8_t kTagDelimiter = 0x18;
constexpr std::uint8_t kTagJoint = 0x20;
// Tag, four bytes of span, and at least one more: the punctuation byte or a one-byte text length.
// Groups take nine.
constexpr std::size_t kCompactMinRecord = 6;

// Takes the raw byte, as `CompactReader` asks before `decode_wire` has checked that the kind
// exists.
FELDANE_ALWAYS_INLINE bool carries_text(std::uint8_t kind) {
  return kind == static_cast<std::uint8_t>(TokenKind::Ident) || kind == static_cast<std::uint8_t>(TokenKind::Literal);
}
FELDANE_ALWAYS_INLINE bool is_group(std::uint8_t kind) {
  return kind == static_cast<std::uint8_t>(TokenKind::Open) || kind == static_cast<std::uint8_t>(TokenKind::Close);
}

/// Reads the records of a compact buffer one after the other; each text
/// starts where the one before ends.
class CompactReader {
 public:
  explicit CompactReader(std::span<const std::uint8_t> records)
      : at_(records.data()), end_(records.data() + records.size()) {}

  /// Reads the record of token `i`, or gives the message of what is wrong.
  Optional<std::string> next(std::size_t i, RawRecord& r) {
    // Only the tag and the span are certain at this point, hence the minus one; each branch below
    // checks for its own bytes.
    if (bytes_left() < kCompactMinRecord - 1) return at_token(i, "record runs past the records");
    const std::uint8_t tag = *at_++;
    // The mask leaves bits 6 and 7, which must be zero.
    if ((tag & ~(kTagKind | kTagDelimiter | kTagJoint)) != 0) return at_token(i, "unknown bits in the record's tag");
    // Clears what the previous record may have left, because `decode_wire` refuses fields that do
    // not belong to a token's kind.
    r = RawRecord{};
    r.kind = tag & kTagKind;
    r.delimiter = static_cast<std::uint8_t>((tag & kTagDelimiter) >> kTagDelimiterShift);
    r.spacing = (tag & kTagJoint) != 0 ? 1 : 0;
    r.span = read_u32(at_);
    at_ += 4;
    if (r.kind == static_cast<std::uint8_t>(TokenKind::Punct)) {
      if (at_ == end_) return at_token(i, "record runs past the records");
      r.punct = *at_++;
    } else if (is_group(r.kind)) {
      if (bytes_left() < 4) return at_token(i, "record runs past the records");
      r.extent = read_u32(at_);
      at_ += 4;
    } else if (carries_text(r.kind)) {
      std::uint64_t length = 0;
      // Seven bits a byte, lowest first, with the high bit set while more follow: AC 02 is 0x2C +
      // (2 << 7) = 300. Five bytes use shifts 0 to 28, so a sixth is refused at 35, and the 64-bit
      // `length` cannot overflow.
      for (int shift = 0;; shift += 7) {
        if (shift == 35) return at_token(i, "text length of more than 5 bytes");
        if (at_ == end_) return at_token(i, "record runs past the records");
        const std::uint8_t byte = *at_++;
        length |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) break;
      }
      // Both the length and the running total must fit 32 bits, or the casts below would cut them.
      // Whether the text lies inside the text area is checked by `decode_wire`.
      if (length > 0xFFFFFFFFu || text_used_ + length > 0xFFFFFFFFu) {
        return at_token(i, "text length " + std::to_string(length) + " is too large");
      }
      r.text_offset = static_cast<std::uint32_t>(text_used_);
      r.text_length = static_cast<std::uint32_t>(length);
      text_used_ += length;
    }
    return std::nullopt;
  }

  std::size_t bytes_left() const { return static_cast<std::size_t>(end_ - at_); }
  std::uint64_t text_used() const { return text_used_; }

 private:
  const std::uint8_t* at_;
  const std::uint8_t* end_;
  std::uint64_t text_used_ = 0;
};

/// The bytes of a LEB128 number.
std::size_t leb128_size(std::uint32_t v) {
  // Starts at one because zero still takes a byte: 127 needs one, 128 needs two. Must agree with
  // `write_leb128`, as buffers are allocated by this count.
  std::size_t n = 1;
  while (v >= 0x80) {
    v >>= 7;
    ++n;
  }
  return n;
}

std::uint8_t* write_leb128(std::uint8_t* out, std::uint32_t v) {
  // 300 is written as AC, its low seven bits with the continuation bit, and then 02.
  while (v >= 0x80) {
    *out++ = static_cast<std::uint8_t>(v | 0x80);
    v >>= 7;
  }
  *out++ = static_cast<std::uint8_t>(v);
  return out;
}

/// The record at `p`, in the fixed form.
RawRecord record_at(const std::uint8_t* p) {
  return {p[0], p[1], p[2], p[3], read_u32(p + 4), read_u32(p + 8), read_u32(p + 12), read_u32(p + 16)};
}

/// The fixed-form records of `tokens`, written at `out`, which moves past
/// them.
void write_records(TokenView tokens, std::uint8_t*& out) {
  // Runs in step with the text copying at the end of `write_wire`: both go through the tokens in
  // order, with no gap between texts. The total fits 32 bits because `wire_size` has checked it.
  std::uint32_t offset = 0;
  for (const Token *p = tokens.data(), *end = p + tokens.size(); p != end; ++p) {
    const Token& t = *p;
    bool group = t.kind == TokenKind::Open || t.kind == TokenKind::Close;
    bool punct = t.kind == TokenKind::Punct;
    *out++ = static_cast<std::uint8_t>(t.kind);
    *out++ = group ? static_cast<std::uint8_t>(t.delimiter) : 0;
    *out++ = punct ? static_cast<std::uint8_t>(t.spacing) : 0;
    *out++ = punct ? static_cast<std::uint8_t>(t.punct) : 0;
    out = write_u32(out, t.span);
    out = write_u32(out, t.extent);
    // A token without text must carry offset 0, or decoding refuses it. Texts `ab`, none and `cde`
    // get offsets 0, 0 and 2.
    out = write_u32(out, t.text.empty() ? 0 : offset);
    out = write_u32(out, static_cast<std::uint32_t>(t.text.size()));
    offset += static_cast<std::uint32_t>(t.text.size());
  }
}

/// The compact records of `tokens`, written at `out`, which moves past them.
void write_compact_records(TokenView tokens, std::uint8_t*& out) {
  for (const Token *p = tokens.data(), *end = p + tokens.size(); p != end; ++p) {
    const Token& t = *p;
    const bool group = t.kind == TokenKind::Open || t.kind == TokenKind::Close;
    const bool punct = t.kind == TokenKind::Punct;
    std::uint8_t tag = static_cast<std::uint8_t>(t.kind);
    // Delimiter and spacing go into the tag only for the kinds that own them, since decoding
    // refuses those bits on any other.
    if (group) tag |= static_cast<std::uint8_t>(static_cast<std::uint8_t>(t.delimiter) << kTagDelimiterShift);
    if (punct && t.spacing == Spacing::Joint) tag |= kTagJoint;
    *out++ = tag;
    out = write_u32(out, t.span);
    if (punct) {
      *out++ = static_cast<std::uint8_t>(t.punct);
    } else if (group) {
      out = write_u32(out, t.extent);
    } else {
      // No offset is written: the reader adds up the lengths, so texts must follow in token order.
      out = write_leb128(out, static_cast<std::uint32_t>(t.text.size()));
    }
  }
}

}  // namespace

// The same test `check_tokens` applies to punctuation; the cast keeps a negative `char` from being
// taken as a negative value.
bool is_wire_punct(char c) { return syntax::is_punct_byte(static_cast<unsigned char>(c)); }

// Checks run from the outside in: header, total size, each record, then the stream as a whole.
// Each step relies on the ones before it, and the first fault ends decoding with its message.
Expected<WireTokens, std::string> decode_wire(std::span<const std::uint8_t> bytes, WireTexts texts) {
  if (bytes.size() < kWireHeaderSize) {
    return "buffer of " + std::to_string(bytes.size()) + " bytes is shorter than the header";
  }
  const std::uint32_t magic = read_u32(bytes.data());
  if (magic != kWireMagic && magic != kCompactWireMagic) {
    return std::string("buffer does not start with the wire magic");
  }
  if (std::uint32_t version = read_u32(bytes.data() + 4); version != kWireVersion) {
    return "unsupported wire version " + std::to_string(version);
  }
  WireTokens out;
  out.form = magic == kCompactWireMagic ? WireForm::Compact : WireForm::Fixed;
  out.span_count = read_u32(bytes.data() + 8);
  if (out.span_count == 0) return std::string("span count 0 leaves no handle for the call site");
  // Held in 64 bits so that the size sums below cannot wrap, whatever 32-bit counts the header
  // gives.
  std::uint64_t token_count = read_u32(bytes.data() + 12);
  std::uint64_t text_len = read_u32(bytes.data() + 16);
  const bool compact = out.form == WireForm::Compact;
  std::uint64_t text_start = 0;
  if (compact) {
    // The records fill what the header and the text area leave.
    if (bytes.size() < kWireHeaderSize + text_len ||
        bytes.size() - kWireHeaderSize - text_len < token_count * kCompactMinRecord) {
      return "buffer of " + std::to_string(bytes.size()) + " bytes is too short for " + std::to_string(token_count) +
             " records and " + std::to_string(text_len) + " bytes of text";
    }
    text_start = bytes.size() - text_len;
  } else {
    text_start = kWireHeaderSize + token_count * kWireRecordSize;
    std::uint64_t expected_size = text_start + text_len;
    if (bytes.size() != expected_size) {
      return "buffer of " + std::to_string(bytes.size()) + " bytes where the header announces " +
             std::to_string(expected_size);
    }
  }
  std::string_view text(reinterpret_cast<const char*>(bytes.data()) + text_start, static_cast<std::size_t>(text_len));
  // Built for either form but read only for the compact one. It ends where the text area starts,
  // so a record cannot run into the texts.
  CompactReader compact_records(bytes.subspan(kWireHeaderSize, static_cast<std::size_t>(text_start) - kWireHeaderSize));

  // The tokens are written in place, and their texts are slices of one
  // copy of the text area, or of the text area itself.
  out.tokens.tokens.resize(static_cast<std::size_t>(token_count), Token{});
  // Stays valid through the loop, as the tokens have their final count already.
  Token* const tokens = out.tokens.tokens.data();
  const std::size_t text_size = text.size();
  const bool borrowed = texts == WireTexts::Borrowed;
  // Borrowed texts point into `bytes`, so the caller has to keep that buffer for as long as the
  // tokens use them.
  const char* const kept = borrowed ? text.data() : out.tokens.texts.keep(text).data();
  const std::uint8_t* const fixed_records = bytes.data() + kWireHeaderSize;
  for (std::size_t i = 0; i < token_count; ++i) {
    RawRecord r;
    if (compact) {
      if (auto fault = compact_records.next(i, r)) return *std::move(fault);
    } else {
      r = record_at(fixed_records + i * kWireRecordSize);
    }
    const std::uint8_t kind = r.kind;
    const std::uint8_t delimiter = r.delimiter;
    const std::uint8_t spacing = r.spacing;
    const std::uint8_t punct = r.punct;
    const std::uint32_t offset = r.text_offset;
    const std::uint32_t length = r.text_length;
    // Has to come before the cast to `TokenKind`: a fixed record can hold any byte here, and a
    // compact tag any value up to 7.
    if (kind > static_cast<std::uint8_t>(TokenKind::Close)) return at_token(i, "unknown kind " + std::to_string(kind));
    Token& t = tokens[i];
    t.kind = static_cast<TokenKind>(kind);
    t.span = r.span;
    t.extent = r.extent;
    bool group = t.kind == TokenKind::Open || t.kind == TokenKind::Close;
    if (group) {
      if (delimiter > static_cast<std::uint8_t>(Delimiter::None)) {
        return at_token(i, "unknown delimiter " + std::to_string(delimiter));
      }
      t.delimiter = static_cast<Delimiter>(delimiter);
    } else if (delimiter != 0) {
      // Fields foreign to a token's kind must be zero rather than being ignored; the same goes for
      // spacing, punctuation and text ranges below.
      return at_token(i, "delimiter on a token that is no delimiter");
    }
    if (t.kind == TokenKind::Punct) {
      if (spacing > static_cast<std::uint8_t>(Spacing::Joint))
        return at_token(i, "unknown spacing " + std::to_string(spacing));
      t.spacing = static_cast<Spacing>(spacing);
      t.punct = static_cast<char>(punct);
    } else if (spacing != 0 || punct != 0) {
      return at_token(i, "spacing or punctuation on a token that is no punctuation");
    }
    if (t.kind == TokenKind::Ident || t.kind == TokenKind::Literal) {
      // The offset is tested first so that the subtraction cannot wrap. In an area of 10 bytes,
      // offset 8 leaves room for 2, and length 3 is refused.
      if (offset > text_size || length > text_size - offset) {
        return at_token(i, "text range " + std::to_string(offset) + "+" + std::to_string(length) +
                               " runs past the text area of " + std::to_string(text_size) + " bytes");
      }
      if (length > syntax::TokenText::kMaxSize)
        return at_token(i, "text of " + std::to_string(length) + " bytes is too long");
      const std::string_view slice(kept + offset, length);
      t.text = borrowed ? syntax::TokenText::borrowed(slice) : syntax::TokenText(slice);
    } else if (offset != 0 || length != 0) {
      return at_token(i, "text range on a token that carries no text");
    }
  }
  // The header may announce fewer tokens than the record area holds.
  if (compact && compact_records.bytes_left() != 0) {
    return std::to_string(compact_records.bytes_left()) + " bytes of records after the last token";
  }
  // Waits until all tokens are filled in, since pairing and lifetimes look at other tokens.
  if (auto fault = check_tokens(out.tokens, out.span_count)) return *std::move(fault);
  // Compact texts have to use up the text area exactly; fixed records name their own offsets and
  // are not held to this.
  if (compact && compact_records.text_used() != text_len) {
    return "the texts take " + std::to_string(compact_records.text_used()) + " of the " + std::to_string(text_len) +
           " bytes of the text area";
  }
  return out;
}

Expected<std::size_t, std::string> wire_size(TokenView tokens, std::uint32_t span_count, WireForm form) {
  // Asked apart from the token checks, which would let an empty stream pass with a span count of
  // 0.
  if (span_count == 0) return std::string("span count 0 leaves no handle for the call site");
  if (auto fault = check_tokens(tokens, span_count)) return *std::move(fault);
  const Token* const begin = tokens.data();
  const Token* const end = begin + tokens.size();
  std::size_t text_len = 0;
  for (const Token* p = begin; p != end; ++p) text_len += p->text.size();
  std::uint64_t limit = 0xFFFFFFFFu;
  // Counts and offsets are 32 bits wide on the wire; the casts in the writers rely on this test.
  if (tokens.size() > limit || text_len > limit) return std::string("token stream too large for the wire format");
  if (form == WireForm::Fixed) return kWireHeaderSize + tokens.size() * kWireRecordSize + text_len;
  std::size_t records = 0;
  for (const Token* p = begin; p != end; ++p) {
    const Token& t = *p;
    // Tag and span, then what the kind adds. An identifier `foo` takes 5 + 1 bytes of record and 3
    // of text.
    records += 1 + 4;
    if (t.kind == TokenKind::Punct) {
      records += 1;
    } else if (t.kind == TokenKind::Open || t.kind == TokenKind::Close) {
      records += 4;
    } else {
      records += leb128_size(static_cast<std::uint32_t>(t.text.size()));
    }
  }
  return kWireHeaderSize + records + text_len;
}

// `wire_size` must have succeeded for the same tokens, span count and form, and `out` must have
// room for the size it gave; nothing is checked again here.
void write_wire(TokenView tokens, std::uint32_t span_count, std::uint8_t* out, WireForm form) {
  const Token* const begin = tokens.data();
  const Token* const end = begin + tokens.size();
  std::size_t text_len = 0;
  for (const Token* p = begin; p != end; ++p) text_len += p->text.size();
  out = write_u32(out, form == WireForm::Compact ? kCompactWireMagic : kWireMagic);
  out = write_u32(out, kWireVersion);
  out = write_u32(out, span_count);
  out = write_u32(out, static_cast<std::uint32_t>(tokens.size()));
  out = write_u32(out, static_cast<std::uint32_t>(text_len));
  if (form == WireForm::Compact) {
    write_compact_records(tokens, out);
  } else {
    write_records(tokens, out);
  }
  for (const Token* p = begin; p != end; ++p) {
    const std::size_t size = p->text.size();
    // `memcpy` does not accept a null pointer even for zero bytes, so empty texts skip it.
    if (size != 0) std::memcpy(out, p->text.data(), size);
    out += size;
  }
}

Expected<Vec<std::uint8_t>, std::string> encode_wire(TokenView tokens, std::uint32_t span_count, WireForm form) {
  auto size = wire_size(tokens, span_count, form);
  if (!size) return std::move(size).error();
  Vec<std::uint8_t> out(*size);
  write_wire(tokens, span_count, out.data(), form);
  return out;
}

}  // namespace feldane::bridge
