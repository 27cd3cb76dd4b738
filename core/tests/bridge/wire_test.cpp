/*
 * Tests decode_wire and encode_wire against buffers laid out by hand, so the expected bytes do not
 * come from the encoder itself. The sample buffer is the common base: with() changes its contents
 * before they become bytes, and patched() changes one byte afterwards. The malformed table pairs
 * broken buffers with a part of the error each must cause. Encoding is tested from the other side,
 * by decoding the sample, damaging the token stream and expecting encode_wire to refuse it.
 */
#include "bridge/wire.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/wire_builder.hpp"

namespace feldane::bridge {
namespace {

using syntax::Delimiter;
using syntax::Spacing;
using syntax::TokenKind;
using testing::RawBuffer;
using testing::sample_buffer;

TEST(Wire, DecodesEveryKindOfToken) {
  auto decoded = decode_wire(sample_buffer().bytes());
  ASSERT_TRUE(decoded) << decoded.error();
  const auto& t = decoded->tokens.tokens;
  ASSERT_EQ(t.size(), 10u);
  EXPECT_EQ(decoded->span_count, 9u);
  EXPECT_EQ(t[0].kind, TokenKind::Ident);
  EXPECT_EQ(t[0].text, "r#type");
  EXPECT_TRUE(t[1].is_punct('\''));
  EXPECT_EQ(t[1].spacing, Spacing::Joint);
  EXPECT_EQ(t[2].text, "a");
  EXPECT_TRUE(t[3].is_open(Delimiter::Parenthesis));
  // The extent counts tokens from the opening delimiter to its partner: 3 + 4 = 7, the Close
  // checked below.
  EXPECT_EQ(t[3].extent, 4u);
  EXPECT_TRUE(t[4].is_open(Delimiter::Bracket));
  EXPECT_EQ(t[5].kind, TokenKind::Literal);
  EXPECT_EQ(t[5].text, "1u8");
  EXPECT_EQ(t[5].span, 6u);
  EXPECT_EQ(t[7].kind, TokenKind::Close);
  EXPECT_EQ(t[7].span, 8u);
  EXPECT_EQ(t[9].spacing, Spacing::Alone);
}

// Compares with bytes the encoder did not write, so a layout mistake shared by encoder and decoder
// still shows. It also fixes the text area: texts stand in token order without gaps, `r#type` at
// 0, `a` at 6 and `1u8` at 7.
TEST(Wire, EncodingWhatWasDecodedGivesTheSameBytes) {
  Vec<std::uint8_t> bytes = sample_buffer().bytes();
  auto decoded = decode_wire(bytes);
  ASSERT_TRUE(decoded) << decoded.error();
  auto encoded = encode_wire(decoded->tokens, decoded->span_count);
  ASSERT_TRUE(encoded) << encoded.error();
  EXPECT_EQ(encoded.value(), bytes);
}

TEST(Wire, EmptyStreamRoundTrips) {
  RawBuffer b;
  // One is the lowest count that decodes, because a count of 0 leaves no call-site handle. The
  // buffer is then the 20-byte header alone.
  b.span_count = 1;
  auto decoded = decode_wire(b.bytes());
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_TRUE(decoded->tokens.empty());
  auto encoded = encode_wire(decoded->tokens, 1);
  ASSERT_TRUE(encoded);
  EXPECT_EQ(encoded.value(), b.bytes());
}

TEST(Wire, BorrowedTextsViewTheBufferInEitherForm) {
  // Both buffers must outlive the streams decoded from them with borrowed texts, because those
  // texts point into the buffers.
  const Vec<std::uint8_t> fixed = sample_buffer().bytes();
  auto copied = decode_wire(fixed);
  ASSERT_TRUE(copied) << copied.error();
  const auto compact = encode_wire(copied->tokens, copied->span_count, WireForm::Compact);
  ASSERT_TRUE(compact) << compact.error();
  // No form is passed to decode_wire, so it must tell fixed from compact by the buffer itself.
  for (const Vec<std::uint8_t>* bytes : {&fixed, &compact.value()}) {
    auto decoded = decode_wire(*bytes, WireTexts::Borrowed);
    ASSERT_TRUE(decoded) << decoded.error();
    const auto* begin = reinterpret_cast<const char*>(bytes->data());
    const Vec<syntax::Token>& t = decoded->tokens.tokens;
    ASSERT_EQ(t.size(), copied->tokens.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
      EXPECT_EQ(t[i].text, copied->tokens.tokens[i].text) << i;
      EXPECT_EQ(t[i].span, copied->tokens.tokens[i].span) << i;
      if (t[i].text.empty()) continue;
      EXPECT_TRUE(t[i].text.is_borrowed()) << i;
      EXPECT_GE(t[i].text.data(), begin) << i;
      // A text may end exactly where the buffer ends, as `1u8` does in the fixed form, hence LE
      // and not LT.
      EXPECT_LE(t[i].text.data() + t[i].text.size(), begin + bytes->size()) << i;
    }
    // A copy of the stream takes no copy of the borrowed texts; owning them
    // makes the stream independent of the buffer.
    syntax::TokenStream owned = decoded->tokens;
    owned.own_borrowed_texts();
    for (const syntax::Token& token : owned.tokens) {
      if (token.text.empty()) continue;
      EXPECT_FALSE(token.text.data() >= begin && token.text.data() < begin + bytes->size());
    }
    // The form has to be passed on, or the compact buffer would be compared with bytes in the
    // default form.
    auto again = encode_wire(owned, decoded->span_count, decoded->form);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again.value(), *bytes);
  }
}

// Keeps a function and not a finished buffer, so a broken buffer is built when its case runs and
// not while the table is initialised.
struct MalformedCase {
  const char* name;
  std::function<Vec<std::uint8_t>()> make;
  const char* message;  // a part of the expected message
};

// Applies `change` before the bytes are made, so token count and text length follow the changed
// contents. A case that damages a record then gets past the size check and reaches the check on
// that record.
Vec<std::uint8_t> with(const std::function<void(RawBuffer&)>& change) {
  RawBuffer b = sample_buffer();
  change(b);
  return b.bytes();
}

/// A record of `kind` (0 identifier, 2 literal) whose text, appended to the
/// buffer's text area, is `text`.
testing::RawRecord text_token(RawBuffer& b, std::uint8_t kind, std::string_view text) {
  // The offset is the size before the append, so a text added to the sample starts at 10. Texts
  // already there keep their offsets, and bytes that no record uses any longer stay in the buffer,
  // which decoding accepts.
  testing::RawRecord r{
      kind, 0, 0, 0, 1, 0, static_cast<std::uint32_t>(b.text.size()), static_cast<std::uint32_t>(text.size())};
  b.text += text;
  return r;
}

// Header and records take 20 bytes each, so token n starts at 20 + 20 * n, with kind, delimiter,
// spacing and punct at 0 to 3 from there: 20 + 3 * 20 + 1 is the delimiter of token 3. The index
// is not checked and must lie below the sample's 230 bytes.
Vec<std::uint8_t> patched(std::size_t at, std::uint8_t value) {
  Vec<std::uint8_t> bytes = sample_buffer().bytes();
  bytes[at] = value;
  return bytes;
}

using testing::close;
using testing::ident;
using testing::literal;
using testing::open;
using testing::punct;

// Several numbers sit just past a limit. The sample has 10 bytes of text, so 7 + 4 = 11 runs one
// byte over, and 0xFFFFFFFF + 2 would wrap to 1 in 32 bits and look valid. Span handle 9 equals
// the span count and is the first one refused; resolved_at_call_site(9) gives 2147483657, which is
// 2^31 + 9, and the limit still applies to the 9. An opening extent of 7 at token 3 points to 10,
// one past the last token.
const MalformedCase kMalformed[] = {
    {"empty buffer", [] { return Vec<std::uint8_t>{}; }, "shorter than the header"},
    {"truncated header", [] { return Vec<std::uint8_t>(19); }, "shorter than the header"},
    {"bad magic", [] { return with([](RawBuffer& b) { b.magic = 0x12345678; }); }, "magic"},
    {"bad version", [] { return with([](RawBuffer& b) { b.version = 2; }); }, "unsupported wire version 2"},
    {"no call-site handle", [] { return with([](RawBuffer& b) { b.span_count = 0; }); }, "span count 0"},
    {"truncated text",
     [] {
       auto bytes = sample_buffer().bytes();
       bytes.pop_back();
       return bytes;
     },
     "where the header announces"},
    {"truncated records",
     [] {
       auto bytes = sample_buffer().bytes();
       // Cuts inside the fourth record: the header, three whole records and 7 bytes of the next
       // make 87 bytes, while the header still announces ten records.
       bytes.resize(20 + 3 * 20 + 7);
       return bytes;
     },
     "where the header announces"},
    {"trailing byte",
     [] {
       auto bytes = sample_buffer().bytes();
       bytes.push_back(0);
       return bytes;
     },
     "where the header announces"},
    {"huge token count",
     [] {
       auto bytes = sample_buffer().bytes();
       // Bytes 12 to 15 hold the token count. The size this implies, about 86 billion bytes, does
       // not fit in 32 bits, and the case still expects the plain size mismatch.
       bytes[12] = bytes[13] = bytes[14] = bytes[15] = 0xFF;
       return bytes;
     },
     "where the header announces"},
    {"unknown kind", [] { return patched(20, 9); }, "token 0: unknown kind 9"},
    {"unknown delimiter", [] { return patched(20 + 3 * 20 + 1, 4); }, "token 3: unknown delimiter 4"},
    {"delimiter on an ident", [] { return patched(20 + 1, 1); }, "token 0: delimiter on a token"},
    {"unknown spacing", [] { return patched(20 + 20 + 2, 2); }, "token 1: unknown spacing 2"},
    {"spacing on an ident", [] { return patched(20 + 2, 1); }, "token 0: spacing or punctuation"},
    {"letter as punctuation", [] { return patched(20 + 20 + 3, 'x'); }, "token 1: not a punctuation character"},
    {"zero as punctuation", [] { return patched(20 + 20 + 3, 0); }, "token 1: not a punctuation character"},
    {"text offset past the end", [] { return with([](RawBuffer& b) { b.records[0] = ident(11, 1); }); },
     "token 0: text range 11+1 runs past"},
    {"text length past the end", [] { return with([](RawBuffer& b) { b.records[5] = literal(7, 4); }); },
     "token 5: text range"},
    {"text range overflowing", [] { return with([](RawBuffer& b) { b.records[0] = ident(0xFFFFFFFF, 2); }); },
     "token 0: text range"},
    {"empty identifier", [] { return with([](RawBuffer& b) { b.records[0] = ident(0, 0); }); },
     "token 0: identifier or literal without text"},
    {"text on punctuation", [] { return with([](RawBuffer& b) { b.records[1] = {1, 0, 1, '\'', 2, 0, 0, 1}; }); },
     "token 1: text range on a token"},
    {"invalid UTF-8",
     [] {
       return with([](RawBuffer& b) {
         // 0xC3 opens a two-byte UTF-8 sequence, but the text of token 2 is one byte long and ends
         // before the second.
         b.text[6] = static_cast<char>(0xC3);
         b.records[2] = ident(6, 1, 3);
       });
     },
     "token 2: text is not valid UTF-8"},
    // Texts the receiver could not rebuild as the one token they claim to be.
    {"identifier of two words", [] { return with([](RawBuffer& b) { b.records[2] = text_token(b, 0, "a b"); }); },
     "token 2: text is not one identifier"},
    {"control character as identifier",
     [] { return with([](RawBuffer& b) { b.records[2] = text_token(b, 0, "\x04"); }); },
     "token 2: text is not one identifier"},
    {"identifier with a space before it",
     [] { return with([](RawBuffer& b) { b.records[2] = text_token(b, 0, " a"); }); },
     "token 2: text is not one identifier"},
    {"lifetime as identifier", [] { return with([](RawBuffer& b) { b.records[2] = text_token(b, 0, "'a"); }); },
     "token 2: text is not one identifier"},
    {"literal as identifier", [] { return with([](RawBuffer& b) { b.records[0] = ident(7, 3, 1); }); },
     "token 0: text is not one identifier"},
    {"identifier as literal", [] { return with([](RawBuffer& b) { b.records[5] = literal(6, 1, 6); }); },
     "token 5: text is not one literal"},
    {"two literals", [] { return with([](RawBuffer& b) { b.records[5] = text_token(b, 2, "1 2"); }); },
     "token 5: text is not one literal"},
    {"unterminated string", [] { return with([](RawBuffer& b) { b.records[5] = text_token(b, 2, "\"x"); }); },
     "token 5: text is not one literal"},
    {"string whose last quote is escaped",
     [] { return with([](RawBuffer& b) { b.records[5] = text_token(b, 2, "\"x\\\""); }); },
     "token 5: text is not one literal"},
    {"two strings", [] { return with([](RawBuffer& b) { b.records[5] = text_token(b, 2, "\"x\"\"y\""); }); },
     "token 5: text is not one literal"},
    {"number and identifier", [] { return with([](RawBuffer& b) { b.records[5] = text_token(b, 2, "1 x"); }); },
     "token 5: text is not one literal"},
    {"identifier with a dash", [] { return with([](RawBuffer& b) { b.records[2] = text_token(b, 0, "a-b"); }); },
     "token 2: text is not one identifier"},
    {"number as identifier", [] { return with([](RawBuffer& b) { b.records[2] = text_token(b, 0, "1"); }); },
     "token 2: text is not one identifier"},
    {"negated identifier as literal", [] { return with([](RawBuffer& b) { b.records[5] = text_token(b, 2, "-x"); }); },
     "token 5: text is not one literal"},
    // A quote that the receiver could not rebuild as the start of a lifetime.
    {"quote alone", [] { return patched(20 + 20 + 2, 0); }, "token 1: `'` that starts no lifetime"},
    {"quote before a literal", [] { return with([](RawBuffer& b) { b.records[2] = literal(7, 3, 3); }); },
     "token 1: `'` that starts no lifetime"},
    {"quote at the end", [] { return with([](RawBuffer& b) { b.records[9] = punct('\'', 1, 2); }); },
     "token 9: `'` that starts no lifetime"},
    {"unknown span handle", [] { return with([](RawBuffer& b) { b.records[2].span = 9; }); },
     "token 2: span handle 9 is not below the span count 9"},
    {"unknown span handle resolved at the call site",
     [] { return with([](RawBuffer& b) { b.records[2].span = syntax::resolved_at_call_site(9); }); },
     "token 2: span handle 2147483657 is not below the span count 9"},
    {"extent on an ident", [] { return with([](RawBuffer& b) { b.records[0].extent = 1; }); },
     "token 0: extent on a token"},
    {"open with zero extent", [] { return with([](RawBuffer& b) { b.records[3].extent = 0; }); },
     "token 3: opening delimiter whose extent 0"},
    {"open past the end", [] { return with([](RawBuffer& b) { b.records[3].extent = 7; }); },
     "token 3: opening delimiter whose extent 7 points outside"},
    {"open extent short of its close", [] { return with([](RawBuffer& b) { b.records[3].extent = 3; }); },
     "token 3: opening delimiter whose extent does not reach"},
    {"close extent wrong", [] { return with([](RawBuffer& b) { b.records[7].extent = 3; }); },
     "token 7: closing delimiter whose extent does not reach"},
    {"mismatched delimiters", [] { return with([](RawBuffer& b) { b.records[7].delimiter = 1; }); },
     "token 7: closing delimiter of another kind"},
    {"close without open",
     [] {
       return with([](RawBuffer& b) {
         b.records = {close(0, 0)};
         b.text.clear();
       });
     },
     "token 0: closing delimiter without an opening one"},
    {"open never closed",
     [] {
       return with([](RawBuffer& b) {
         // The extent 1 points at the comma, inside the stream, so the bounds are kept and the
         // missing close is what must be reported.
         b.records = {open(0, 1), punct(',')};
         b.text.clear();
       });
     },
     "token 0: opening delimiter that is never closed"},
    {"crossing groups",
     [] {
       return with([](RawBuffer& b) {
         // Each extent reaches a delimiter of its own kind, 0 with 2 and 1 with 3, so checking the
         // pairs alone would pass. The nesting is what fails: when token 2 closes, the innermost
         // open group is token 1, whose extent leads to 3.
         b.records = {open(0, 2), open(2, 2), close(0, 2), close(2, 2)};
         b.text.clear();
       });
     },
     "token 1: opening delimiter whose extent does not reach"},
};

TEST(Wire, AcceptsEveryTextThatIsOneToken) {
  // Keywords and raw identifiers are identifiers; a negative number is one
  // literal, as the compiler may hand it over.
  for (const char* text : {"fn", "self", "_", "r#type", "x\u00e9", "br", "a1_"}) {
    // Record 2 follows the joint `'`, so each text must also be accepted as what comes after a
    // lifetime's quote.
    auto decoded = decode_wire(with([&](RawBuffer& b) { b.records[2] = text_token(b, 0, text); }));
    EXPECT_TRUE(decoded) << text << ": " << decoded.error();
  }
  // The last text is a string of one escaped backslash: the two backslashes form a pair, so the
  // final quote closes it. In the malformed table a single backslash escapes the last quote and
  // leaves the string open.
  for (const char* text :
       {"-1", "-1.5e3f64", "\"a b\"", "r#\"x\"#", "b'x'", "'c'", "1u8", "1_000", "\"a\\\"b\"", "\"\"", "\"\\\\\""}) {
    auto decoded = decode_wire(with([&](RawBuffer& b) { b.records[5] = text_token(b, 2, text); }));
    EXPECT_TRUE(decoded) << text << ": " << decoded.error();
  }
}

TEST(Wire, RejectsMalformedBuffersWithAClearMessage) {
  for (const MalformedCase& c : kMalformed) {
    Vec<std::uint8_t> bytes = c.make();
    auto decoded = decode_wire(bytes);
    // Stops the whole test, since error() is read next and a decoded result has none.
    ASSERT_FALSE(decoded) << c.name;
    EXPECT_NE(decoded.error().find(c.message), std::string::npos)
        << c.name << ": got \"" << decoded.error() << "\", expected a message with \"" << c.message << "\"";
  }
}

TEST(Wire, EncodingRejectsTokensTheReceiverCannotRebuild) {
  auto decoded = decode_wire(sample_buffer().bytes());
  ASSERT_TRUE(decoded);
  struct Case {
    const char* name;
    std::function<void(syntax::TokenStream&)> change;
    std::uint32_t span_count;
    const char* message;
  };
  // Each case damages a valid stream in one place or lowers the span count. With a count of 8,
  // handles 1 to 7 still pass and token 7 with handle 8 is the first refused. Putting `;` at token
  // 7 leaves the brackets at 4 and 6 closed, so the report falls on the parenthesis at token 3.
  const Case cases[] = {
      {"handle unknown to the receiver", [](syntax::TokenStream&) {}, 8, "token 7: span handle 8"},
      {"no call-site handle", [](syntax::TokenStream&) {}, 0, "span count 0"},
      {"unclosed group",
       [](syntax::TokenStream& s) { s.tokens[7] = syntax::Token::punct_char(';', Spacing::Alone, 1); }, 9,
       "token 3: opening delimiter that is never closed"},
      {"empty literal", [](syntax::TokenStream& s) { s.tokens[5].text = std::string_view(); }, 9,
       "token 5: identifier or literal"},
      {"text on punctuation", [](syntax::TokenStream& s) { s.tokens[1].text = "'"; }, 9, "token 1: text on a token"},
      {"letter as punctuation", [](syntax::TokenStream& s) { s.tokens[9].punct = 'a'; }, 9, "token 9: not a punct"},
      {"quote alone", [](syntax::TokenStream& s) { s.tokens[1].spacing = Spacing::Alone; }, 9,
       "token 1: `'` that starts no lifetime"},
      {"identifier of two words", [](syntax::TokenStream& s) { s.tokens[2].text = "a b"; }, 9,
       "token 2: text is not one identifier"},
      {"identifier as literal", [](syntax::TokenStream& s) { s.tokens[5].text = "a"; }, 9,
       "token 5: text is not one literal"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one change from reaching the next.
    syntax::TokenStream tokens = decoded->tokens;
    c.change(tokens);
    auto encoded = encode_wire(tokens, c.span_count);
    ASSERT_FALSE(encoded) << c.name;
    EXPECT_NE(encoded.error().find(c.message), std::string::npos) << c.name << ": got \"" << encoded.error() << "\"";
  }
}

}  // namespace
}  // namespace feldane::bridge
