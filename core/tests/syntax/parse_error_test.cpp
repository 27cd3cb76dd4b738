/*
 * Feeds wrong, damaged, deeply nested and random input to the parser and checks that it fails with
 * the right message at the right token, or at least comes back. The table tests lex and parse a
 * text in one step with `parse_text`, then compare message and span exactly. Where a test needs
 * tokens that no text would give, it edits a `TokenStream` and hands its view to `parse_all`.
 * Expected positions can be plain numbers because a token's span is its column plus one, which
 * keeps 0 free for the end of the whole input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "syntax/parse.hpp"
#include "syntax/parse_test_support.hpp"

namespace feldane::syntax {
namespace {

using testing::lex_columns;
using testing::parse_text;

struct ErrorCase {
  const char* text;
  const char* message;
  // Columns count from zero: `type` in `struct type;` stands in column 7 and gives 8. The value 0
  // is for text that runs out outside of any group, where no token is left to point at.
  SpanHandle at;  // column of the offending token plus one
};

// Each error says what was expected, at the offending token; at the end of a
// group it points at the closing delimiter.
TEST(ParseErrors, SayWhatWasExpectedWhere) {
  // The message begins with `unexpected end of input` both at the end of the text and at the end
  // of a group; the span tells the two apart. `struct S` gives 0, while `struct S { a }` gives 14
  // for the `}` in column 13. Angle brackets form no group, so the unclosed `<` in `struct S { a:
  // Vec<u8 }` is reported at the `}` in column 21, as 22.
  const ErrorCase cases[] = {
      {"fn f() {}", "expected `struct`, `enum` or `union`", 1},
      {"pub", "unexpected end of input, expected `struct`, `enum` or `union`", 0},
      {"struct", "unexpected end of input, expected identifier", 0},
      {"struct type;", "expected identifier", 8},
      {"struct S", "unexpected end of input, expected `where`, `(`, `{` or `;`", 0},
      {"struct S = 1;", "expected `where`, `(`, `{` or `;`", 10},
      {"struct S(u8)", "unexpected end of input, expected `where` or `;`", 0},
      {"struct S { a }", "unexpected end of input, expected `:`", 14},
      {"struct S { a: }", "unexpected end of input, expected type", 15},
      {"struct S { a: u8 b: u8 }", "expected `,` or `}`", 18},
      {"struct S(u8 u16);", "expected `,` or `)`", 13},
      {"struct S { a: Vec<u8 }", "unexpected end of input, expected `,` or `>`", 22},
      {"struct S { a: [u8; ] }", "unexpected end of input, expected expression", 20},
      {"struct S { a: [u8 4] }", "expected `;` or `]`", 19},
      {"struct S { a: *u8 }", "expected `const` or `mut`", 16},
      {"struct S { a: dyn }", "unexpected end of input, expected trait bound or lifetime", 19},
      {"struct S { a: &'a }", "unexpected end of input, expected type", 19},
      {"struct S { a: fn(u8 u16) }", "expected `,` or `)`", 21},
      {"struct S<T ;", "expected `,` or `>`", 12},
      {"struct S<const N>;", "expected `:`", 17},
      {"struct S<1>;", "expected lifetime, identifier or `const`", 10},
      {"struct S<T> where T Copy;", "expected `:`", 21},
      {"struct S { #[a = ] x: u8 }", "unexpected end of input, expected expression", 18},
      {"struct S { #[=] x: u8 }", "expected identifier", 14},
      {"struct S { #[a b] x: u8 }", "unexpected token in attribute", 16},
      {"#![inner] struct S;", "inner attribute is not permitted here", 2},
      {"#[a = #[b]] struct S;", "unexpected attribute inside of attribute", 7},
      {"pub(in) struct S;", "unexpected end of input, expected identifier", 7},
      {"enum E { A = }", "unexpected end of input, expected expression", 14},
      {"enum E { A B }", "expected `,` or `}`", 12},
      {"enum E { A = a < b < c }", "comparison operators cannot be chained", 20},
      {"enum E { A = a..b..c }", "range operators cannot be chained", 18},
      {"enum E { A = (1 2) }", "expected `,` or `)`", 17},
      {"enum E { A = [1; 2; 3] }", "expected `]`", 19},
      {"enum E { A = x. }", "unexpected end of input, expected identifier or tuple index after `.`", 17},
      {"enum E { A = a.b::<u8> }", "unexpected end of input, expected `(`", 24},
      {"enum E { A = if x }", "unexpected end of input, expected `{`", 19},
      {"enum E { A = 'a: 1 }", "expected `loop`, `while`, `for` or a block after a label", 18},
      {"enum E { A = |x: u8 y| x }", "expected `,` or `|`", 21},
      {"enum E where T: A;", "expected `{`", 18},
      {"struct S; extra", "unexpected token", 11},
  };
  for (const auto& c : cases) {
    auto r = parse_text<DeriveInput>(c.text, &parse_derive_input);
    // `ASSERT` leaves the test at the first text that parses, since there is then no error to
    // read. The two `EXPECT`s let the remaining rows run after a mismatch.
    ASSERT_FALSE(r.ok()) << c.text;
    // The whole message is compared, so new wording in the parser, or another order of the
    // expected tokens, has to be carried over to the table.
    EXPECT_EQ(r.error().message(), c.message) << c.text;
    EXPECT_EQ(r.error().span(), Span::of(c.at)) << c.text;
  }
}

TEST(ParseErrors, MetaAndAttributeMessages) {
  // Leftover tokens are errors too. In `a::` the path ends at `a` and the `::` in column 1 is what
  // remains, hence 2; in `a = 1 2` the value is `1` and the `2` in column 6 remains, hence 7.
  const ErrorCase cases[] = {
      {"", "unexpected end of input, expected identifier", 0},
      {"= 1", "expected identifier", 1},
      {"a =", "unexpected end of input, expected expression", 0},
      {"a b", "unexpected token", 3},
      {"a::", "unexpected token", 2},
      {"a = 1 2", "unexpected token", 7},
  };
  for (const auto& c : cases) {
    auto r = parse_text<Meta>(c.text, &parse_meta);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error().message(), c.message) << c.text;
    EXPECT_EQ(r.error().span(), Span::of(c.at)) << c.text;
  }
}

TEST(ParseErrors, UnbalancedTokenStreamsAreRejected) {
  // Six tokens, at indices 0 to 5: `struct`, `S`, `(`, `u8`, `)` and `;`. The blocks below edit by
  // index, so another text here changes what they damage. An extent is the distance between the
  // two delimiters of a group, here 2.
  TokenStream ok = lex_columns("struct S(u8);");
  {
    TokenStream bad = ok;
    // The partner would be at 2 + 40 = 42, far behind the last index 5, so the extent has to be
    // checked before it is followed.
    bad.tokens[2].extent = 40;  // the `(` points past the end
    auto r = parse_all<DeriveInput>(bad.view(), &parse_derive_input);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message(), "unbalanced delimiter");
  }
  {
    TokenStream bad = ok;
    // The distance between the two delimiters is still right here, so comparing extents alone
    // would not find the mismatch.
    bad.tokens[4].delimiter = Delimiter::Brace;  // `(` closed by `}`
    auto r = parse_all<DeriveInput>(bad.view(), &parse_derive_input);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message(), "unbalanced delimiter");
  }
  {
    TokenStream bad = ok;
    // It lands between `struct` and `S`. Extents are relative, so the real group moves along by
    // one and stays consistent; the extra token is the only damage.
    bad.tokens.insert(bad.tokens.begin() + 1, bad.tokens[4]);  // a stray `)`
    auto r = parse_all<DeriveInput>(bad.view(), &parse_derive_input);
    ASSERT_FALSE(r.ok());
  }
}

std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Nesting deeper than the cap is an error, not a stack overflow; nesting
// below it parses.
TEST(ParseErrors, DeepNestingIsCapped) {
  struct Case {
    // The text is the prefix, then `u8`, then the suffix. Where the suffix starts with `1` the two
    // run together, and the innermost operand is the single word `u81`.
    std::string prefix, suffix;
  };
  // The exact cap is left open: 20000 levels have to fail and the 100 levels used further down
  // have to parse.
  const std::size_t deep = 20000;
  // Each row nests through a different construct, because a depth check missing from one recursive
  // path would not show in the others. `1 + (` goes through the right operand of an operator, and
  // the last row crosses from a type into its length expression.
  const Case cases[] = {
      {"struct S { a: " + repeat("Vec<", deep), repeat(">", deep) + " }"},
      {"struct S { a: " + repeat("&", deep), " }"},
      {"struct S { a: " + repeat("(", deep), repeat(")", deep) + " }"},
      {"struct S { a: " + repeat("[", deep), repeat("]", deep) + " }"},
      {"struct S { a: " + repeat("fn() -> ", deep), " }"},
      {"enum E { A = " + repeat("-", deep), "1 }"},
      {"enum E { A = " + repeat("(", deep), "1" + repeat(")", deep) + " }"},
      {"enum E { A = " + repeat("[", deep), "1" + repeat("]", deep) + " }"},
      {"enum E { A = " + repeat("|x| ", deep), "1 }"},
      {"enum E { A = " + repeat("1 + (", deep), "1" + repeat(")", deep) + " }"},
      {"struct S { a: [u8; " + repeat("[0; ", deep), "1" + repeat("]", deep) + "] }"},
  };
  for (const auto& c : cases) {
    auto r = parse_text<DeriveInput>(c.prefix + "u8" + c.suffix, &parse_derive_input);
    // The texts have more than 20000 characters; the first 20 are enough to tell which row failed.
    ASSERT_FALSE(r.ok()) << c.prefix.substr(0, 20);
    EXPECT_EQ(r.error().message(), "nesting too deep") << c.prefix.substr(0, 20);
  }
  const std::string fine = "struct S { a: " + repeat("Vec<", 100) + "u8" + repeat(">", 100) + " }";
  EXPECT_TRUE(parse_text<DeriveInput>(fine, &parse_derive_input).ok());
  // Long chains of left-associative operators, postfix operators and
  // elements do not nest.
  for (const std::string& flat : {repeat("1 + ", 20000) + "1", "x" + repeat(".f()", 20000),
                                  repeat("a as u8 as ", 5000) + "u8", "(" + repeat("1, ", 20000) + ")"}) {
    // The third text is one chain of 10000 casts: each of the 5000 rounds adds two `as`, and from
    // the second round on `a` stands where a type is expected.
    auto r = parse_text<Expr>(flat, &parse_expr);
    // The streamed part is evaluated only when the check fails, so `error()` is not called on a
    // good result.
    EXPECT_TRUE(r.ok()) << flat.substr(0, 20) << ": " << r.error().message();
  }
  const std::string fine_expr = "enum E { A = " + repeat("(", 100) + "1" + repeat(")", 100) + " }";
  EXPECT_TRUE(parse_text<DeriveInput>(fine_expr, &parse_derive_input).ok());
}

// Random token soup and mutilated valid inputs end in a result or a clear
// error, never a crash (run under the sanitizers to catch memory faults).
TEST(ParseErrors, GarbageNeverCrashes) {
  const char* words[] = {"struct", "enum",  "union", "pub",   "where",  "for", "fn",    "dyn",  "impl", "as",   "let",
                         "if",     "match", "a",     "T",     "'a",     "1",   "\"s\"", "true", "_",    "self", "crate",
                         "in",     "move",  "async", "const", "unsafe", "mut", "raw",   "loop", "break"};
  const char* puncts[] = {"<", ">", ":", "::", ",", ";", "=",  "+",  "-",  "*",
                          "&", "|", "!", "?",  "#", ".", "..", "->", "=>", "'"};
  // A fixed seed, and plain `%` in place of a standard distribution, give the same texts on every
  // run and with every standard library, so a failing round can be repeated.
  std::mt19937 rng(1234);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    std::vector<char> open;
    const int len = static_cast<int>(rng() % 40);
    for (int i = 0; i < len; ++i) {
      const unsigned pick = rng() % 10;
      // Out of ten picks, 0 to 3 add a word and 4 to 7 punctuation. An 8 opens a group while fewer
      // than six are open; otherwise it closes one, as a 9 does. With nothing open, a 9 adds just
      // the space.
      if (pick < 4) {
        text += words[rng() % std::size(words)];
      } else if (pick < 8) {
        text += puncts[rng() % std::size(puncts)];
      } else if (pick == 8 && open.size() < 6) {
        const char* opens = "([{";
        const char o = opens[rng() % 3];
        text += o;
        // The stack holds the closers still owed, innermost last. Groups therefore always match,
        // and the input gets past the balance check into the grammar.
        open.push_back(o == '(' ? ')' : o == '[' ? ']' : '}');
      } else if (!open.empty()) {
        text += open.back();
        open.pop_back();
      }
      text += ' ';
    }
    while (!open.empty()) {
      text += open.back();
      open.pop_back();
    }
    auto tokens = lex_at(text, 1);
    // Text that does not lex has nothing to parse. Past this point it is known to lex, which is
    // why the wrapped texts below are required to.
    if (!tokens.ok()) continue;
    (void)parse_all<Meta>(tokens->view(), &parse_meta);
    (void)parse_all<Type>(tokens->view(), &parse_type);
    (void)parse_all<Expr>(tokens->view(), &parse_expr);
    // The same soup is tried as a whole input, after a struct's name, as an enum discriminant, as
    // a field type and as generic parameters, to reach code that random text would seldom get to
    // alone.
    const std::pair<const char*, const char*> contexts[] = {
        {"", ""}, {"struct S ", ""}, {"enum E { A = ", " }"}, {"struct S { a: ", " }"}, {"struct S<", "> ;"}};
    for (const auto& [prefix, suffix] : contexts) {
      auto all = lex_at(std::string(prefix) + text + suffix, 1);
      ASSERT_TRUE(all.ok());
      auto r = parse_all<DeriveInput>(all->view(), &parse_derive_input);
      // Some soup may be valid in its context, so both outcomes are accepted; a failure must carry
      // a message.
      if (!r.ok()) {
        EXPECT_FALSE(r.error().message().empty()) << text;
      }
    }
  }
}

TEST(ParseErrors, TruncatedInputsNeverCrash) {
  const std::string text =
      "#[a(b)] pub struct S<'a, T: ?Sized + Fn(&'a T) -> U + 'a, const N: usize = 3> where for<'c> <T as Tr>::A: "
      "B<'c> { pub(crate) a: &'a [T; N], b: fn(u8) -> !, c: Box<dyn Tr + Send> }";
  const TokenStream tokens = lex_columns(text);
  // Cut at every top-level position, and drop every single token.
  for (std::size_t cut = 0; cut < tokens.size(); cut = next_tree(tokens.view(), cut)) {
    // `next_tree` steps over whole groups, so each prefix stays balanced. The struct's body is the
    // last tree and the loop stops before the full length, so no prefix has a body and each must
    // fail.
    auto r = parse_all<DeriveInput>(tokens.view().subspan(0, cut), &parse_derive_input);
    EXPECT_FALSE(r.ok()) << cut;
  }
  for (std::size_t drop = 0; drop < tokens.size(); ++drop) {
    if (tokens.tokens[drop].is_open() || tokens.tokens[drop].is_close()) continue;
    TokenStream t = tokens;
    // A token dropped outside of any group, such as `pub`, leaves the extents right and may leave
    // valid input. The result is therefore ignored, and only coming back counts.
    t.tokens.erase(t.tokens.begin() + static_cast<std::ptrdiff_t>(drop));
    // Extents of enclosing groups now point one too far: the balance check
    // must catch that as well.
    (void)parse_all<DeriveInput>(t.view(), &parse_derive_input);
  }
}

}  // namespace
}  // namespace feldane::syntax
