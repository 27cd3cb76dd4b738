/*
 * Checks that token streams turn into text that lexes back to the same tokens, and that the
 * canonical form separates tokens regardless of source spacing. Streams come either from `lexed`
 * or from tokens pushed by hand, which allows sequences that source text would not produce, such
 * as two joint slashes. The last test uses one `TokenPrinter` over several calls and compares the
 * result with a single `print_tokens` call.
 */
#include "syntax/printer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "syntax/lexer.hpp"

namespace feldane::syntax {
namespace {

// Reports a lexing failure without stopping, since a function with a return value cannot use a
// fatal assertion, and goes on with an empty stream.
TokenStream lexed(std::string_view text) {
  auto r = lex_at(text, 1);
  EXPECT_TRUE(r.ok()) << text << ": " << r.error().message();
  return r.ok() ? std::move(r).value() : TokenStream{};
}

// Every token field but the span.
void expect_same_tokens(TokenView a, TokenView b) {
  // Guards the indexing below. A mismatch ends only this helper; the calling test continues.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE("token " + std::to_string(i));
    EXPECT_EQ(a[i].kind, b[i].kind);
    EXPECT_EQ(a[i].text, b[i].text);
    EXPECT_EQ(a[i].extent, b[i].extent);
    // Character and spacing are compared only for punctuation, and the delimiter only for group
    // ends, because the fields carry meaning just for those tokens.
    if (a[i].kind == TokenKind::Punct) {
      EXPECT_EQ(a[i].punct, b[i].punct);
      EXPECT_EQ(a[i].spacing, b[i].spacing);
    }
    if (a[i].is_open() || a[i].is_close()) {
      EXPECT_EQ(a[i].delimiter, b[i].delimiter);
    }
  }
}

TEST(Printer, LexPrintLexRoundTrips) {
  const char* sources[] = {
      "pub struct Opts<'a, T: Clone + 'a> where T: Default { name: &'a str, items: Vec<T> }",
      "#[feldane(rename = \"x\", skip, default = path::to::f)] fn f() -> Result<(), E> { x.0.1 + 1..=2 }",
      "/// outer doc\n//! inner doc\n/** block */ struct S;",
      "let r = r#\"raw \"q\"\"#; let b = br\"x\"; let c = c\"y\"; 'c' b'd' 1u8 1.5e-3f64 0x1F",
      "a::b::<C>::d; x += 1; y -= 2; z <<= 3; |a, b| a && b || !c; $x @ ~ ?",
      "r#type r#async match x { A => {} _ => () }",
      "a / b /= c * d /*c*/ / e",
      "[[[({})]]]",
      "",
  };
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    const TokenStream first = lexed(source);
    const std::string printed = print_tokens(first);
    const TokenStream second = lexed(printed);
    expect_same_tokens(first, second);
    // Printing the second stream must give the same text again, so one round is enough to reach a
    // stable form.
    EXPECT_EQ(print_tokens(second), printed);
  }
}

TEST(Printer, PrintsReadableText) {
  // Spacing follows the tokens, not the source: `x+=1` gains spaces around the operator but `+=`
  // stays whole. Doc comments come back as attributes.
  const std::pair<const char*, const char*> cases[] = {
      {"a::b<'a>(x, y)", "a :: b < 'a > (x , y)"},
      {"{ } [ ] ( )", "{} [] ()"},
      {"x+=1", "x += 1"},
      {"/// d", "# [doc = \" d\"]"},
      {"//! d", "#! [doc = \" d\"]"},
      {"a .. b", "a .. b"},
  };
  for (const auto& [source, printed] : cases) EXPECT_EQ(print_tokens(lexed(source)), printed) << source;
}

TEST(Printer, InvisibleGroupsPrintTheirContentsOnly) {
  TokenStream s;
  s.push(Token::ident("x", 1));
  s.push(Token::punct_char('*', Spacing::Alone, 1));
  const TokenStream inner = lexed("a + (b)");
  s.push_group(Delimiter::None, 1, 1, inner);
  // The invisible group adds no brackets, so `x * a + (b)` reads as if the multiplication came
  // first, although the stream groups `a + (b)`.
  EXPECT_EQ(print_tokens(s), "x * a + (b)");
  EXPECT_EQ(canonical_tokens(s), "x * a + ( b )");
}

TEST(Printer, CanonicalFormIgnoresSpacing) {
  // Joint punctuation is split as well: `::` becomes `: :` and the quote of `'x` stands apart from
  // its name.
  EXPECT_EQ(canonical_tokens(lexed("a::b(c, [d]){} 'x \"s\"")), "a : : b ( c , [ d ] ) { } ' x \"s\"");
  EXPECT_EQ(canonical_tokens(lexed("a :: b")), canonical_tokens(lexed("a::b")));
  EXPECT_EQ(canonical_tokens(lexed("")), "");
}

TEST(Printer, JointSlashesDoNotBecomeComments) {
  TokenStream s;
  s.push(Token::punct_char('/', Spacing::Joint, 1));
  s.push(Token::punct_char('/', Spacing::Joint, 1));
  s.push(Token::punct_char('*', Spacing::Alone, 1));
  s.push(Token::ident("x", 1));
  const TokenStream back = lexed(print_tokens(s));
  EXPECT_EQ(canonical_tokens(back), "/ / * x");
}

TEST(Printer, BuiltLifetimePrintsTogether) {
  TokenStream s;
  s.push(Token::punct_char('&', Spacing::Alone, 1));
  s.push(Token::punct_char('\'', Spacing::Joint, 1));
  s.push(Token::ident("a", 1));
  s.push(Token::ident("T", 1));
  // The joint quote is glued to `a`, while the two identifiers need a space or they would merge
  // into `aT`.
  EXPECT_EQ(print_tokens(s), "& 'a T");
  expect_same_tokens(lexed(print_tokens(s)), s);
}

// Printed piece by piece, at every cut: inside groups, between joint
// punctuation (`::`, `//` built by hand), around invisible delimiters and
// where an opening delimiter ends a piece, the text is the whole print's.
TEST(Printer, PiecesPrintAsTheWhole) {
  TokenStream built;
  built.push(Token::punct_char('/', Spacing::Joint, 1));
  built.push(Token::punct_char('/', Spacing::Joint, 1));
  built.push(Token::ident("x", 1));
  TokenStream inner;
  inner.push(Token::ident("y", 1));
  built.push_group(Delimiter::None, 1, 1, std::move(inner));
  built.push(Token::ident("z", 1));
  TokenStream lexed_stream = lexed("a::b<'a>(x, [y]) += { c.0 } #[m(k = \"v\")] ..= -1");
  const TokenStream* streams[] = {&built, &lexed_stream};
  for (const TokenStream* stream : streams) {
    const TokenView tokens = stream->view();
    const std::string whole = print_tokens(tokens);
    // `cut` and `second` divide the stream into three pieces, any of which may be empty. All
    // ordered pairs are tried, so a stream of 2 tokens would give 6 splits.
    for (std::size_t cut = 0; cut <= tokens.size(); ++cut) {
      for (std::size_t second = cut; second <= tokens.size(); ++second) {
        // The same printer handles all three pieces because spacing at a cut depends on the token
        // printed before it. A new one is made for each split, so nothing carries over from the
        // previous split.
        TokenPrinter printer;
        std::string out;
        printer.print(tokens.subspan(0, cut), out);
        printer.print(tokens.subspan(cut, second - cut), out);
        printer.print(tokens.subspan(second), out);
        EXPECT_EQ(out, whole) << "cut at " << cut << " and " << second;
      }
    }
  }
}

}  // namespace
}  // namespace feldane::syntax
