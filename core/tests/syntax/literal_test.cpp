/*
 * Tests the functions that work on the source form of a single literal: naming its kind, decoding
 * its value, splitting off its suffix, and quoting a string value into source form. Most tests are
 * tables that pair a source text with the expected result, where an empty optional stands for text
 * the decoder refuses. The quoting test closes the circle by sending its output through the
 * decoder, the classifier and the lexer, so these have to agree on the same syntax.
 */
#include "syntax/literal.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/optional.hpp"
#include "syntax/lexer.hpp"

namespace feldane::syntax {
namespace {

using namespace std::string_literals;

TEST(Literal, ClassifiesEveryForm) {
  // In hexadecimal `f` is a digit, so `0x1f32` is an integer with no suffix, whereas `1f32` is a
  // float and `0b1f32` is malformed. One leading minus is accepted, two are not. Malformed text of
  // any sort ends up as Verbatim.
  const std::pair<const char*, LitKind> cases[] = {
      {"\"x\"", LitKind::Str},
      {"\"x\"suffix", LitKind::Str},
      {"r\"x\"", LitKind::Str},
      {"r#\"a\"b\"#", LitKind::Str},
      {"b\"x\"", LitKind::ByteStr},
      {"br#\"x\"#", LitKind::ByteStr},
      {"c\"x\"", LitKind::CStr},
      {"cr\"x\"", LitKind::CStr},
      {"b'x'", LitKind::Byte},
      {"'x'", LitKind::Char},
      {"'\\u{1F600}'", LitKind::Char},
      {"1", LitKind::Int},
      {"0x1F_u8", LitKind::Int},
      {"0x1f32", LitKind::Int},
      {"0o17", LitKind::Int},
      {"0b1010i64", LitKind::Int},
      {"1u8", LitKind::Int},
      {"-1", LitKind::Int},
      {"1.", LitKind::Float},
      {"1.5", LitKind::Float},
      {"1e10", LitKind::Float},
      {"1f32", LitKind::Float},
      {"2.5E-3_f64", LitKind::Float},
      {"-1.5", LitKind::Float},
      // malformed
      {"", LitKind::Verbatim},
      {"abc", LitKind::Verbatim},
      {"true", LitKind::Verbatim},
      {"\"open", LitKind::Verbatim},
      {"\"\\q\"", LitKind::Verbatim},
      {"'ab'", LitKind::Verbatim},
      {"''", LitKind::Verbatim},
      {"b'é'", LitKind::Verbatim},
      {"b\"é\"", LitKind::Verbatim},
      {"c\"\\0\"", LitKind::Verbatim},
      {"0x", LitKind::Verbatim},
      {"0b102", LitKind::Verbatim},
      {"0b1f32", LitKind::Verbatim},
      {"1e", LitKind::Verbatim},
      {"1.x", LitKind::Verbatim},
      {"\"a\"1", LitKind::Verbatim},
      {"r#\"a\"", LitKind::Verbatim},
      {"--1", LitKind::Verbatim},
  };
  for (const auto& [repr, kind] : cases) {
    // The casts let a failing row print both kinds as plain numbers.
    EXPECT_EQ(static_cast<int>(classify_literal(repr)), static_cast<int>(kind)) << "repr: " << repr;
  }
}

TEST(Literal, DecodesStrings) {
  // An empty string and a refusal are different results: `""` decodes to an empty value, `"\q"` to
  // none. Expected values holding a NUL need the s suffix to keep their full length. A backslash
  // before a line break drops the break and the blanks after it. `\x80` is refused in a text
  // string, although byte and C strings take `\xFF`. C strings refuse NUL in each spelling.
  // Unicode escapes hold at most six digits, no leading underscore, no surrogate, and nothing
  // above 10FFFF.
  const std::pair<std::string, Optional<std::string>> cases[] = {
      {R"("plain")", "plain"},
      {R"("")", ""},
      {R"("\n\r\t\\\0\'\"")", "\n\r\t\\\0'\""s},
      {R"("\x41\x7F")", "A\x7F"},
      {R"("\u{41}\u{e9}\u{1F600}\u{10_FFFF}")", "A\u00e9\U0001F600\U0010FFFF"},
      {"\"a\\\n   \t b\"", "ab"},
      {"\"a\\\r\n  b\"", "ab"},
      {"\"line\nbreak\"", "line\nbreak"},
      {R"("é")", "é"},
      {R"("x"suffix)", "x"},
      {R"(r"a\n")", "a\\n"},
      {R"##(r#"a"b"#)##", "a\"b"},
      {R"###(r##"a"#b"##)###", "a\"#b"},
      {R"(b"\xFF\x00a")", "\xFF\0a"s},
      {R"(br"\x")", "\\x"},
      {R"(c"\u{e9}\xFF")", "\u00e9\xFF"},
      {R"(cr"a")", "a"},
      // invalid escapes and forms
      {R"("\q")", std::nullopt},
      {R"("\x80")", std::nullopt},
      {R"("\x4")", std::nullopt},
      {R"("\xG1")", std::nullopt},
      {R"("\u41")", std::nullopt},
      {R"("\u{}")", std::nullopt},
      {R"("\u{_41}")", std::nullopt},
      {R"("\u{1234567}")", std::nullopt},
      {R"("\u{110000}")", std::nullopt},
      {R"("\u{D800}")", std::nullopt},
      {R"("\u{41")", std::nullopt},
      {R"("trailing\")", std::nullopt},
      {R"(b"\u{41}")", std::nullopt},
      {"b\"\xC3\xA9\"", std::nullopt},
      {R"(c"\0")", std::nullopt},
      {R"(c"\x00")", std::nullopt},
      {R"(c"\u{0}")", std::nullopt},
      {"\"\xFF\"", std::nullopt},
      {"'x'", std::nullopt},
      {"1", std::nullopt},
      {R"("a"-)", std::nullopt},
  };
  for (const auto& [repr, value] : cases) EXPECT_EQ(decode_string(repr), value) << "repr: " << repr;
}

TEST(Literal, DecodesCharsAndBytes) {
  // The result is a number, so `'\0'` gives a present 0 and not an empty optional. Byte literals
  // go up to 0xFF through `\x`, character literals only to 0x7F. A raw tab, line break or quote
  // between the quotes is refused and has to be escaped.
  const std::pair<const char*, Optional<std::uint32_t>> cases[] = {
      {"'a'", 'a'},
      {"'é'", 0xE9},
      {"'\\n'", '\n'},
      {"'\\''", '\''},
      {"'\"'", '"'},
      {"'\\0'", 0},
      {"'\\x7F'", 0x7F},
      {"'\\u{1F600}'", 0x1F600},
      {"'a'suffix", 'a'},
      {"b'a'", 'a'},
      {"b'\\xFF'", 0xFF},
      {"b'\\''", '\''},
      {"'\\x80'", std::nullopt},
      {"b'\\u{41}'", std::nullopt},
      {"b'é'", std::nullopt},
      {"'ab'", std::nullopt},
      {"''", std::nullopt},
      {"'''", std::nullopt},
      {"'\t'", std::nullopt},
      {"'\n'", std::nullopt},
      {"'\\q'", std::nullopt},
      {"'a", std::nullopt},
      {"\"a\"", std::nullopt},
  };
  for (const auto& [repr, value] : cases) EXPECT_EQ(decode_char(repr), value) << "repr: " << repr;
}

TEST(Literal, SplitsAndDecodesNumbers) {
  struct NumberCase {
    const char* repr;
    const char* digits;  // nullptr: not a number
    // Left null together with digits, and compared only when digits is set.
    const char* suffix;
    Optional<std::uint64_t> value;
  };
  // Splitting drops underscores but keeps the base prefix and sign: `0x1F_u8` becomes `0x1F` and
  // `u8`. A text may split and still have no integer value: 18446744073709551616 is one past the
  // 64-bit maximum, `-7` is negative, and `1f32` has plain digits but a float suffix.
  const NumberCase cases[] = {
      {"0", "0", "", 0},
      {"1_000", "1000", "", 1000},
      {"0x1F_u8", "0x1F", "u8", 31},
      {"0xff", "0xff", "", 255},
      {"0o17", "0o17", "", 15},
      {"0b1010_i64", "0b1010", "i64", 10},
      {"42usize", "42", "usize", 42},
      {"1_u8", "1", "u8", 1},
      {"18446744073709551615", "18446744073709551615", "", 18446744073709551615ull},
      {"18446744073709551616", "18446744073709551616", "", std::nullopt},
      {"0xFFFFFFFFFFFFFFFF", "0xFFFFFFFFFFFFFFFF", "", 0xFFFFFFFFFFFFFFFFull},
      {"0x1_0000_0000_0000_0000", "0x10000000000000000", "", std::nullopt},
      {"1.5", "1.5", "", std::nullopt},
      {"1.", "1.", "", std::nullopt},
      {"2.5e-3_f64", "2.5e-3", "f64", std::nullopt},
      {"1E+1_0", "1E+10", "", std::nullopt},
      {"1f32", "1", "f32", std::nullopt},
      {"-7", "-7", "", std::nullopt},
      {"1e", nullptr, nullptr, std::nullopt},
      {"0x", nullptr, nullptr, std::nullopt},
      {"0o8", nullptr, nullptr, std::nullopt},
      {"x1", nullptr, nullptr, std::nullopt},
      {"\"1\"", nullptr, nullptr, std::nullopt},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.repr);
    const auto parts = split_number(c.repr);
    // A null pointer marks rows that must not split; comparing it as text below would be invalid.
    if (c.digits == nullptr) {
      EXPECT_FALSE(parts.has_value());
    } else {
      ASSERT_TRUE(parts.has_value());
      EXPECT_EQ(parts->digits, c.digits);
      EXPECT_EQ(parts->suffix, c.suffix);
    }
    // Checked for both sorts of row, so text that does not split must also have no value.
    EXPECT_EQ(decode_int(c.repr), c.value);
  }
}

TEST(Literal, FindsSuffixes) {
  // An escaped quote does not end the string, so `"\""s` has the suffix `s`. The exponent of `1e3`
  // is part of the number, and in `0xABu16` the suffix starts at the first character that is no
  // hex digit. Text that is no literal gives the same empty answer as a literal without a suffix.
  const std::pair<const char*, const char*> cases[] = {
      {"\"a\"x", "x"},  {"\"a\"", ""},      {"r#\"a\"#_y", "_y"}, {"b\"a\"z", "z"}, {"'a'q", "q"},
      {"b'a'w", "w"},   {"1u8", "u8"},      {"1.0f64", "f64"},    {"1e3", ""},      {"0xABu16", "u16"},
      {"1_i32", "i32"}, {"\"\\\"\"s", "s"}, {"abc", ""},          {"", ""},
  };
  for (const auto& [repr, suffix] : cases) EXPECT_EQ(literal_suffix(repr), suffix) << "repr: " << repr;
}

TEST(Literal, QuotedStringsDecodeAndLexBack) {
  // Covers characters that need escaping, an embedded NUL, control characters, and multi-byte
  // text.
  const std::string values[] = {
      "",           "plain",        "with \"quotes\"",   "back\\slash", "\n\r\t",
      "nul\0here"s, "\x01\x1f\x7f", "é 数据 \U0001F600", "'\"",         "a\\\nb",
  };
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    const std::string repr = quote_string(value);
    EXPECT_EQ(decode_string(repr), value);
    EXPECT_EQ(classify_literal(repr), LitKind::Str);
    auto lexed = lex_at(repr, 1);
    ASSERT_TRUE(lexed.ok()) << repr;
    ASSERT_EQ(lexed.value().size(), 1u);
    // The lexer must take the quoted form as one token and keep its text unchanged.
    EXPECT_EQ(lexed.value().tokens[0].text, repr);
  }
  EXPECT_EQ(quote_string("a\"b\\c\nd\x01"), R"("a\"b\\c\nd\u{01}")");
}

TEST(Literal, StringValueOnlyForStrings) {
  EXPECT_EQ(string_value(Lit{LitKind::Str, R"("a\tb")", 1}), "a\tb");
  // The kind decides, not whether the text can be decoded: a byte string is refused here although
  // decode_string reads that form.
  EXPECT_EQ(string_value(Lit{LitKind::ByteStr, R"(b"a")", 1}), std::nullopt);
  EXPECT_EQ(string_value(Lit{LitKind::Int, "1", 1}), std::nullopt);
}

}  // namespace
}  // namespace feldane::syntax
