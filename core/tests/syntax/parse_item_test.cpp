/*
 * Parses structs, unions and enums from text and checks the resulting tree, its spans, its
 * reprinted tokens and its debug dump. Each test hands source text to `parse_input`, which lexes
 * it with column-based span handles and runs `parse_derive_input` over the tokens. The tests then
 * read the item directly, or print it and compare canonical tokens, so spacing in the source has
 * no effect. A failed `ASSERT_` ends the test at once, which keeps later lines from reading a
 * result that holds an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "syntax/dump.hpp"
#include "syntax/parse.hpp"
#include "syntax/parse_test_support.hpp"

namespace feldane::syntax {
namespace {

using testing::canon;
using testing::lex_columns;
using testing::parse_text;
using testing::printed;

// Fixes the node type and parser for `parse_text`. The token stream is a local of `parse_text`, so
// the tests read the item after that stream is destroyed.
ParseResult<DeriveInput> parse_input(const char* text) { return parse_text<DeriveInput>(text, &parse_derive_input); }

TEST(ParseDeriveInput, ShapesAndFields) {
  struct Case {
    const char* text;
    Data::Kind data;
    Fields::Kind fields;
    std::size_t count;  // fields, or variants of an enum
  };
  // The place of the `where` clause differs by shape: it follows the parentheses of a tuple struct
  // but comes before the braces of a named one. `struct S {}` and `struct S();` have no fields,
  // yet stay Named and Unnamed; only `struct S;` is Unit.
  const Case cases[] = {
      {"struct S;", Data::Kind::Struct, Fields::Kind::Unit, 0},
      {"struct S {}", Data::Kind::Struct, Fields::Kind::Named, 0},
      {"struct S { a: u8, pub b: String, }", Data::Kind::Struct, Fields::Kind::Named, 2},
      {"struct S(u8, pub(crate) String);", Data::Kind::Struct, Fields::Kind::Unnamed, 2},
      {"struct S();", Data::Kind::Struct, Fields::Kind::Unnamed, 0},
      {"struct S<T>(T) where T: Copy;", Data::Kind::Struct, Fields::Kind::Unnamed, 1},
      {"struct S<T> where T: Copy;", Data::Kind::Struct, Fields::Kind::Unit, 0},
      {"struct S<T> where T: Copy { a: T }", Data::Kind::Struct, Fields::Kind::Named, 1},
      {"pub(crate) union U { a: u8, b: f32 }", Data::Kind::Union, Fields::Kind::Named, 2},
      {"enum E {}", Data::Kind::Enum, Fields::Kind::Unit, 0},
      {"enum E { A, B(u8), C { x: u8 }, D = 4, }", Data::Kind::Enum, Fields::Kind::Unit, 4},
      {"enum E<T> where T: Clone { A(T) }", Data::Kind::Enum, Fields::Kind::Unit, 1},
      {"struct r#type { r#match: u8 }", Data::Kind::Struct, Fields::Kind::Named, 1},
  };
  for (const auto& c : cases) {
    auto r = parse_input(c.text);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message();
    EXPECT_EQ(r->data.kind, c.data) << c.text;
    // For an enum the count is that of its variants, so the row with `A, B(u8), C { x: u8 }, D =
    // 4,` expects 4 and its trailing comma adds none. The `fields` column of enum rows is not
    // compared.
    if (c.data == Data::Kind::Enum) {
      EXPECT_EQ(r->data.variants.size(), c.count) << c.text;
    } else {
      EXPECT_EQ(r->data.fields.kind, c.fields) << c.text;
      EXPECT_EQ(r->data.fields.fields.size(), c.count) << c.text;
    }
  }
}

// Printing gives back the input, modulo trailing commas.
TEST(ParseDeriveInput, PrintsBackAsWritten) {
  // None of these inputs ends a list with a comma, since the printed form may differ there. They
  // cover attributes, defaults, a const parameter, a `where` clause in both positions and
  // discriminants that are more than a plain literal.
  const char* inputs[] = {
      ("#[derive(Debug)] pub struct S<'a, T: Clone + 'a = u8, const N: usize = 3> where T: Copy { #[x] pub a: &'a [T; "
       "N] }"),
      "struct S<T>(pub T, u8) where T: Send;",
      "enum E { #[doc = \"a\"] A = 1 << 2, B(u8, u16) = -1, C { a: u8 } }",
      "union U<T: Copy> { a: T }",
  };
  for (const char* text : inputs) {
    auto r = parse_input(text);
    ASSERT_TRUE(r.ok()) << text << ": " << r.error().message();
    // Both sides are canonical tokens, so `1 << 2` is compared as `1 < < 2` whatever the spacing
    // in the source.
    EXPECT_EQ(printed(*r), canon(text)) << text;
  }
}

TEST(ParseDeriveInput, VariantsAndDiscriminants) {
  // The four variants take different routes: an attribute with no discriminant, a literal, a cast
  // and a block. The `pub` before `C` is accepted and does not disturb the variant's fields or
  // discriminant.
  auto r = parse_input("enum E { #[a] A, B(u8) = 2, pub C { x: u8 } = X as isize, D = { 1 } }");
  ASSERT_TRUE(r.ok()) << r.error().message();
  const auto& v = r->data.variants;
  // The exact count has to hold before the lines below index up to `v[3]`.
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].attrs.size(), 1u);
  EXPECT_FALSE(v[0].discriminant.has_value());
  EXPECT_EQ(v[1].fields.kind, Fields::Kind::Unnamed);
  EXPECT_EQ(v[1].discriminant->kind_word(), "lit");
  EXPECT_EQ(v[2].fields.kind, Fields::Kind::Named);
  EXPECT_EQ(v[2].discriminant->kind_word(), "cast");
  EXPECT_EQ(v[3].discriminant->kind_word(), "block");
}

TEST(ParseDeriveInput, FieldAndVariantSpans) {
  // Span handles are columns plus one.
  auto r = parse_input("struct S { #[a] pub x: Vec<u8>, y: u8 }");
  ASSERT_TRUE(r.ok());
  const auto& f = r->data.fields.fields;
  // A field's span starts at its first attribute and ends at the last token of its type. Here `#`
  // is in column 11 and the closing `>` in column 29, giving 12 and 30; the comma in column 30
  // stays outside.
  EXPECT_EQ(f[0].node_span(), (Span{12, 30}));
  EXPECT_EQ(f[1].node_span(), (Span{33, 36}));
  EXPECT_EQ(f[0].ty.node_span(), (Span{24, 30}));
  // The braces have handles of their own: `{` is in column 9 and `}` in column 38.
  EXPECT_EQ(r->data.fields.delim_span, 10u);
  EXPECT_EQ(r->data.fields.close_span, 39u);

  auto e = parse_input("enum E { A(u8) = 1, B }");
  ASSERT_TRUE(e.ok());
  // A variant's span reaches through its discriminant: `A` is in column 9 and `1` in column 17.
  // `B` is a single token, so both ends of its span are 21.
  EXPECT_EQ(e->data.variants[0].node_span(), (Span{10, 18}));
  EXPECT_EQ(e->data.variants[1].node_span(), (Span{21, 21}));
}

TEST(Generics, ParsedParameters) {
  auto r = parse_input(
      "struct S<'a, 'b: 'a, T: ?Sized + Fn(&'a T) -> U + 'a, const N: usize = 3, U = Vec<[u8; N]>> where for<'c> <T "
      "as Trait>::Assoc: Bound<'c>, 'b: 'a, Vec<U>: Clone, { a: &'a T }");
  ASSERT_TRUE(r.ok()) << r.error().message();
  const auto& p = r->generics.params;
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[1].kind, GenericParam::Kind::Lifetime);
  ASSERT_EQ(p[1].lifetime.bounds.size(), 1u);
  // The three bounds are `?Sized`, `Fn(&'a T) -> U` and `'a`. The return type must stop at `U`, or
  // it would swallow `+ 'a` and leave only two.
  EXPECT_EQ(p[2].type.bounds.size(), 3u);
  EXPECT_TRUE(p[2].type.bounds[0].maybe);
  EXPECT_EQ(printed(p[2].type.bounds[1]), "Fn ( & ' a T ) - > U");
  EXPECT_EQ(p[2].type.bounds[2].kind, TypeParamBound::Kind::Lifetime);
  EXPECT_EQ(p[3].kind, GenericParam::Kind::Const);
  EXPECT_EQ(printed(p[3].konst.ty), "usize");
  EXPECT_EQ(printed(*p[3].konst.default_value), "3");
  EXPECT_EQ(printed(*p[4].type.default_type), "Vec < [ u8 ; N ] >");

  const auto& w = r->generics.where_clause->predicates;
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0].kind, WherePredicate::Kind::Type);
  EXPECT_EQ(printed(w[0].bounded_ty), "< T as Trait > : : Assoc");
  EXPECT_EQ(w[0].bounds.size(), 1u);
  // The predicate's tokens keep the `for<'c>` prefix, while `bounded_ty` above holds only the type
  // after it.
  EXPECT_EQ(canonical_tokens(w[0].tokens), "for < ' c > < T as Trait > : : Assoc : Bound < ' c >");
  EXPECT_EQ(w[1].kind, WherePredicate::Kind::Lifetime);
  EXPECT_EQ(w[1].lifetime_bounds.size(), 1u);
  EXPECT_EQ(printed(w[2].bounded_ty), "Vec < U >");
}

TEST(Generics, ImplAndTypeGenerics) {
  struct Case {
    const char* text;
    const char* impl_generics;
    const char* type_generics;
    const char* where_clause;
  };
  // The row with `'a` written after `T` shows the rules together. Lifetimes move to the front,
  // attributes and defaults are dropped, and a const parameter keeps its type in the impl list but
  // shrinks to `N` in the type list. Empty lists and an empty `where` print nothing, without stray
  // brackets or keyword.
  const Case cases[] = {
      {"struct S;", "", "", ""},
      {"struct S<T>;", "< T >", "< T >", ""},
      {"struct S<#[may_dangle] T: Clone = u8, 'a: 'static, const N: usize = 3>(T);",
       "< ' a : ' static , T : Clone , const N : usize >", "< ' a , T , N >", ""},
      {"struct S<T: ?Sized + Fn(u8) -> u8> where T: Send, { a: T }", "< T : ? Sized + Fn ( u8 ) - > u8 >", "< T >",
       "where T : Send"},
      {"struct S<T> where {}", "< T >", "< T >", ""},
      {"struct S<T, U> where T: A, U: B + C;", "< T , U >", "< T , U >", "where T : A , U : B + C"},
  };
  for (const auto& c : cases) {
    auto r = parse_input(c.text);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message();
    // Separate streams keep the three outputs apart, because the printing methods take the stream
    // they write to.
    TokenStream i, t, w;
    r->generics.impl_generics_to_tokens(i);
    r->generics.type_generics_to_tokens(t);
    r->generics.where_clause_to_tokens(w);
    EXPECT_EQ(canonical_tokens(i.view()), c.impl_generics) << c.text;
    EXPECT_EQ(canonical_tokens(t.view()), c.type_generics) << c.text;
    EXPECT_EQ(canonical_tokens(w.view()), c.where_clause) << c.text;
  }
}

TEST(DebugDump, DescribesEveryNode) {
  auto r = parse_input(
      "/// Doc\n#[x(y)] pub struct S<'a, T: Tr + 'a = u8> where T: Copy { pub(crate) a: &'a T, b: [T; 2] }");
  ASSERT_TRUE(r.ok()) << r.error().message();
  // Nesting is shown by two spaces per level. The doc comment appears as an ordinary `doc`
  // attribute whose value keeps its leading space, and field `b`, written without a visibility,
  // still gets a `vis inherited` line. The comparison is exact, so a change to wording, order or
  // indentation of the dump must be made here too.
  const std::string expected =
      "item S\n"
      "  attr name_value # [ doc = \" Doc\" ]\n"
      "    path doc\n"
      "    value lit \" Doc\"\n"
      "  attr list # [ x ( y ) ]\n"
      "    path x\n"
      "    tokens y\n"
      "  vis public pub\n"
      "  generic lifetime ' a\n"
      "  generic type T\n"
      "    bound trait Tr\n"
      "      path Tr\n"
      "        segment Tr\n"
      "    bound lifetime ' a\n"
      "    default\n"
      "      type Path u8\n"
      "        path u8\n"
      "          segment u8\n"
      "  where type T : Copy\n"
      "    type Path T\n"
      "      path T\n"
      "        segment T\n"
      "    bound trait Copy\n"
      "      path Copy\n"
      "        segment Copy\n"
      "  data struct\n"
      "  fields named\n"
      "  field a\n"
      "    vis restricted pub ( crate )\n"
      "    type Reference & ' a T\n"
      "      lifetime ' a\n"
      "      type Path T\n"
      "        path T\n"
      "          segment T\n"
      "  field b\n"
      "    vis inherited\n"
      "    type Array [ T ; 2 ]\n"
      "      type Path T\n"
      "        path T\n"
      "          segment T\n";
  EXPECT_EQ(debug_dump(*r), expected);
}

}  // namespace
}  // namespace feldane::syntax
