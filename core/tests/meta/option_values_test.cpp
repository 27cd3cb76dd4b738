// Flag, SpannedValue, PathList and Callable.
#include <gtest/gtest.h>

#include <string>

#include "meta/callable.hpp"
#include "meta/flag.hpp"
#include "meta/path_list.hpp"
#include "meta/read_as.hpp"
#include "meta/source.hpp"
#include "meta/spanned_value.hpp"
#include "syntax/printer.hpp"

namespace feldane::meta {
namespace {

using testing::Reported;
using testing::Source;

// An empty result means the read succeeded. Rejection tests compare with a non-empty list, so a
// value accepted by mistake shows up as a mismatch, with no separate check for success.
template <class T>
std::vector<Reported> errors_of(const Source& src) {
  Result<T> r = testing::read_as<T>(src.meta());
  if (r.ok()) return {};
  return testing::reported(std::move(r).error());
}

TEST(Flag, AbsentByDefaultAtTheCallSite) {
  Flag f;
  EXPECT_FALSE(f.is_present());
  EXPECT_TRUE(f.span().is_call_site());
}

TEST(Flag, AWordIsPresentAtTheWord) {
  Source src("skip");
  Result<Flag> r = testing::read_as<Flag>(src.meta());
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.value().is_present());
  // The handle comes from the same Source that was parsed, so the flag must carry the position of
  // the written word and not the call site of a default one.
  EXPECT_EQ(r.value().span(), syntax::Span::of(src.at("skip")));
}

struct FormCase {
  std::string item;
  std::string message;
  std::string at;
};

class FlagRejects : public ::testing::TestWithParam<FormCase> {};

// The same expected error is checked against Flag and Unit, so a change to the rejections of one
// reader without the other fails here. Even `skip = true` is refused: presence is said by the bare
// word alone.
TEST_P(FlagRejects, EveryOtherFormAsTheUnitValueDoes) {
  Source src(GetParam().item);
  std::vector<Reported> expected{{GetParam().message, src.at(GetParam().at)}};
  EXPECT_EQ(errors_of<Flag>(src), expected);
  EXPECT_EQ(errors_of<Unit>(src), expected);
}

INSTANTIATE_TEST_SUITE_P(Flag, FlagRejects,
                         ::testing::Values(FormCase{"skip(a)", "Unexpected meta-item format `list`", "skip"},
                                           FormCase{"skip = true", "Unexpected type `bool`", "true"},
                                           FormCase{"skip = \"x\"", "Unexpected type `string`", "\"x\""},
                                           FormCase{"skip = 1", "Unexpected type `int`", "1"},
                                           FormCase{"skip = x", "Unexpected type `path`", "x"}));

TEST(SpannedValue, DefaultIsTheDefaultValueAtTheCallSite) {
  SpannedValue<bool> v;
  // The wrapped bool is value-initialised, so it reads as false and not as an indeterminate value.
  EXPECT_FALSE(*v);
  EXPECT_TRUE(v.span().is_call_site());
}

// A bare word gives the span of the word, a name-value item that of its value, and a list the
// range from its first to its last element.
TEST(SpannedValue, SpanFollowsTheFormOfTheItem) {
  {
    Source src("skip");
    auto r = testing::read_as<SpannedValue<bool>>(src.meta());
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(*r.value());
    EXPECT_EQ(r.value().span(), syntax::Span::of(src.at("skip")));
  }
  {
    Source src("skip = false");
    auto r = testing::read_as<SpannedValue<bool>>(src.meta());
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(*r.value());
    EXPECT_EQ(r.value().span(), syntax::Span::of(src.at("false")));
  }
  {
    Source src("derive(Debug, Clone)");
    auto r = testing::read_as<SpannedValue<PathList>>(src.meta());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value()->size(), 2u);
    EXPECT_EQ(r.value().span().lo, src.at("Debug"));
    // The end of the span is the handle of the last token itself, not a position past it. `Debug`
    // is at column 7 and `Clone` at column 14, so the span runs from 10008 to 10015.
    EXPECT_EQ(r.value().span().hi, src.at("Clone"));
  }
}

TEST(SpannedValue, ErrorsKeepTheValueReadersSpan) {
  Source src("skip = 1");
  // The wrapper must pass the inner error on as it is: the handle is that of `1`, 10008, and not
  // that of `skip`, 10001.
  EXPECT_EQ(errors_of<SpannedValue<bool>>(src), (std::vector<Reported>{{"Unexpected type `int`", src.at("1")}}));
}

TEST(PathList, ReadsBarePathsInOrder) {
  Result<PathList> r = testing::read_as<PathList>(Source("derive(Debug, a::B, ::c)").meta());
  ASSERT_TRUE(r.ok());
  // The leading `::` of `::c` is absent from the text form, while the separator inside `a::B` is
  // kept.
  EXPECT_EQ(r.value().to_strings(), (Vec<std::string>{"Debug", "a::B", "c"}));
}

// Empty parentheses still make a list and are accepted, unlike the bare word `derive`, which the
// table below expects to fail.
TEST(PathList, EmptyListIsEmpty) {
  Result<PathList> r = testing::read_as<PathList>(Source("derive()").meta());
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.value().empty());
}

class PathListRejects : public ::testing::TestWithParam<FormCase> {};

TEST_P(PathListRejects, TheFirstNonWordAtItsSpan) {
  Source src(GetParam().item);
  EXPECT_EQ(errors_of<PathList>(src), (std::vector<Reported>{{GetParam().message, src.at(GetParam().at)}}));
}

// Positions are found by text search, so the row with `b(c)` looks for `b(c`: a plain `b` would
// first match inside `Debug`.
INSTANTIATE_TEST_SUITE_P(
    PathList, PathListRejects,
    ::testing::Values(FormCase{"derive(Debug, \"Clone\")", "Unexpected type `non-word`. Expected a path.", "\"Clone\""},
                      // Only the first bad element is reported.
                      FormCase{"derive(a = 1, b(c), \"d\")", "Unexpected type `non-word`. Expected a path.", "a"},
                      FormCase{"derive(Debug, b(c))", "Unexpected type `non-word`. Expected a path.", "b(c"},
                      FormCase{"derive", "Unexpected meta-item format `word`", "derive"},
                      FormCase{"derive = \"Debug\"", "Unexpected type `string`", "\"Debug\""}));

std::string expr_text(const Callable& c) {
  syntax::TokenStream s;
  c.to_tokens(s);
  return syntax::canonical_tokens(s);
}

TEST(Callable, KeepsPathsAndClosuresAsWritten) {
  // These rows cover a plain path, a path with generic arguments, and closures with and without
  // `move`.
  for (std::string item : {"with = my_fn", "with = a::b::<T>", "with = |v| v.clone()", "with = move |a, b| a + b"}) {
    Source src(item);
    Result<Callable> r = testing::read_as<Callable>(src.meta());
    ASSERT_TRUE(r.ok()) << item << ": " << r.error().display();
    // Each call to meta() parses the stored tokens again, so this is a separate tree with the same
    // handles. Text and span can therefore be compared with the value as written, without spelling
    // out the canonical spacing by hand.
    syntax::Meta m = src.meta();
    syntax::TokenStream value;
    m.name_value().to_tokens(value);
    EXPECT_EQ(expr_text(r.value()), syntax::canonical_tokens(value));
    EXPECT_EQ(r.value().node_span(), m.name_value().node_span());
  }
}

TEST(Callable, LooksThroughInvisibleGroups) {
  // `with = ` then `my_fn` wrapped twice, as a macro's fragment arrives.
  Source head("with = ");
  Source value("my_fn");
  syntax::TokenStream inner = value.tokens();
  // Two layers are needed to show that unwrapping repeats; one layer would also pass with a single
  // step.
  for (int i = 0; i < 2; ++i) {
    syntax::TokenStream wrapped;
    wrapped.push_group(syntax::Delimiter::None, 500 + i, 600 + i, inner.view());
    inner = std::move(wrapped);
  }
  syntax::TokenStream all = head.tokens();
  all.append(inner.view());
  auto m = syntax::parse_all(all.view(), syntax::parse_meta);
  ASSERT_TRUE(m.ok()) << m.error().message();
  Result<Callable> r = testing::read_as<Callable>(m.value());
  ASSERT_TRUE(r.ok()) << r.error().display();
  EXPECT_EQ(expr_text(r.value()), "my_fn");
  // The kind must be that of the inner path, which shows that the groups are gone from the stored
  // expression and not merely skipped when printing.
  EXPECT_EQ(r.value().as_expr().kind, syntax::Expr::Kind::Path);
}

class CallableRejects : public ::testing::TestWithParam<FormCase> {};

TEST_P(CallableRejects, OtherExpressionsAndForms) {
  Source src(GetParam().item);
  EXPECT_EQ(errors_of<Callable>(src), (std::vector<Reported>{{GetParam().message, src.at(GetParam().at)}}));
}

// Visible parentheses are not looked through, so `(f)` is refused although it holds a path. A
// string is reported as `lit`, the kind of expression, where the PathList table expects `string`.
INSTANTIATE_TEST_SUITE_P(Callable, CallableRejects,
                         ::testing::Values(FormCase{"with = my_fn()", "Unexpected type `call`", "my_fn"},
                                           FormCase{"with = \"f\"", "Unexpected type `lit`", "\"f\""},
                                           FormCase{"with = (f)", "Unexpected type `paren`", "("},
                                           FormCase{"with", "Unexpected meta-item format `word`", "with"},
                                           FormCase{"with(f)", "Unexpected meta-item format `list`", "with"}));

}  // namespace
}  // namespace feldane::meta
