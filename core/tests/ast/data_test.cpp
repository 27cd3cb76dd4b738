/*
 * Checks the containers for a parsed item's body: Data, with a struct or an enum side, and Fields,
 * with a style and an optional span. The parameterized test parses small struct items and compares
 * the skeleton from try_empty_from with a body built from the same syntax. The other tests parse
 * an enum and a union, or start from values written in place and follow them through the mapping
 * and as_ref calls, where style, span and the untouched side have to come through.
 */
#include "ast/data.hpp"

#include <gtest/gtest.h>

#include <string>

#include "meta/source.hpp"

namespace feldane::ast {
namespace {

using testing::Source;

struct ShapeCase {
  std::string item;
  Style style;
  std::size_t fields;
  // True for a tuple of exactly one field; `struct S { a: u8 }` also has one field but is no
  // newtype.
  bool newtype;
};

class FieldsShapes : public ::testing::TestWithParam<ShapeCase> {};

// `try_empty_from` keeps only the style; the fields themselves are counted
// through a body built with `new`.
TEST_P(FieldsShapes, StyleAndShapeQuestions) {
  const ShapeCase& c = GetParam();
  syntax::DeriveInput di = Source(c.item).derive_input();
  auto empty = Data<int, int>::try_empty_from(di.data);
  ASSERT_TRUE(empty.ok());
  ASSERT_TRUE(empty.value().is_struct());
  // A reference into `empty`, which therefore has to stay alive and unmoved while the skeleton is
  // checked.
  const Fields<int>& skeleton = *empty.value().as_struct();
  EXPECT_EQ(skeleton.style, c.style);
  EXPECT_EQ(skeleton.len(), 0u);
  EXPECT_FALSE(skeleton.span.has_value());

  // The parentheses matter: Vec<int>(2) holds two elements, while braces would make one element of
  // value 2.
  Fields<int> full(style_of(di.data.fields), Vec<int>(di.data.fields.fields.size()));
  EXPECT_EQ(full.len(), c.fields);
  EXPECT_EQ(full.is_newtype(), c.newtype);
  EXPECT_EQ(full.is_unit(), c.style == Style::Unit);
  EXPECT_EQ(full.is_struct(), c.style == Style::Struct);
  // This check comes last because it moves `full` away. The extra parentheses keep the comma of
  // Data<int, int> from splitting the macro's arguments.
  EXPECT_EQ((Data<int, int>::Struct(std::move(full)).is_newtype()), c.newtype);
}

INSTANTIATE_TEST_SUITE_P(Data, FieldsShapes,
                         ::testing::Values(ShapeCase{"struct S(u8);", Style::Tuple, 1, true},
                                           ShapeCase{"struct S(u8, u8);", Style::Tuple, 2, false},
                                           ShapeCase{"struct S();", Style::Tuple, 0, false},
                                           ShapeCase{"struct S;", Style::Unit, 0, false},
                                           ShapeCase{"struct S {}", Style::Struct, 0, false},
                                           ShapeCase{"struct S { a: u8 }", Style::Struct, 1, false}));

TEST(Data, EmptyEnumWhateverItsVariants) {
  auto r = Data<int, int>::try_empty_from(Source("enum E { A, B(u8), C { x: u8 } }").derive_input().data);
  ASSERT_TRUE(r.ok());
  ASSERT_TRUE(r.value().is_enum());
  EXPECT_TRUE(r.value().as_enum()->empty());
  EXPECT_EQ(r.value().as_struct(), nullptr);
}

TEST(Data, UnionsAreRejectedWithoutSpan) {
  auto r = Data<int, int>::try_empty_from(Source("union U { a: u8 }").derive_input().data);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().display(), "Unions are not supported");
  EXPECT_FALSE(r.error().has_span());
  EXPECT_TRUE(r.error().locations().empty());
}

// Three distinct elements show a wrong order, and a span that is set shows one that gets lost on
// the way.
Fields<int> spanned_fields() {
  Fields<int> f(Style::Tuple, {1, 2, 3});
  f.span = syntax::Span{4, 9};
  return f;
}

TEST(Fields, MapConvertsInOrderKeepingStyleAndSpan) {
  Fields<std::string> mapped = spanned_fields().map([](int x) { return std::to_string(x * 10); });
  EXPECT_EQ(mapped.fields, (Vec<std::string>{"10", "20", "30"}));
  EXPECT_EQ(mapped.style, Style::Tuple);
  EXPECT_EQ(mapped.span, (syntax::Span{4, 9}));
}

TEST(Fields, AsRefPointsAtTheElements) {
  // The fields need a name here: the view holds pointers into them, which would dangle if as_ref
  // were called on the temporary.
  const Fields<int> f = spanned_fields();
  Fields<const int*> view = f.as_ref();
  ASSERT_EQ(view.len(), 3u);
  EXPECT_EQ(view.fields[1], &f.fields[1]);
  EXPECT_EQ(view.style, Style::Tuple);
  EXPECT_EQ(view.span, (syntax::Span{4, 9}));
}

TEST(Data, MappingTheOtherSideLeavesTheDataUnchanged) {
  // The callback is for the struct side, so it must not run on an enum, yet it still changes the
  // struct side's element type to std::string. The enum side keeps its ints.
  auto on_enum = Data<int, int>::Enum({1, 2}).map_struct_fields([](int) { return std::string("x"); });
  ASSERT_TRUE(on_enum.is_enum());
  EXPECT_EQ(*on_enum.as_enum(), (Vec<int>{1, 2}));

  auto on_struct = Data<int, int>::Struct(spanned_fields()).map_enum_variants([](int) { return std::string("x"); });
  ASSERT_TRUE(on_struct.is_struct());
  EXPECT_EQ(on_struct.as_struct()->fields, (Vec<int>{1, 2, 3}));
  EXPECT_EQ(on_struct.as_struct()->span, (syntax::Span{4, 9}));
}

TEST(Data, MappingItsOwnSideConverts) {
  auto variants = Data<int, int>::Enum({1, 2}).map_enum_variants([](int v) { return v + 1; });
  EXPECT_EQ(*variants.as_enum(), (Vec<int>{2, 3}));
  auto fields = Data<int, int>::Struct(spanned_fields()).map_struct_fields([](int f) { return f * 2; });
  EXPECT_EQ(fields.as_struct()->fields, (Vec<int>{2, 4, 6}));
  EXPECT_EQ(fields.as_struct()->style, Style::Tuple);
}

TEST(Data, AsRefViewsEitherSide) {
  // Named for the same reason as above: `ev` points at elements that `e` owns.
  const auto e = Data<int, int>::Enum({7, 8});
  auto ev = e.as_ref();
  ASSERT_TRUE(ev.is_enum());
  EXPECT_EQ((*ev.as_enum())[1], &(*e.as_enum())[1]);

  const auto s = Data<int, int>::Struct(spanned_fields());
  auto sv = s.as_ref();
  ASSERT_TRUE(sv.is_struct());
  EXPECT_EQ(sv.as_struct()->fields[0], &s.as_struct()->fields[0]);
  EXPECT_EQ(sv.as_struct()->span, (syntax::Span{4, 9}));
}

}  // namespace
}  // namespace feldane::ast
