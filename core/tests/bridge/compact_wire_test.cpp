// The compact form of the wire format, in which items come and the engine
// answers: its bytes as documented and as the macro crate writes them, the
// same tokens as the fixed form, and a clear message for every kind of
// broken buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bridge/c_api.h"
#include "bridge/wire.hpp"
#include "bridge/wire_builder.hpp"
#include "syntax/lexer.hpp"
#include "syntax/printer.hpp"
#include "util/tsv_table.hpp"

namespace feldane::bridge {
namespace {

using syntax::Spacing;
using syntax::Token;
using testing::sample_buffer;

/// The sample tokens (every kind, nested groups, a joint punct, a raw
/// identifier), one of them carrying the resolved-at-call-site flag.
syntax::TokenStream sample_tokens() {
  auto decoded = decode_wire(sample_buffer().bytes());
  if (!decoded) throw std::runtime_error(decoded.error());
  syntax::TokenStream tokens = std::move(decoded->tokens);
  // Sets the flag in the handle's top bit, so a writer or reader that drops that bit fails the
  // comparisons below.
  tokens.tokens[2].span = syntax::resolved_at_call_site(3);
  return tokens;
}

// The default of 9 is the sample's own span count. Failure throws, because the ASSERT macros only
// work in functions that return void; gtest reports the exception as a failed test.
Vec<std::uint8_t> compact(const syntax::TokenStream& tokens, std::uint32_t span_count = 9) {
  auto encoded = encode_wire(tokens, span_count, WireForm::Compact);
  if (!encoded) throw std::runtime_error(encoded.error());
  return std::move(encoded).value();
}

TEST(CompactWire, WritesTheDocumentedBytes) {
  syntax::TokenStream tokens;
  tokens.push(Token::ident("ab", 5));
  tokens.push(Token::punct_char(':', Spacing::Joint, syntax::resolved_at_call_site(2)));
  tokens.push_group(syntax::Delimiter::Bracket, 3, 4, syntax::TokenView{});
  // After the first eight bytes the header holds three little-endian counts: 6 spans, 4 tokens, 2
  // bytes of text. The group makes two records, open and close, so three pushes give four tokens.
  // In a tag the low three bits are the kind, the next two the delimiter and 0x20 marks a joint
  // punct: 0x21 is kind 1 and joint. The texts stand together after the last record.
  const Vec<std::uint8_t> expected = {0x46, 0x4C, 0x44, 0x43, 1,    0,   0, 0, 6, 0,
                                      0,    0,    4,    0,    0,    0,   2, 0, 0, 0,  // header
                                      0x00, 5,    0,    0,    0,    2,                // ident, length 2
                                      0x21, 2,    0,    0,    0x80, ':',              // joint punct, flagged handle
                                      0x13, 3,    0,    0,    0,    1,   0, 0, 0,     // open bracket, extent 1
                                      0x14, 4,    0,    0,    0,    1,   0, 0, 0,     // close bracket
                                      'a',  'b'};
  EXPECT_EQ(compact(tokens, 6), expected);
}

// Takes two digits per byte; a last digit without a partner is dropped, and a pair that does not
// start with a hex digit makes std::stoul throw.
Vec<std::uint8_t> from_hex(const std::string& hex) {
  Vec<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

TEST(CompactWire, ReadsItemsAsTheMacroCrateWritesThem) {
  // The table the macro crate's tests check its encoder against.
  for (const feldane::testing::TsvRow& row : feldane::testing::read_tsv("compact_wire.tsv", 3)) {
    // The columns are the source text, the span count in decimal and the encoded bytes in hex.
    const std::string& source = row.columns[0];
    const Vec<std::uint8_t> bytes = from_hex(row.columns[2]);
    auto decoded = decode_wire(bytes);
    ASSERT_TRUE(decoded) << row.line << ": " << decoded.error();
    EXPECT_EQ(decoded->form, WireForm::Compact) << row.line;
    EXPECT_EQ(decoded->span_count, std::stoul(row.columns[1])) << row.line;
    // These handles differ from the decoded ones, so the two streams are compared in canonical
    // form, which leaves handles out.
    auto lexed = syntax::lex_at(source, syntax::kCallSite);
    ASSERT_TRUE(lexed) << row.line;
    EXPECT_EQ(syntax::canonical_tokens(decoded->tokens), syntax::canonical_tokens(*lexed)) << row.line;
    // Every token has its own handle, counted from 1 in stream order.
    for (std::size_t i = 0; i < decoded->tokens.size(); ++i) {
      // A wrong handle would not show in the canonical text, so it is checked here on its own.
      EXPECT_EQ(decoded->tokens.tokens[i].span, i + 1) << row.line << ": token " << i;
    }
    // Encoding again must give the very same bytes, so both writers have to make the same choices,
    // down to the order of the texts.
    EXPECT_EQ(compact(decoded->tokens, decoded->span_count), bytes) << row.line;
  }
}

TEST(CompactWire, CarriesTheSameTokensAsTheFixedForm) {
  const syntax::TokenStream tokens = sample_tokens();
  const Vec<std::uint8_t> bytes = compact(tokens);
  auto fixed = encode_wire(tokens, 9);
  ASSERT_TRUE(fixed);
  // Guards the point of the compact form: under half the size of the fixed one for the same
  // tokens.
  EXPECT_LT(bytes.size(), fixed->size() / 2);
  auto decoded = decode_wire(bytes);
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ(decoded->form, WireForm::Compact);
  EXPECT_EQ(decoded->span_count, 9u);
  ASSERT_EQ(decoded->tokens.size(), tokens.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& a = decoded->tokens.tokens[i];
    const Token& b = tokens.tokens[i];
    // Compared field by field, since the canonical text would miss a changed handle or extent.
    EXPECT_TRUE(a.kind == b.kind && a.text == b.text && a.span == b.span && a.extent == b.extent &&
                a.delimiter == b.delimiter && a.spacing == b.spacing && a.punct == b.punct)
        << "token " << i;
  }
  EXPECT_EQ(compact(decoded->tokens), bytes);
}

TEST(CompactWire, LongTextsTakeSeveralLengthBytes) {
  for (std::size_t n : {126u, 127u, 16'382u, 16'383u, 70'000u}) {
    syntax::TokenStream tokens;
    // The two quotes count as text, so the lengths are n + 2. With seven bits to a length byte,
    // 126 + 2 = 128 is the first length that takes two bytes, and 16,382 + 2 = 16,384 the first
    // that takes three.
    tokens.push_literal("\"" + std::string(n, 'x') + "\"", 1);
    auto decoded = decode_wire(compact(tokens, 2));
    ASSERT_TRUE(decoded) << n << ": " << decoded.error();
    EXPECT_EQ(decoded->tokens.tokens[0].text.size(), n + 2);
  }
}

struct CompactCase {
  const char* name;
  // Edits a fresh copy of the good buffer in place. Where it inserts or adds bytes, it decides
  // which header counts to adjust, so that decoding gets as far as the intended check.
  std::function<void(Vec<std::uint8_t>&)> change;
  const char* message;  // a part of the expected message
};

// Byte offsets in the compact sample: the header is 20 bytes, then
// `r#type` (6 bytes), `'` (6), `a` (6), `(` (9) ...
constexpr std::size_t kFirst = 20;
// A record without an extent takes 6 bytes here: the tag, four bytes of handle, then at +5 the
// length of the text or the punctuation character. Hence 20 + 6 = 26.
constexpr std::size_t kSecond = 26;
constexpr std::size_t kThird = 32;

// The offsets rest on the order and sizes of the sample's records, so a change to the sample means
// working them out again. The last row's sum skips the header, three records of 6 bytes, two
// opening ones of 9 and one more of 6, and lands on the tag of token 6. The 200 records of the row
// before it would need at least 1200 bytes, far more than the buffer has.
const CompactCase kCompactMalformed[] = {
    {"unknown tag bits", [](auto& b) { b[kFirst] |= 0x40; }, "token 0: unknown bits in the record's tag"},
    {"unknown kind", [](auto& b) { b[kFirst] = 0x07; }, "token 0: unknown kind 7"},
    {"delimiter on an ident", [](auto& b) { b[kFirst] |= 0x08; }, "token 0: delimiter on a token"},
    {"spacing on an ident", [](auto& b) { b[kThird] |= 0x20; }, "token 2: spacing or punctuation"},
    {"letter as punctuation", [](auto& b) { b[kSecond + 5] = 'x'; }, "token 1: not a punctuation character"},
    {"empty identifier", [](auto& b) { b[kFirst + 5] = 0; }, "token 0: identifier or literal without text"},
    {"text past the text area", [](auto& b) { b[kThird + 5] = 100; }, "token 2: text range"},
    {"text length of six bytes",
     [](auto& b) {
       // Five bytes of 0x80 all say that more follows, and 0x01 ends the length as its sixth byte.
       b[kFirst + 5] = 0x80;
       b.insert(b.begin() + kFirst + 6, {0x80, 0x80, 0x80, 0x80, 0x01});
     },
     "token 0: text length of more than 5 bytes"},
    {"texts short of the text area",
     [](auto& b) {
       // The header's text size grows with the added byte, so the sizes still agree and only the
       // sum of the text lengths, 10, falls short of 11.
       b.push_back('x');
       b[16] += 1;
     },
     "the texts take 10 of the 11 bytes"},
    {"records left over",
     [](auto& b) {
       // A whole record goes in front while the token count stays. The comma is read as token 0,
       // and the sample's last record is left unread.
       b.insert(b.begin() + kFirst, {0x01, 1, 0, 0, 0, ','});
     },
     "6 bytes of records after the last token"},
    {"record cut short",
     [](auto& b) {
       // The count now promises an eleventh token, but just 3 bytes are put in before the 10 bytes
       // of text, too few for any record.
       b[12] += 1;
       b.insert(b.end() - 10, {0x03, 1, 0});
     },
     "token 10: record runs past the records"},
    {"too short for its token count", [](auto& b) { b[12] = 200; }, "is too short for 200 records"},
    {"closing delimiter of another kind", [](auto& b) { b[20 + 6 + 6 + 6 + 9 + 9 + 6] = 0x0C; },
     "token 6: closing delimiter of another kind"},
};

TEST(CompactWire, RejectsMalformedBuffersWithAClearMessage) {
  const Vec<std::uint8_t> good = compact(sample_tokens());
  // The unchanged buffer must decode, or the failures below would prove nothing about the changes.
  ASSERT_TRUE(decode_wire(good));
  for (const CompactCase& c : kCompactMalformed) {
    Vec<std::uint8_t> bytes = good;
    c.change(bytes);
    auto decoded = decode_wire(bytes);
    ASSERT_FALSE(decoded) << c.name;
    EXPECT_NE(decoded.error().find(c.message), std::string::npos)
        << c.name << ": got \"" << decoded.error() << "\", expected a message with \"" << c.message << "\"";
  }
}

/// An engine buffer released at scope end.
struct Reply {
  FeldaneBuffer buffer{nullptr, 0};
  // Runs also for a reply that was never filled, whose buffer is still null and empty.
  ~Reply() { feldane_free(buffer); }
  Vec<std::uint8_t> bytes() const { return Vec<std::uint8_t>(buffer.data, buffer.data + buffer.len); }
};

TEST(CompactWire, TheEngineAnswersCompactAndRoundTripsEitherForm) {
  const Vec<std::uint8_t> fixed = sample_buffer().bytes();
  Reply expanded;
  // The input is in the fixed form, yet the expansion answers in the compact one, with the input's
  // span count kept.
  ASSERT_EQ(feldane_expand(1, fixed.data(), fixed.size(), &expanded.buffer), FELDANE_OK);
  auto answer = decode_wire(expanded.bytes());
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->form, WireForm::Compact);
  EXPECT_EQ(answer->span_count, 9u);

  // Unlike expansion, the round trip answers in the form it was given. This input also holds the
  // flagged handle, which has to come back unchanged.
  const Vec<std::uint8_t> compact_input = compact(sample_tokens());
  Reply round;
  ASSERT_EQ(feldane_roundtrip(compact_input.data(), compact_input.size(), &round.buffer), FELDANE_OK);
  EXPECT_EQ(round.bytes(), compact_input);
  Reply fixed_round;
  ASSERT_EQ(feldane_roundtrip(fixed.data(), fixed.size(), &fixed_round.buffer), FELDANE_OK);
  EXPECT_EQ(fixed_round.bytes(), fixed);
}

}  // namespace
}  // namespace feldane::bridge
