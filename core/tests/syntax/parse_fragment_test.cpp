// Macro fragments: the invisible groups rustc puts around `$p:path`,
// `$l:lifetime`, `$m:meta` and the like. The cursor looks through them; the
// nodes that keep a fragment as one unit (types, expressions) still see it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syntax/parse.hpp"
#include "syntax/parse_test_support.hpp"

namespace feldane::syntax {
namespace {

using testing::lex_columns;
using testing::printed;

/// Tokens of `text` in which `«` and `»` open and close an invisible group.
/// Every token's span handle is its column plus one, as in `lex_columns`;
/// an invisible group's delimiters have the columns of `«` and `»`.
TokenStream fragments(std::string_view text) {
  // The markers are two bytes each in UTF-8 and columns count characters:
  // each is replaced by one space so that the columns stay those of `text`.
  std::string plain;
  struct Marker {
    std::size_t column;
    bool open;
  };
  std::vector<Marker> markers;
  std::size_t column = 0;
  for (std::size_t i = 0; i < text.size(); ++column) {
    if (text.substr(i).starts_with("«") || text.substr(i).starts_with("»")) {
      markers.push_back({column, text.substr(i).starts_with("«")});
      plain += ' ';
      i += 2;
    } else {
      plain += text[i++];
    }
  }
  const TokenStream lexed = lex_columns(plain);
  TokenStream out;
  std::vector<std::size_t> open;  // indices in `out` of the groups not yet closed
  auto push_open = [&](Delimiter d, SpanHandle span) {
    Token t;
    t.kind = TokenKind::Open;
    t.delimiter = d;
    t.span = span;
    open.push_back(out.size());
    out.push(t);
  };
  auto push_close = [&](Delimiter d, SpanHandle span) {
    Token t;
    t.kind = TokenKind::Close;
    t.delimiter = d;
    t.span = span;
    const std::size_t at = open.back();
    open.pop_back();
    const auto extent = static_cast<std::uint32_t>(out.size() - at);
    t.extent = extent;
    out.tokens[at].extent = extent;
    out.push(t);
  };
  std::size_t next_marker = 0;
  auto markers_before = [&](std::size_t col) {
    for (; next_marker < markers.size() && markers[next_marker].column < col; ++next_marker) {
      const auto span = static_cast<SpanHandle>(markers[next_marker].column + 1);
      if (markers[next_marker].open) {
        push_open(Delimiter::None, span);
      } else {
        push_close(Delimiter::None, span);
      }
    }
  };
  for (const Token& t : lexed.tokens) {
    markers_before(t.span - 1);
    if (t.is_open()) {
      push_open(t.delimiter, t.span);
    } else if (t.is_close()) {
      push_close(t.delimiter, t.span);
    } else {
      out.push(t);
    }
  }
  markers_before(plain.size() + 1);
  EXPECT_TRUE(check_balanced(out.view()).ok()) << text;
  return out;
}

std::size_t invisible_groups(TokenView v) {
  std::size_t n = 0;
  for (const Token& t : v) n += t.is_open(Delimiter::None) ? 1 : 0;
  return n;
}

TEST(Fragments, TheCursorLooksThroughInvisibleGroups) {
  const TokenStream tokens = fragments("a «b «c»» «» d");
  Cursor c(tokens.view());
  std::string seen;
  for (std::size_t n = 0; c.peek(n) != nullptr; ++n) seen += c.peek(n)->text;
  EXPECT_EQ(seen, "abcd");
  c.advance();
  // At a fragment, before entering it: the group is there as a whole too.
  EXPECT_TRUE(c.at_invisible_group());
  EXPECT_EQ(c.invisible_group_cursor().rest().size(), 4u);  // b « c »
  EXPECT_TRUE(c.peek_ident("b"));
  c.advance();
  EXPECT_TRUE(c.at_invisible_group());  // the inner fragment
  EXPECT_TRUE(c.eat_ident("c"));
  // Both groups are left with `c`: the tokens since the first are whole.
  EXPECT_EQ(c.since(1).size(), 6u);
  EXPECT_TRUE(c.at_invisible_group());  // the empty one, stepped over with `d`
  EXPECT_TRUE(c.eat_ident("d"));
  EXPECT_TRUE(c.eof());
  EXPECT_EQ(c.peek(), nullptr);

  // Only invisible delimiters left is the end.
  const TokenStream empty = fragments("«««»»»");
  EXPECT_TRUE(Cursor(empty.view()).eof());

  // Operators, groups and their close spans inside a fragment.
  const TokenStream ops = fragments("«a::b» «(x)» y");
  Cursor o(ops.view());
  EXPECT_TRUE(o.eat_ident("a"));
  EXPECT_TRUE(o.peek_op("::"));
  EXPECT_TRUE(o.eat_op("::"));
  EXPECT_TRUE(o.eat_ident("b"));
  ASSERT_TRUE(o.peek() && o.peek()->is_open(Delimiter::Parenthesis));
  EXPECT_TRUE(o.group_cursor().peek_ident("x"));
  EXPECT_EQ(o.group_close_span(), 11u);
  o.advance();
  EXPECT_TRUE(o.peek_ident("y"));
  // A whole group skipped as one unit.
  Cursor whole(ops.view());
  whole.skip_invisible_group();
  EXPECT_TRUE(whole.at_invisible_group());
  whole.skip_invisible_group();
  EXPECT_TRUE(whole.peek_ident("y"));
}

TEST(Fragments, ErrorsPointAtTheTokensInside) {
  struct Case {
    const char* text;
    ParseResult<Unit> (*parse)(TokenView);
    const char* message;
    Span at;
  };
  auto type = [](TokenView v) -> ParseResult<Unit> {
    auto r = parse_all<Type>(v, &parse_type, 99);
    if (!r) return std::move(r).error();
    return Unit{};
  };
  auto meta = [](TokenView v) -> ParseResult<Unit> {
    auto r = parse_all<Meta>(v, &parse_meta, 99);
    if (!r) return std::move(r).error();
    return Unit{};
  };
  auto input = [](TokenView v) -> ParseResult<Unit> {
    auto r = parse_all<DeriveInput>(v, &parse_derive_input, 99);
    if (!r) return std::move(r).error();
    return Unit{};
  };
  const Case cases[] = {
      {"«a b»", meta, "unexpected token", Span::of(4)},
      {"«rename = »", meta, "unexpected end of input, expected expression", Span::of(99)},
      {"«Vec<u8»", type, "unexpected end of input, expected `,` or `>`", Span::of(8)},
      {"&«'a» «1»", type, "expected type", Span::of(8)},
      {"struct S<«'a», «'b» «'c»> {}", input, "expected `,` or `>`", Span::of(22)},
      {"struct S { a: «u8 u8» }", input, "unexpected token after type", Span::of(19)},
  };
  for (const Case& c : cases) {
    const TokenStream tokens = fragments(c.text);
    auto r = c.parse(tokens.view());
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error().message(), c.message) << c.text;
    EXPECT_EQ(r.error().span(), c.at) << c.text;
  }
}

TEST(Fragments, DeriveInputsReadAsWrittenOut) {
  // Each input, without its markers, is what the parser reads.
  const char* inputs[] = {
      "struct B<«'a», «'b»: «'a», T: «'a» + «a::b» = «u8»> where T: «a::b», «'b»: «'a», «Vec<T>»: Copy {}",
      "struct R<'a, 'b> { r: &«'a» u8, t: «Vec<u8>», s: Vec<«'b»>, «pub(crate)» u: [u8; «2»] }",
      "#[«feldane(default)»] «pub» struct S { #[feldane(«rename = \"x\"», «skip»)] a: «u8» }",
      "«» enum E { A = «1 + 2», B(«u8»), «C» }",
      "struct T<const N: «usize» = «3»>(«» «u8»);",
  };
  for (const char* text : inputs) {
    const TokenStream tokens = fragments(text);
    auto r = parse_all<DeriveInput>(tokens.view(), &parse_derive_input);
    ASSERT_TRUE(r.ok()) << text << ": " << r.error().message();
    TokenStream plain_text;
    std::string unmarked;
    for (std::string_view s = text; !s.empty();) {
      if (s.starts_with("«") || s.starts_with("»")) {
        s.remove_prefix(2);
      } else {
        unmarked += s.front();
        s.remove_prefix(1);
      }
    }
    EXPECT_EQ(printed(*r), testing::canon(unmarked)) << text;
  }
}

TEST(Fragments, NodesKeepBalancedTokens) {
  // A meta item that a fragment holds with its value: the path begins
  // inside the group and the value ends it.
  const TokenStream meta_tokens = fragments("«rename = \"x\"»");
  auto m = parse_all<Meta>(meta_tokens.view(), &parse_meta);
  ASSERT_TRUE(m.ok()) << m.error().message();
  ASSERT_EQ(m->kind, Meta::Kind::NameValue);
  EXPECT_EQ(m->path.tokens.size(), 1u);
  ASSERT_TRUE(m->value.has_value());
  EXPECT_EQ((*m->value)->kind_word(), "lit");
  EXPECT_EQ((*m->value)->tokens.size(), 1u);
  ASSERT_TRUE((*m->value)->lit.has_value());
  EXPECT_EQ((*m->value)->lit->span, 11u);

  // A where predicate made of fragments keeps them whole.
  const TokenStream where = fragments("where T: «'a» + «a::b», «'b»: «'a»");
  auto wc = parse_all<WhereClause>(where.view(), &parse_where_clause);
  ASSERT_TRUE(wc.ok()) << wc.error().message();
  ASSERT_EQ(wc->predicates.size(), 2u);
  for (const WherePredicate& p : wc->predicates) EXPECT_TRUE(check_balanced(p.tokens.view()).ok());
  EXPECT_EQ(invisible_groups(wc->predicates[0].tokens.view()), 2u);
  EXPECT_EQ(wc->predicates[0].bounds.size(), 2u);
  EXPECT_EQ(wc->predicates[0].bounds[0].kind, TypeParamBound::Kind::Lifetime);
  EXPECT_EQ(wc->predicates[1].kind, WherePredicate::Kind::Lifetime);
}

TEST(Fragments, TypesAndExpressionsKeepAFragmentAsOneUnit) {
  struct Case {
    const char* text;
    const char* word;
  };
  // An expression fragment is one operand, whatever its first token.
  const Case exprs[] = {
      {"«-1».abs()", "method_call"}, {"«-x»", "group"},
      {"2 * «a + b»", "binary"},     {"«a»(1)", "call"},
      {"«#[a] x»", "group"},         {"|«x»: «&T»| -> «R» «{ x }»", "closure"},
      {"|«(a, b)»| a", "closure"},   {"if «c» «{ 1 }»", "if"},
      {"«'a»: loop {}", "loop"},     {"break «'a»", "break"},
      {"«S» { a: 1 }", "struct"},    {"«a::S» {}.x", "field"},
  };
  for (const Case& c : exprs) {
    const TokenStream tokens = fragments(c.text);
    auto r = parse_all<Expr>(tokens.view(), &parse_expr);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message();
    EXPECT_EQ(r->kind_word(), c.word) << c.text;
  }
  using K = Type::Kind;
  struct TypeCase {
    const char* text;
    K kind;
  };
  const TypeCase types[] = {
      {"«Vec<u8>»", K::Group},        {"&«'a» u8", K::Reference},      {"&«'a» «[u8]»", K::Reference},
      {"Option<«&'a str»>", K::Path}, {"«'a» + Send", K::TraitObject},
  };
  for (const TypeCase& c : types) {
    const TokenStream tokens = fragments(c.text);
    Cursor cur(tokens.view());
    auto r = parse_type(cur);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message();
    EXPECT_EQ(r->kind, c.kind) << c.text;
  }
  const TokenStream reference = fragments("&«'a» «[u8]»");
  auto r = parse_all<Type>(reference.view(), &parse_type);
  ASSERT_TRUE(r.ok());
  ASSERT_TRUE(r->lifetime.has_value());
  EXPECT_EQ(r->lifetime->ident.text, "a");
  EXPECT_EQ(r->elem().kind, K::Group);
}

}  // namespace
}  // namespace feldane::syntax
