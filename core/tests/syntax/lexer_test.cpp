/*
 * Runs source text through the lexer and compares the flat token list with expected words, spans
 * or errors. Two helpers carry most tests: one renders tokens as a line of words, the other hands
 * out numbered spans and remembers the positions asked for, so that a span found on a token or an
 * error can be turned back into line and column. Complete texts must have balanced delimiters,
 * while fragments may leave them open and can be appended to an existing stream. The closing tests
 * feed deep nesting and broken input, where any result is accepted as long as an error has a
 * message.
 */
#include "syntax/lexer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syntax/literal.hpp"

namespace feldane::syntax {
namespace {

// One word per token: identifiers as `id:x`, literals as `lit:x`, punctuation
// as its character (with `~` when joint), delimiters as themselves.
std::string describe(TokenView tokens) {
  std::string out;
  for (const Token& t : tokens) {
    // The separator goes before every word but the first, so an empty token list gives an empty
    // string and matches the `{"", ""}` case.
    if (!out.empty()) out += ' ';
    switch (t.kind) {
      case TokenKind::Ident:
        out += "id:" + std::string(t.text);
        break;
      case TokenKind::Literal:
        out += "lit:" + std::string(t.text);
        break;
      case TokenKind::Punct:
        out += t.punct;
        if (t.spacing == Spacing::Joint) out += '~';
        break;
      case TokenKind::Open:
        out += t.delimiter == Delimiter::Parenthesis ? "(" : t.delimiter == Delimiter::Bracket ? "[" : "{";
        break;
      case TokenKind::Close:
        out += t.delimiter == Delimiter::Parenthesis ? ")" : t.delimiter == Delimiter::Bracket ? "]" : "}";
        break;
    }
  }
  return out;
}

// A lexing error is folded into the returned string, so a table row that fails to lex shows its
// message as an ordinary mismatch and the loop goes on.
std::string lexed(std::string_view text) {
  auto r = lex_at(text, 1);
  if (!r) return "error: " + r.error().message();
  return describe(r.value());
}

struct Case {
  const char* input;
  const char* tokens;
};

// Records every span request; the handle is the request's index + 1.
struct Recorder {
  std::vector<std::pair<SourcePosition, SourcePosition>> requests;
  auto allocator() {
    // The callback holds a pointer to this recorder, so the recorder must stay alive and in place
    // while lexing runs.
    return [this](SourcePosition a, SourcePosition b) {
      requests.emplace_back(a, b);
      // The size is read after the insertion, so the first handle is 1 and 0 is never given out.
      return static_cast<SpanHandle>(requests.size());
    };
  }
  std::string at(SpanHandle h) const {
    // Undoes the index + 1 of the allocator. at() is bounds-checked, so a handle that was never
    // given out throws instead of reading past the list.
    const auto& [a, b] = requests.at(h - 1);
    return std::to_string(a.line) + ":" + std::to_string(a.column) + "-" + std::to_string(b.line) + ":" +
           std::to_string(b.column);
  }
};

TEST(Lexer, TokenForms) {
  const Case cases[] = {
      // identifiers, keywords, raw identifiers, unicode
      {"abc _ _x self Self crate", "id:abc id:_ id:_x id:self id:Self id:crate"},
      {"r#type r#async r", "id:r#type id:r#async id:r"},
      {"über 数据 x\u0301y", "id:über id:数据 id:x\u0301y"},
      {"b c br cr bx", "id:b id:c id:br id:cr id:bx"},
      // lifetimes against character literals
      {"'a 'static 'r#a '_", "'~ id:a '~ id:static '~ id:r#a '~ id:_"},
      {"<'a, T: 'a>", "< '~ id:a , id:T : '~ id:a >"},
      {"'a' '\\n' '\\'' '\\\\' '\"' 'é' '\\u{1F600}' ' '",
       "lit:'a' lit:'\\n' lit:'\\'' lit:'\\\\' lit:'\"' lit:'é' lit:'\\u{1F600}' lit:' '"},
      {"b'x' b'\\'' b'\\xFF'", "lit:b'x' lit:b'\\'' lit:b'\\xFF'"},
      // numbers against ranges, method calls and fields
      {"1..2 1..=2", "lit:1 .~ . lit:2 lit:1 .~ .~ = lit:2"},
      {"1.foo() 1._x 1.e3", "lit:1 . id:foo ( ) lit:1 . id:_x lit:1 . id:e3"},
      {"x.0.1 x.0 .5", "id:x . lit:0.1 id:x . lit:0 . lit:5"},
      {"1. 1.0 1.5.abs()", "lit:1. lit:1.0 lit:1.5 . id:abs ( )"},
      {"1e10 2E+3 1.5e-3f64 1e_5 1f32", "lit:1e10 lit:2E+3 lit:1.5e-3f64 lit:1e_5 lit:1f32"},
      {"0x1F_u8 0xABCDEFu8 0o17 0b1010_i64 1_000usize 0",
       "lit:0x1F_u8 lit:0xABCDEFu8 lit:0o17 lit:0b1010_i64 lit:1_000usize lit:0"},
      {"1.0.0", "lit:1.0 . lit:0"},
      // strings of every kind, with suffixes
      {"\"a\\\"b\" \"\"", "lit:\"a\\\"b\" lit:\"\""},
      {"\"two\nlines\"", "lit:\"two\nlines\""},
      {"r\"x\" r#\"a\"b\"# r##\"a\"#b\"##", "lit:r\"x\" lit:r#\"a\"b\"# lit:r##\"a\"#b\"##"},
      {"b\"x\" br\"y\" br#\"z\"# c\"w\" cr\"v\" cr#\"u\"#",
       "lit:b\"x\" lit:br\"y\" lit:br#\"z\"# lit:c\"w\" lit:cr\"v\" lit:cr#\"u\"#"},
      {"\"s\"suf 'c'suf 1u8 r\"x\"y", "lit:\"s\"suf lit:'c'suf lit:1u8 lit:r\"x\"y"},
      // punctuation and spacing
      {"a::b += -> => ..= #! $x @ ~ ?;", "id:a :~ : id:b +~ = -~ > =~ > .~ .~ = #~ ! $ id:x @ ~ ?~ ;"},
      {"a + b +- c", "id:a + id:b +~ - id:c"},
      {"x+/*c*/y z+//c\nw", "id:x + id:y id:z + id:w"},
      {"&'a &&x", "& '~ id:a &~ & id:x"},
      // groups and comments
      {"(a [b] {c})", "( id:a [ id:b ] { id:c } )"},
      {"/* a /* b */ c */ x // y\nz", "id:x id:z"},
      {"/**/ /***/ /*** x */ //// plain\nq", "id:q"},
      {" \t\r\n\u0085\u200e x", "id:x"},
      {"", ""},
  };
  // Non-fatal, so one run reports every row that differs.
  for (const Case& c : cases) EXPECT_EQ(lexed(c.input), c.tokens) << "input: " << c.input;
}

TEST(Lexer, DocCommentsBecomeDocAttributes) {
  struct DocCase {
    const char* input;
    bool inner;
    const char* text;
  };
  // Only the three-character marker is removed. The leading blank stays in the text, the line end
  // does not, and in `///! outer bang` the `!` belongs to the text of an outer comment.
  const DocCase cases[] = {
      {"/// hello", false, " hello"},
      {"///", false, ""},
      {"///x\r\n", false, "x"},
      {"/// with \"quotes\", a \\ backslash\tand a tab", false, " with \"quotes\", a \\ backslash\tand a tab"},
      {"//! inner", true, " inner"},
      {"/** block */", false, " block "},
      {"/** a\n * b */", false, " a\n * b "},
      {"/** nested /* c */ */", false, " nested /* c */ "},
      {"/*! inner block */", true, " inner block "},
      {"/*!*/", true, ""},
      {"///! outer bang", false, "! outer bang"},
  };
  for (const DocCase& c : cases) {
    SCOPED_TRACE(c.input);
    auto r = lex_at(c.input, 3);
    ASSERT_TRUE(r.ok()) << r.error().message();
    const TokenView v = r.value();
    // The index of the string literal. Outer tokens are `# [ doc = lit ]`, so it is 4 of 6 tokens;
    // inner ones have an extra `!`, so it is 5 of 7.
    const std::size_t lit = c.inner ? 5 : 4;
    ASSERT_EQ(v.size(), lit + 2);
    EXPECT_EQ(describe(v.subspan(0, lit)), c.inner ? "#~ ! [ id:doc =" : "# [ id:doc =");
    // The literal is decoded before comparing, because quotes, backslashes and line breaks of the
    // comment may be escaped in its source form.
    EXPECT_EQ(decode_string(v[lit].text), c.text);
    EXPECT_EQ(classify_literal(v[lit].text), LitKind::Str);
    EXPECT_TRUE(v[lit + 1].is_close());
    // Three before the literal is the `[` in both shapes, and its `]` lies four tokens further on.
    EXPECT_EQ(v[lit - 3].extent, 4u);
    EXPECT_EQ(v[lit + 1].extent, 4u);
    for (const Token& t : v) EXPECT_EQ(t.span, 3u);
  }
}

TEST(Lexer, GroupExtentsPairOpenAndClose) {
  auto r = lex_at("f(a, [b], {}) x", 1);
  ASSERT_TRUE(r.ok());
  const TokenView v = r.value();
  ASSERT_EQ(describe(v), "id:f ( id:a , [ id:b ] , { } ) id:x");
  // Token indices of each open and its close: the parenthesis at 1 closes at 10, so both ends must
  // hold 9.
  const std::pair<std::size_t, std::size_t> groups[] = {{1, 10}, {4, 6}, {8, 9}};
  for (const auto& [open, close] : groups) {
    EXPECT_EQ(v[open].extent, close - open);
    EXPECT_EQ(v[close].extent, close - open);
    EXPECT_EQ(v[open].delimiter, v[close].delimiter);
  }
  // Stepping over the tree at 1 uses the extent: 1 + 9 is the close, and 11 is the `x` after it.
  EXPECT_EQ(next_tree(v, 1), 11u);
  // The contents leave out the outer pair but keep the nested delimiters.
  EXPECT_EQ(describe(group_contents(v, 1)), "id:a , [ id:b ] , { }");
}

TEST(Lexer, SpansCoverTokensAndGroups) {
  Recorder rec;
  auto r = lex("a (bc\n  é'x') \"s\"", rec.allocator());
  ASSERT_TRUE(r.ok());
  const TokenView v = r.value();
  ASSERT_EQ(describe(v), "id:a ( id:bc id:é lit:'x' ) lit:\"s\"");
  // Lines count from 1 and columns from 0, in characters and not bytes: `é` takes two bytes but
  // spans 2:2-2:3. The open token covers its whole group, 1:2-2:7, whereas the close covers just
  // itself.
  const char* expected[] = {"1:0-1:1", "1:2-2:7", "1:3-1:5", "2:2-2:3", "2:3-2:6", "2:6-2:7", "2:8-2:11"};
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(rec.at(v[i].span), expected[i]) << "token " << i;
}

TEST(Lexer, LifetimeSpans) {
  Recorder rec;
  auto r = lex("'ab", rec.allocator());
  ASSERT_TRUE(r.ok());
  // A lifetime is two tokens, and the quote and the name each get their own part of the range.
  EXPECT_EQ(rec.at(r.value().tokens[0].span), "1:0-1:1");
  EXPECT_EQ(rec.at(r.value().tokens[1].span), "1:1-1:3");
}

TEST(Lexer, LexAtGivesEveryTokenTheSameSpan) {
  auto r = lex_at("#[a(b = \"c\")] /// d\n'x", 42);
  ASSERT_TRUE(r.ok());
  // The attribute gives 9 tokens, so passing 10 shows that the doc comment and the lifetime were
  // lexed too and are under the span check below.
  ASSERT_GT(r.value().size(), 10u);
  for (const Token& t : r.value().tokens) EXPECT_EQ(t.span, 42u);
}

TEST(Lexer, FragmentsNeedNotBalance) {
  auto open = lex_fragment("impl X {", 5);
  ASSERT_TRUE(open.ok());
  EXPECT_EQ(describe(open.value()), "id:impl id:X {");
  // With no partner in the fragment there is no distance to record, and the extent stays 0.
  EXPECT_EQ(open.value().tokens.back().extent, 0u);
  EXPECT_EQ(open.value().tokens.back().span, 5u);
  auto close = lex_fragment(") }", 5);
  ASSERT_TRUE(close.ok());
  EXPECT_EQ(describe(close.value()), ") }");
  // Fragments relax only the balancing of delimiters. A token that is itself cut off is still an
  // error.
  auto bad = lex_fragment("\"open", 5);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().message(), "unterminated double quote string");
}

TEST(Lexer, FragmentsAppendedReadAsFragmentsLexed) {
  // Plain fragments take a shorter path into a stream; every form, plain or
  // not, must come out as the lexer reads it on its own.
  for (std::string_view text :
       {"impl X {", "a::<b> => &&c, -1_000 != d;", "x.0 (y)[z]{w}", "\"a\\\"b\" \"\" _", "a/b /= c", "r#type x",
        "b\"x\" br\"y\" c\"z\"", "b'x' 'a'", "1.5 1..2 0x1F 2u8 1e3", "\"x\"y", "x // c\n y", "x /* c */ y",
        "x\u00e9 \"\u00e9\" \"\\\u00e9\"", "a\tb\r\nc", "#[doc] ! ? @ $ % ^ * + | ~", "\"open", "'", "\u00e9"}) {
    auto whole = lex_fragment(text, 7);
    TokenStream appended;
    auto err = lex_fragment_into(text, 7, appended);
    // The returned error is empty on success, hence the negation. Both routes must agree on
    // failure before either value is read.
    ASSERT_EQ(whole.ok(), !err) << text;
    if (err) {
      EXPECT_EQ(err->message(), whole.error().message()) << text;
      EXPECT_TRUE(appended.empty()) << text;
      // Without this the lines below would ask a failed result for its value.
      continue;
    }
    EXPECT_EQ(describe(appended), describe(whole.value())) << text;
    ASSERT_EQ(appended.size(), whole.value().size()) << text;
    for (std::size_t i = 0; i < appended.size(); ++i) {
      EXPECT_EQ(appended.tokens[i].span, 7u) << text;
      EXPECT_EQ(appended.tokens[i].text.is_fixed(), whole.value().tokens[i].text.is_fixed()) << text;
    }
  }
}

TEST(Lexer, FragmentsAppendToAStream) {
  TokenStream out;
  out.push_ident("before", 1);
  // A false result means no error. The doc comment is expanded while the `(` before it is still
  // open.
  ASSERT_FALSE(lex_fragment_into("x ( /// d\n", 5, out));
  EXPECT_EQ(describe(out), "id:before id:x ( # [ id:doc = lit:\" d\" ]");
  EXPECT_EQ(out.tokens[1].span, 5u);
  // An error leaves the stream as it was.
  auto err = lex_fragment_into("y \"open", 5, out);
  ASSERT_TRUE(err);
  EXPECT_EQ(err->message(), "unterminated double quote string");
  EXPECT_EQ(describe(out), "id:before id:x ( # [ id:doc = lit:\" d\" ]");
}

TEST(Lexer, ErrorsPointAtTheirPosition) {
  struct ErrorCase {
    // A view with a length, because one input contains a NUL character that would end a plain C
    // string early.
    std::string_view input;
    const char* message;
    const char* at;
  };
  // Unterminated tokens are reported at their opening only, prefix included: `b"abc` at column 2
  // gives 1:2-1:4. A wrong or surplus closer is reported at the closer, but an unclosed group at
  // its opener, which may be on an earlier line. In `é €` the bad character is at column 2, again
  // counted in characters.
  const ErrorCase cases[] = {
      {"x \"abc", "unterminated double quote string", "1:2-1:3"},
      {"x b\"abc", "unterminated double quote string", "1:2-1:4"},
      {"r#\"abc\"", "unterminated raw string", "1:0-1:3"},
      {"a\n  /* /* */", "unterminated block comment", "2:2-2:4"},
      {"(a]", "mismatched closing delimiter: `]`", "1:2-1:3"},
      {"a)", "unexpected closing delimiter: `)`", "1:1-1:2"},
      {"x\n (a [b]", "unclosed delimiter: `(`", "2:1-2:2"},
      {"'", "unterminated character literal", "1:0-1:1"},
      {"'(", "unterminated character literal", "1:0-1:1"},
      {"'\\n", "unterminated character literal", "1:0-1:1"},
      {"''", "empty character literal", "1:0-1:2"},
      {"'''", "character constant must be escaped: `'`", "1:0-1:3"},
      {"'ab'", "character literal may only contain one codepoint", "1:0-1:4"},
      {"'1a", "lifetimes cannot start with a number", "1:0-1:2"},
      {"b'", "unterminated byte constant", "1:0-1:2"},
      {"a r#", "expected a raw string or a raw identifier after `r#`", "1:2-1:4"},
      {"br#x", "expected a raw string or a raw identifier after `br#`", "1:0-1:3"},
      {"r#self", "`self` cannot be a raw identifier", "1:0-1:6"},
      {"r#_", "`_` cannot be a raw identifier", "1:0-1:3"},
      {"a \\ b", "unknown start of token: \\", "1:2-1:3"},
      {"é €", "unknown start of token: €", "1:2-1:3"},
      {std::string_view("a\0b", 3), "unknown start of token: \\u{0}", "1:1-1:2"},
      {"x \xff", "invalid UTF-8 in source text", "1:2-1:3"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.input);
    // A fresh recorder for every row keeps handles from one input from resolving to positions of
    // another.
    Recorder rec;
    auto r = lex(c.input, rec.allocator());
    ASSERT_FALSE(r.ok()) << describe(r.value());
    EXPECT_EQ(r.error().message(), c.message);
    // The error carries a handle from the same allocator as the tokens, so the recorder can
    // resolve it.
    EXPECT_EQ(rec.at(r.error().span().lo), c.at);
  }
}

TEST(Lexer, DeepNestingNeedsNoRecursion) {
  const std::size_t depth = 100000;
  // A lexer that called itself for each group would need 100000 nested calls here and could
  // exhaust the stack.
  const std::string text = std::string(depth, '(') + "x" + std::string(depth, ')');
  auto r = lex_at(text, 1);
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.value().size(), 2 * depth + 1);
  // The first open is at 0 and its close at 200000. The innermost open at 99999 has only `x`
  // before its close, so its extent is 2.
  EXPECT_EQ(r.value().tokens.front().extent, 2 * depth);
  EXPECT_EQ(r.value().tokens[depth - 1].extent, 2u);
}

// Nasty inputs must give tokens or an error, never a crash; under the
// sanitizers this also checks that nothing reads out of bounds.
TEST(Lexer, GarbageNeverCrashes) {
  // Tokens cut off at each stage, incomplete or invalid UTF-8 sequences, and delimiters in the
  // wrong order.
  std::vector<std::string> inputs = {
      "\"",       "'",    "r#",     "r##",  "r#\"",     "br##\"a\"#", "b'",           "b'\\",     "'\\",   "'\\u{",
      "'\\u{1F",  "\"\\", "\"\\u{", "/*",   "/**",      "/*!",        "/*/",          "//",       "///",   "//!",
      "0x",       "0b",   "1e",     "1e+",  "1.",       "1..",        "'a",           "'r#",      "'r#1",  "c\"",
      "cr#",      "\\",   "\xff",   "\xc3", "\xe2\x82", "\xf0\x9f",   "\xed\xa0\x80", "\xc0\x80", "é\xff", "'\xff'",
      "\"\xff\"", "#[",   "]",      "}{",   "(]",       "$$$",        "'''",          "''",
  };
  // The explicit length keeps the NUL and what follows it. Built from the pointer alone, the
  // string would be just `a`.
  inputs.push_back(std::string("a\0b", 3));
  inputs.push_back(std::string("\"\0\"", 3));
  inputs.push_back(std::string(10000, '('));
  inputs.push_back(std::string(10000, ')'));
  std::string comments;
  // Block comments nest, so this is an unterminated comment 10000 levels deep.
  for (int i = 0; i < 10000; ++i) comments += "/*";
  inputs.push_back(comments);
  // A fixed pseudo-random byte soup, the same on every run.
  std::uint32_t state = 12345;
  for (int n = 0; n < 200; ++n) {
    std::string soup;
    for (int i = 0; i < 64; ++i) {
      // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every platform. The
      // state runs on across inputs, which makes each of them different.
      state = state * 1103515245u + 12345u;
      // Bits 16 to 23 are used because the low bits of such a generator repeat after short cycles.
      // The first step gives the state 3554416254 and so the byte 0xDC.
      soup += static_cast<char>((state >> 16) & 0xFF);
    }
    inputs.push_back(soup);
  }
  for (const std::string& input : inputs) {
    Recorder rec;
    auto r = lex(input, rec.allocator());
    // Success is fine too, since some of these inputs are valid; only an error without a message
    // fails.
    if (!r.ok()) {
      EXPECT_FALSE(r.error().message().empty());
    }
    // The fragment entry point gets the same input, as it does not reject unbalanced delimiters
    // and so can end differently.
    auto f = lex_fragment(input, 1);
    if (!f.ok()) {
      EXPECT_FALSE(f.error().message().empty());
    }
  }
}

}  // namespace
}  // namespace feldane::syntax
