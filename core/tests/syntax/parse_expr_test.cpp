/*
 * Checks what the expression parser builds from valid text, which closure parameters it refuses,
 * and where it stops reading. Most tests go through `parse_text`, which fails when tokens are left
 * over, so a good result also means that the whole text was used. Tests about the end of an
 * expression run a `Cursor` over lexed tokens instead and look at what remains. The tree is
 * checked by the kind of its outermost node and by printing it back, with a few tests that look
 * into single fields.
 */
#include <gtest/gtest.h>

#include <string>

#include "syntax/parse.hpp"
#include "syntax/parse_test_support.hpp"

namespace feldane::syntax {
namespace {

using testing::canon;
using testing::lex_columns;
using testing::parse_text;
using testing::printed;

// `word` names the outermost node only; what lies below it is not described. The table for const
// arguments uses the same type, so the two can be compared row by row.
struct KindCase {
  const char* text;
  const char* word;
};

// Every kind of expression, and the top-level kind that precedence and
// associativity give to mixed ones.
TEST(ParseExpr, KindWords) {
  // The mixed rows fix the binding strength. `-x as u8` is a cast, so the minus binds tighter than
  // `as`; `!a.b()` is unary, so the call binds tighter than `!`; `a..b || c` is a range, so `||`
  // binds tighter than `..`. `&raw` followed by `const` or `mut` is a form of its own, while
  // `&raw` alone is a reference to something called `raw`.
  const KindCase cases[] = {
      {"[1, 2]", "array"},
      {"[]", "array"},
      {"a = b", "assign"},
      {"a = b = c", "assign"},
      {"async {}", "async"},
      {"async move { x }", "async"},
      {"x.await", "await"},
      {"1 + 2 * 3", "binary"},
      {"a += 1", "binary"},
      {"a <<= 1", "binary"},
      {"a >>= 1", "binary"},
      {"a || b && c", "binary"},
      {"a == b", "binary"},
      {"a as u8 + 1", "binary"},
      {"1 << 3", "binary"},
      {"x | y ^ z & w", "binary"},
      {"{ let x = 1; x }", "block"},
      {"'a: { 1 }", "block"},
      {"break", "break"},
      {"break 'a 1", "break"},
      {"f(1, 2)", "call"},
      {"f()()", "call"},
      {"x as u8", "cast"},
      {"-x as u8", "cast"},
      {"x as u8 as u16", "cast"},
      {"|x| x + 1", "closure"},
      {"|| 1", "closure"},
      {"move |a: u8, (b, c): (u8, u8)| a", "closure"},
      {"async move |x| x", "closure"},
      {"|x| -> u8 { x }", "closure"},
      {"for<'a> |x: &'a u8| x", "closure"},
      {"const { 1 }", "const"},
      {"continue", "continue"},
      {"continue 'outer", "continue"},
      {"a.b", "field"},
      {"a.0", "field"},
      {"a.0.1", "field"},
      {"a?.b", "field"},
      {"for x in 0..3 { }", "for_loop"},
      {"'a: for (i, x) in v { }", "for_loop"},
      {"if a { 1 } else { 2 }", "if"},
      {"if let Some(x) = y { x } else if z { 1 } else { 2 }", "if"},
      {"if let Some(x) = y && x > 1 { }", "if"},
      {"a[0]", "index"},
      {"a[0][1]", "index"},
      {"_", "infer"},
      {"let Some(x) = y", "let"},
      {"1", "lit"},
      {"\"s\"", "lit"},
      {"true", "lit"},
      {"b'x'", "lit"},
      {"loop {}", "loop"},
      {"'a: loop { break 'a; }", "loop"},
      {"m!()", "macro"},
      {"a::m![1, 2]", "macro"},
      {"m! { x }", "macro"},
      {"match x { _ => 1 }", "match"},
      {"a.b()", "method_call"},
      {"a.b::<u8>(1)", "method_call"},
      {"(1)", "paren"},
      {"(-1)", "paren"},
      {"a", "path"},
      {"i32::MAX", "path"},
      {"<T as Trait>::C", "path"},
      {"<[u8]>::len", "path"},
      {"Vec::<u8>::new", "path"},
      {"self", "path"},
      {"Self::A", "path"},
      {"crate::x", "path"},
      {"::std::u8::MAX", "path"},
      {"1..2", "range"},
      {"..", "range"},
      {"..=5", "range"},
      {"a..", "range"},
      {"a..b || c", "range"},
      {"&raw const x", "unknown"},
      {"&raw mut x", "unknown"},
      {"&x", "reference"},
      {"&mut x", "reference"},
      {"&&x", "reference"},
      {"&a[0]", "reference"},
      {"&raw", "reference"},
      {"[0; 3]", "repeat"},
      {"[0u8; N * 2]", "repeat"},
      {"return", "return"},
      {"return 1", "return"},
      {"S { a: 1, ..Default::default() }", "struct"},
      {"S {}", "struct"},
      {"<T>::S { a }", "struct"},
      {"a?", "try"},
      {"a.b()?", "try"},
      {"try { 1 }", "try_block"},
      {"(1, 2)", "tuple"},
      {"(1,)", "tuple"},
      {"()", "tuple"},
      {"-1", "unary"},
      {"!x", "unary"},
      {"*x", "unary"},
      {"!a.b()", "unary"},
      {"- - 1", "unary"},
      {"unsafe { f() }", "unsafe"},
      {"builtin # offset_of(S, a)", "verbatim"},
      {"become f()", "verbatim"},
      {"while x { }", "while"},
      {"while let Some(x) = it.next() { }", "while"},
      {"'a: while true { }", "while"},
      {"yield", "yield"},
      {"yield 1", "yield"},
      {"#[allow(unused)] 1", "lit"},
      {"x = if a { 1 } else { 2 } + 1", "assign"},
      {"match x { _ => () } + 1", "binary"},
  };
  for (const auto& c : cases) {
    auto r = parse_text<Expr>(c.text, &parse_expr);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message();
    EXPECT_EQ(r->kind_word(), c.word) << c.text;
    // The kind alone would not show a lost or reordered token. Both sides are in canonical form,
    // which splits operators into single characters, as in `std : : format`, so the spacing of the
    // text does not matter.
    EXPECT_EQ(printed(*r), canon(c.text)) << c.text;
  }
}

// Closure parameters are patterns, each with an optional type and outer
// attributes; anything else is an error at the token that cannot go on.
TEST(ParseExpr, ClosureParametersArePatterns) {
  // A bare `|` ends the parameter list, so alternatives need parentheses, as in `|(a | b)| a`. The
  // same holds after a type: in `|x: &dyn Fn(u8) -> u8| x` the type has to stop at the bar.
  for (const char* text : {
           "|_| 1",
           "|mut x| x",
           "|ref mut x, ref y| x",
           "|x @ Some(_)| x",
           "|&x, &mut y, &&z| x",
           "|(a, b): (u8, u8), [c, .., d]: [u8; 4]| a",
           "|S { a, ref b, c: (d, _), 0: e, .. }| a",
           "|Some(x): Option<u8>| x",
           "|a::B(x), ::c::D, <T as U>::E| x",
           "|#[allow(unused)] x, #[a] #[b] y: u8| y",
           "|1..=5| 0",
           "|..| 0",
           "|-1 | 0",
           "|'a'..='z'| 0",
           "|m!(x)| 0",
           "|x: &dyn Fn(u8) -> u8| x",
           "|(a | b)| a",
       }) {
    auto r = parse_text<Expr>(text, &parse_expr);
    ASSERT_TRUE(r.ok()) << text << ": " << r.error().message();
    EXPECT_EQ(r->kind_word(), "closure") << text;
    EXPECT_EQ(printed(*r), canon(text)) << text;
  }
  // The bars are ordinary tokens and no group. A pattern missing before the closing bar, as in `|x
  // @| 0`, is therefore `expected pattern` at the bar, column 4, hence 5. In `|S { a: }| 0` the
  // braces do form a group, so the same gap is an unexpected end of input at the `}` in column 8,
  // hence 9.
  const struct {
    const char* text;
    const char* message;
    SpanHandle at;  // column of the offending token plus one
  } errors[] = {
      {"|a b| a", "expected `,` or `|`", 4},
      {"|x: Vec<u8>, y z| 0", "expected `,` or `|`", 16},
      {"|a b c| a", "expected `,` or `|`", 4},
      {"|1 + 2| 0", "expected `,` or `|`", 4},
      {"|f(x) y| 0", "expected `,` or `|`", 7},
      {"|(a b)| 0", "expected `,`", 5},
      {"|[a b]| 0", "expected `,`", 5},
      {"|S { a b }| 0", "expected `,`", 8},
      {"|S { a: }| 0", "unexpected end of input, expected pattern", 9},
      {"|x @| 0", "expected pattern", 5},
      {"|=| 0", "expected pattern", 2},
      {"|,| 0", "expected pattern", 2},
      {"|fn| 0", "expected pattern", 2},
      {"|ref| 0", "expected identifier", 5},
      {"|-x| 0", "expected literal", 3},
      {"|1..=| 0", "expected range pattern bound", 6},
      {"|#[a] | 0", "expected pattern", 7},
  };
  for (const auto& c : errors) {
    auto r = parse_text<Expr>(c.text, &parse_expr);
    // A row that parses ends the test here, before its missing error is read.
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error().message(), c.message) << c.text;
    EXPECT_EQ(r.error().span(), Span::of(c.at)) << c.text;
  }
}

struct EndCase {
  const char* text;
  // Picks `parse_expr_no_struct`, for places such as the condition of an `if`, where a `{` has to
  // begin the body and not a struct literal.
  bool no_struct;
  const char* rest;  // what is left after the expression
};

// Where an expression ends decides what the parser sees next.
TEST(ParseExpr, EndsWhereTheGrammarSays) {
  // `a {}` shows the difference: with the flag the expression is `a` and `{ }` remains, without it
  // the whole text is a struct literal and nothing remains. The flag also reaches the body of a
  // closure and the value of a `break`. `if S { a } {}` needs no flag, since the parser applies
  // the restriction to the condition itself. In `x => y` the `=` must not be taken for an
  // assignment.
  const EndCase cases[] = {
      {"a, b", false, ", b"},
      {"a + b; c", false, "; c"},
      {"x => y", false, "= > y"},
      {"a {}", true, "{ }"},
      {"a {}", false, ""},
      {"a == b {}", true, "{ }"},
      {"x.. {}", true, "{ }"},
      {"match x { } {}", true, "{ }"},
      {"if S { a } {}", false, "{ }"},
      {"break {}", true, "{ }"},
      {"|x| S {}", true, "{ }"},
      {"a as u8 + 1 , 2", false, ", 2"},
      {"a as Vec<u8> , 2", false, ", 2"},
      {"1 .. , x", false, ", x"},
  };
  for (const auto& c : cases) {
    // `parse_text` would reject the leftover tokens that this test is about, so the cursor is
    // driven by hand.
    const TokenStream tokens = lex_columns(c.text);
    Cursor cur(tokens.view());
    auto r = c.no_struct ? parse_expr_no_struct(cur) : parse_expr(cur);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message();
    EXPECT_EQ(canonical_tokens(cur.rest()), c.rest) << c.text;
  }
}

TEST(ParseExpr, KeepsTheParts) {
  auto lit = parse_text<Expr>("\"x\"", &parse_expr);
  ASSERT_TRUE(lit.ok());
  ASSERT_TRUE(lit->lit.has_value());
  EXPECT_EQ(lit->lit->kind, LitKind::Str);
  // The literal is kept as written, with its quotes, not as the string it stands for.
  EXPECT_EQ(lit->lit->repr, "\"x\"");

  auto path = parse_text<Expr>("<T as a::Tr>::C", &parse_expr);
  ASSERT_TRUE(path.ok());
  ASSERT_TRUE(path->qself.has_value());
  // The segments are `a`, `Tr` and `C`. The position counts those inside the angle brackets, so
  // the segment at index 2 is the first one behind the `>`.
  EXPECT_EQ(path->qself->position, 2u);
  ASSERT_EQ(path->path.segments.size(), 3u);
  EXPECT_EQ(path->path.segments[2].ident.text, "C");

  auto mac = parse_text<Expr>("std::format!(\"{}\", 1)", &parse_expr);
  ASSERT_TRUE(mac.ok());
  // The path stops before the `!`; neither that nor the arguments are part of it.
  EXPECT_EQ(printed(mac->path), "std : : format");

  auto st = parse_text<Expr>("S { a: 1 }", &parse_expr);
  ASSERT_TRUE(st.ok());
  EXPECT_TRUE(st->path.is_ident("S"));

  auto paren = parse_text<Expr>("(a + b)", &parse_expr);
  ASSERT_TRUE(paren.ok());
  // Parentheses stay in the tree as a node around their content, so the kind outside is `paren`
  // and the sum is found one level down.
  ASSERT_TRUE(paren->inner.has_value());
  EXPECT_EQ((*paren->inner)->kind_word(), "binary");
}

TEST(ParseExpr, InvisibleGroupIsAGroupAroundItsExpression) {
  // Wraps the three tokens in a group with delimiters that have no text, as a macro fragment has.
  const TokenStream tokens = testing::invisible(lex_columns("1 + 2"));
  auto r = parse_all<Expr>(tokens.view(), &parse_expr);
  ASSERT_TRUE(r.ok()) << r.error().message();
  EXPECT_EQ(r->kind_word(), "group");
  ASSERT_TRUE(r->inner.has_value());
  EXPECT_EQ((*r->inner)->kind_word(), "binary");

  // The group is an operand like any other.
  TokenStream sum = tokens;
  // The spans of the appended tokens start from column 0 again and repeat earlier ones. That does
  // no harm here, because only the kind is checked.
  sum.append(lex_columns("* 3").view());
  auto product = parse_all<Expr>(sum.view(), &parse_expr);
  ASSERT_TRUE(product.ok()) << product.error().message();
  // The outermost node is the product, with the whole group on its left, so the grouped sum is not
  // taken apart by the stronger `*`.
  EXPECT_EQ(product->kind_word(), "binary");
}

TEST(ParseExpr, ConstArguments) {
  // `-1` is one literal here, while `parse_expr` makes it a unary expression around `1`.
  const KindCase cases[] = {{"3", "lit"}, {"-1", "lit"}, {"{ N + 1 }", "block"}, {"N", "path"}};
  for (const auto& c : cases) {
    auto r = parse_text<Expr>(c.text, &parse_const_argument);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message();
    EXPECT_EQ(r->kind_word(), c.word) << c.text;
  }
  // A const argument is one atom: `N > 1` is not one.
  const TokenStream tokens = lex_columns("N > 1");
  Cursor cur(tokens.view());
  ASSERT_TRUE(parse_const_argument(cur).ok());
  // Stopping before the `>` matters in generic arguments, where that token closes the list.
  EXPECT_EQ(canonical_tokens(cur.rest()), "> 1");
  // `a` alone is read and `+ b` is left over, which `parse_text` turns into a failure.
  EXPECT_FALSE(parse_text<Expr>("a + b", &parse_const_argument).ok());
}

}  // namespace
}  // namespace feldane::syntax
