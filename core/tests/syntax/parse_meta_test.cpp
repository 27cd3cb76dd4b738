/*
 * Checks the parsers for literals, attribute contents, whole attributes and visibilities, along
 * with the debug text of a few nodes. Tests of a complete input go through `parse_text` or
 * `parse_all`. Those about where a parser stops make a `Cursor` over a stream, call the parser and
 * look at what the cursor has left. Several tests wrap tokens in an invisible group, the form in
 * which macro fragments arrive, to show that the parsers see through it. Spans are compared as
 * columns plus one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "syntax/dump.hpp"
#include "syntax/parse.hpp"
#include "syntax/parse_test_support.hpp"

namespace feldane::syntax {
namespace {

using testing::canon;
using testing::lex_columns;
using testing::parse_text;
using testing::printed;

TEST(ParseLit, Kinds) {
  struct Case {
    const char* text;
    LitKind kind;
    const char* repr;
  };
  // `repr` keeps the literal as written, with prefix, raw-string hashes, suffix and minus sign. So
  // `-2.5f32` is one Float literal whose repr begins with the sign, and `true` and `false` count
  // as literals although they look like identifiers.
  const Case cases[] = {
      {"\"s\"", LitKind::Str, "\"s\""},
      {"r#\"s\"#", LitKind::Str, "r#\"s\"#"},
      {"b\"x\"", LitKind::ByteStr, "b\"x\""},
      {"c\"x\"", LitKind::CStr, "c\"x\""},
      {"b'x'", LitKind::Byte, "b'x'"},
      {"'c'", LitKind::Char, "'c'"},
      {"1u8", LitKind::Int, "1u8"},
      {"1.5", LitKind::Float, "1.5"},
      {"true", LitKind::Bool, "true"},
      {"false", LitKind::Bool, "false"},
      {"-1", LitKind::Int, "-1"},
      {"-2.5f32", LitKind::Float, "-2.5f32"},
  };
  for (const auto& c : cases) {
    auto r = parse_text<Lit>(c.text, &parse_lit);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message();
    EXPECT_EQ(r->kind, c.kind) << c.text;
    EXPECT_EQ(r->repr, c.repr) << c.text;
    EXPECT_EQ(printed(*r), canon(c.text)) << c.text;
  }
  // A minus sign is accepted only before a number, so `-x` and `- "s"` fail. Visible parentheses
  // are not looked through, unlike the invisible group in the next test.
  for (const char* bad : {"x", "-x", "- \"s\"", "(1)"}) {
    EXPECT_FALSE(parse_text<Lit>(bad, &parse_lit).ok()) << bad;
  }
}

TEST(ParseLit, PeekSeesWhatParseTakes) {
  for (const char* text : {"1", "true", "-1", "\"x\""}) {
    // The stream needs a name of its own: the cursor works on a view, which would dangle if the
    // stream were a temporary.
    const TokenStream t = lex_columns(text);
    EXPECT_TRUE(peek_lit(Cursor(t.view()))) << text;
  }
  // Peeking must look past the sign, since `-1` starts a literal while `-x` and a lone `-` do not.
  // The lone `-` also checks that the look-ahead copes with the end of the input.
  for (const char* text : {"x", "-x", "-", "::a"}) {
    const TokenStream t = lex_columns(text);
    EXPECT_FALSE(peek_lit(Cursor(t.view()))) << text;
  }
  // `$lit` from a macro arrives in an invisible group.
  const TokenStream grouped = testing::invisible(lex_columns("7"));
  EXPECT_TRUE(peek_lit(Cursor(grouped.view())));
  auto r = parse_all<Lit>(grouped.view(), &parse_lit);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->repr, "7");
}

TEST(ParseMeta, Forms) {
  struct Case {
    const char* text;
    Meta::Kind kind;
    const char* path;
    const char* detail;  // list tokens, or the value's kind word
  };
  // For `a(b, c = 1)` the path is `a` and the detail `b , c = 1`, without the parentheses. Any of
  // the three bracket kinds makes a list. Keywords such as `type` and `true` may stand as names,
  // and a value may be any of several expression forms, told apart by its kind word.
  const Case cases[] = {
      {"skip", Meta::Kind::Path, "skip", ""},
      {"::a::b", Meta::Kind::Path, ": : a : : b", ""},
      {"self", Meta::Kind::Path, "self", ""},
      {"a(b, c = 1)", Meta::Kind::List, "a", "b , c = 1"},
      {"a[x]", Meta::Kind::List, "a", "x"},
      {"a{ x }", Meta::Kind::List, "a", "x"},
      {"a::b()", Meta::Kind::List, "a : : b", ""},
      {"rename = \"x\"", Meta::Kind::NameValue, "rename", "lit"},
      {"type = 1", Meta::Kind::NameValue, "type", "lit"},
      {"true = 1", Meta::Kind::NameValue, "true", "lit"},
      {"a = 1 + 2", Meta::Kind::NameValue, "a", "binary"},
      {"a = -1", Meta::Kind::NameValue, "a", "lit"},
      {"a = path::to", Meta::Kind::NameValue, "a", "path"},
      {"a = concat!(\"x\")", Meta::Kind::NameValue, "a", "macro"},
      {"a = S { x: 1 }", Meta::Kind::NameValue, "a", "struct"},
  };
  for (const auto& c : cases) {
    auto r = parse_text<Meta>(c.text, &parse_meta);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message();
    EXPECT_EQ(r->kind, c.kind) << c.text;
    EXPECT_EQ(printed(r->path), c.path) << c.text;
    // The detail is compared only for the kinds that have one; rows of kind Path leave it empty.
    if (c.kind == Meta::Kind::List) {
      EXPECT_EQ(canonical_tokens(r->list_tokens), c.detail) << c.text;
    }
    if (c.kind == Meta::Kind::NameValue) {
      EXPECT_EQ(r->name_value().kind_word(), c.detail) << c.text;
    }
    // The delimiter of a list must survive printing: `a[x]` comes back with brackets, although
    // `list_tokens` does not hold them.
    EXPECT_EQ(printed(*r), canon(c.text)) << c.text;
  }
}

TEST(ParseMeta, PathsPrintAndSpanAsTheirTokens) {
  // A path of one identifier prints from its segment; longer ones from
  // their tokens. Either way the tokens come back as written, spans too.
  const std::pair<const char*, std::size_t> cases[] = {
      {"skip", 1}, {"r#type = 1", 1}, {"a::b(x)", 4}, {"::a", 3}, {"self", 1},
  };
  // The number is how many leading tokens belong to the path. Each colon is a token, so `a::b(x)`
  // has 4 and `::a` has 3, while a raw identifier such as `r#type` is a single one.
  for (const auto& [text, path_tokens] : cases) {
    const TokenStream lexed = lex_columns(text);
    auto r = parse_all<Meta>(lexed.view(), &parse_meta);
    ASSERT_TRUE(r.ok()) << text << ": " << r.error().message();
    TokenStream out;
    r->path.to_tokens(out);
    ASSERT_EQ(out.size(), path_tokens) << text;
    // The path opens the input, so token `i` of the output must match token `i` of the source.
    for (std::size_t i = 0; i < path_tokens; ++i) {
      const Token& a = out.tokens[i];
      const Token& b = lexed.tokens[i];
      EXPECT_TRUE(a.kind == b.kind && a.text == b.text && a.punct == b.punct && a.spacing == b.spacing)
          << text << ": token " << i;
      EXPECT_EQ(a.span, b.span) << text << ": token " << i;
    }
    // For `a::b(x)` the path's span runs from handle 1 at `a` to handle 4 at `b`, leaving out the
    // list.
    EXPECT_EQ(r->path.node_span(), (Span{lexed.tokens[0].span, lexed.tokens[path_tokens - 1].span})) << text;
  }
}

TEST(ParseMeta, NameValueStopsAtTheNextItem) {
  // A negative number followed by more items is an expression, not a
  // literal.
  const TokenStream tokens = lex_columns("a = -1, b");
  Cursor cur(tokens.view());
  auto r = parse_meta(cur);
  ASSERT_TRUE(r.ok());
  // The same `-1` is a `lit` in the Forms test, where nothing follows it. Here the comma follows,
  // which turns the value into a unary expression.
  EXPECT_EQ(r->name_value().kind_word(), "unary");
  EXPECT_EQ(canonical_tokens(cur.rest()), ", b");
}

TEST(ParseMeta, Spans) {
  auto r = parse_text<Meta>("abc(x, y)", &parse_meta);
  ASSERT_TRUE(r.ok());
  // In `abc(x, y)` the parentheses are in columns 3 and 8 and the contents run from `x` in column
  // 4 to `y` in column 7.
  EXPECT_EQ(r->delim_span, 4u);
  EXPECT_EQ(r->close_span, 9u);
  EXPECT_EQ(r->node_span(), (Span{1, 9}));
  EXPECT_EQ(r->list_contents_span(), (Span{5, 8}));
  auto empty = parse_text<Meta>("a()", &parse_meta);
  ASSERT_TRUE(empty.ok());
  // With no tokens between the parentheses, the contents span falls back to the opening one, in
  // column 1.
  EXPECT_EQ(empty->list_contents_span(), Span::of(2));
  auto nv = parse_text<Meta>("a = 12", &parse_meta);
  ASSERT_TRUE(nv.ok());
  EXPECT_EQ(nv->eq_span, 3u);
  // The end of a span is the handle of the last token, which names where that token starts: `12`
  // starts in column 4, so the end is 5 and not 6.
  EXPECT_EQ(nv->node_span(), (Span{1, 5}));
}

TEST(ParseAttribute, OuterAttributesAndDocComments) {
  const TokenStream tokens = lex_columns("/// hello\n#[cfg(test)] #[doc = \"x\"] #[a::b] struct");
  Cursor cur(tokens.view());
  auto r = parse_outer_attributes(cur);
  ASSERT_TRUE(r.ok()) << r.error().message();
  // The doc comment counts as the first attribute, in source order with the three written ones.
  // Parsing stops at `struct` and leaves it to the caller.
  ASSERT_EQ(r->size(), 4u);
  EXPECT_TRUE((*r)[0].path().is_ident("doc"));
  EXPECT_EQ((*r)[0].meta.kind, Meta::Kind::NameValue);
  EXPECT_EQ((*r)[0].meta.name_value().lit->kind, LitKind::Str);
  EXPECT_EQ((*r)[1].meta.kind, Meta::Kind::List);
  EXPECT_EQ(printed((*r)[2]), "# [ doc = \"x\" ]");
  EXPECT_EQ((*r)[3].meta.path.segments.size(), 2u);
  EXPECT_TRUE(cur.peek_ident("struct"));

  // `#[$meta]` from a macro.
  TokenStream grouped;
  grouped.append(lex_columns("#").view());
  // The brackets hold one invisible group around `a(b)`. The attribute parser must open both
  // layers to find a list.
  grouped.push_group(Delimiter::Bracket, 0, 0, testing::invisible(lex_columns("a(b)")).view());
  auto g = parse_all<Attribute>(grouped.view(), &parse_outer_attribute);
  ASSERT_TRUE(g.ok()) << g.error().message();
  EXPECT_EQ(g->meta.kind, Meta::Kind::List);
}

TEST(ParseVisibility, Forms) {
  using V = Visibility::Kind;
  struct Case {
    const char* text;
    V kind;
    const char* rest;
  };
  // Parentheses after `pub` may instead belong to a tuple field's type. `pub (crate::A)` shows
  // that seeing `crate` is not enough: more follows it before the closing parenthesis, so the
  // visibility is plain `pub` and the parentheses remain unread.
  const Case cases[] = {
      {"x", V::Inherited, "x"},
      {"pub x", V::Public, "x"},
      {"pub(crate) x", V::Restricted, "x"},
      {"pub(self) x", V::Restricted, "x"},
      {"pub(super) x", V::Restricted, "x"},
      {"pub(in a::b) x", V::Restricted, "x"},
      {"pub (u8, u16)", V::Public, "( u8 , u16 )"},
      {"pub (crate::A)", V::Public, "( crate : : A )"},
  };
  for (const auto& c : cases) {
    const TokenStream tokens = lex_columns(c.text);
    Cursor cur(tokens.view());
    auto r = parse_visibility(cur);
    ASSERT_TRUE(r.ok()) << c.text;
    EXPECT_EQ(r->kind, c.kind) << c.text;
    EXPECT_EQ(canonical_tokens(cur.rest()), c.rest) << c.text;
  }
  // `$vis` from a macro: empty for the inherited one.
  TokenStream empty = testing::invisible(TokenStream{});
  // The empty group stands in front of `x`. It has to yield the inherited visibility and also be
  // passed over, so that the cursor then sees `x`.
  empty.append(lex_columns("x").view());
  Cursor cur(empty.view());
  auto r = parse_visibility(cur);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->kind, V::Inherited);
  EXPECT_TRUE(cur.peek_ident("x"));
  const TokenStream pub = testing::invisible(lex_columns("pub(crate)"));
  auto p = parse_all<Visibility>(pub.view(), &parse_visibility);
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p->kind, V::Restricted);
}

TEST(DebugRendering, ShowsTheItemAsWritten) {
  auto m = parse_text<Meta>("feldane = \"x\"", &parse_meta);
  ASSERT_TRUE(m.ok());
  // These strings are exact, spacing included: the sign of `-3` stays attached to its number,
  // while the bound comes out as `? Sized`.
  EXPECT_EQ(debug_meta(*m), "feldane = \"x\"");
  auto l = parse_text<Lit>("-3", &parse_lit);
  ASSERT_TRUE(l.ok());
  EXPECT_EQ(debug_lit(*l), "-3");
  auto b = parse_text<TypeParamBound>("?Sized", &parse_type_param_bound);
  ASSERT_TRUE(b.ok());
  EXPECT_EQ(debug_bound(*b), "? Sized");
}

}  // namespace
}  // namespace feldane::syntax
