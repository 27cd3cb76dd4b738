// The reading protocol: dispatch on the form, the default rejections, and
// which node each error points at.
#include "meta/from_meta.hpp"

#include <gtest/gtest.h>

#include <string>

#include "meta/from_meta_std.hpp"
#include "meta/source.hpp"

namespace feldane::meta {

// Accepts `x = "..."` only.
struct OnlyString {
  // The text is owned here, so it stays valid after the parsed item it came from has gone.
  std::string value;
};

// An explicit specialisation has to be declared in a namespace that encloses the primary template,
// so these types and their readers come before the unnamed namespace. The specialisation passes
// itself to its base, which lets the defaults reach the hook declared here without virtual calls.
template <>
struct FromMeta<OnlyString> : FromMetaDefaults<OnlyString, FromMeta<OnlyString>> {
  // The view is copied into a string, because the result outlives the temporary Source and item in
  // the tests below.
  static Result<OnlyString> from_string(std::string_view s) { return OnlyString{std::string(s)}; }
};

// Accepts lists, counting their elements.
struct ListLength {
  std::size_t n = 0;
};

template <>
struct FromMeta<ListLength> : FromMetaDefaults<ListLength, FromMeta<ListLength>> {
  // Just the size is kept; storing the span would leave it dangling once the split items are
  // destroyed.
  static Result<ListLength> from_list(std::span<const NestedMeta> items) { return ListLength{items.size()}; }
};

// Fails inside its hook with an error it has already spanned.
struct PreSpanned {};

template <>
struct FromMeta<PreSpanned> : FromMetaDefaults<PreSpanned, FromMeta<PreSpanned>> {
  // 99 cannot be mistaken for a token of a Source: handle_at gives line * 10000 + column + 1, so
  // the smallest possible handle is 10001.
  static Result<PreSpanned> from_word() { return Error::custom("inner").with_span(syntax::Span::of(99)); }
};

namespace {

using testing::Reported;
using testing::Source;

TEST(FromMeta, AcceptsTheOverriddenForm) {
  // The doubled backslash puts an escape sequence, not a newline, into the Rust text. The expected
  // value holds a real newline, so the hook must receive the decoded string.
  Result<OnlyString> r = from_meta<OnlyString>(Source("x = \"v\\n\"").meta());
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value().value, "v\n");
}

struct RejectCase {
  std::string item;
  std::string message;
  std::string at;
};

class RejectsOtherForms : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectsOtherForms, WithTheInnermostSpan) {
  Source src(GetParam().item);
  Result<OnlyString> r = from_meta<OnlyString>(src.meta());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(testing::reported(std::move(r).error()),
            (std::vector<Reported>{{GetParam().message, src.at(GetParam().at)}}));
}

// Reported keeps just the start of a span, so `a + b` is looked up by `a` and `f()` by `f`. A
// wrong form is blamed on the item, a wrong value on the value.
INSTANTIATE_TEST_SUITE_P(FromMeta, RejectsOtherForms,
                         ::testing::Values(RejectCase{"x", "Unexpected meta-item format `word`", "x"},
                                           RejectCase{"x(a)", "Unexpected meta-item format `list`", "x"},
                                           RejectCase{"x = 1", "Unexpected type `int`", "1"},
                                           RejectCase{"x = 'c'", "Unexpected type `char`", "'c'"},
                                           RejectCase{"x = true", "Unexpected type `bool`", "true"},
                                           RejectCase{"x = 2.5", "Unexpected type `float`", "2.5"},
                                           RejectCase{"x = b\"a\"", "Unexpected type `byte string`", "b\"a\""},
                                           RejectCase{"x = y", "Unexpected type `path`", "y"},
                                           RejectCase{"x = a + b", "Unexpected type `binary`", "a"},
                                           RejectCase{"x = f()", "Unexpected type `call`", "f"},
                                           // The list must split before its reader is asked.
                                           RejectCase{"x(=)", "expected identifier or literal", "="}));

TEST(FromMeta, ListReaderGetsTheSplitItems) {
  Result<ListLength> r = from_meta<ListLength>(Source("x(a, b = 1, \"c\",)").meta());
  ASSERT_TRUE(r.ok());
  // The path, the name-value item and the literal make three; the trailing comma adds no element.
  EXPECT_EQ(r.value().n, 3u);
}

TEST(FromMeta, OuterReadersKeepAnInnerSpan) {
  Result<PreSpanned> r = from_meta<PreSpanned>(Source("x").meta());
  ASSERT_FALSE(r.ok());
  // The item `x` starts at handle 10001, so this fails if an outer reader replaces the span that
  // the hook had set.
  EXPECT_EQ(r.error().explicit_span(), syntax::Span::of(99));
}

TEST(FromMeta, ValueReaderSpansHookErrorsAtTheLiteral) {
  // Read the literal directly, with no enclosing expression or item to fill
  // the gap: the hook's error has no span of its own.
  Source src("\"yes\"");
  syntax::Lit lit = src.parse(syntax::parse_lit);
  Result<bool> r = FromMeta<bool>::from_value(lit);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().display(), "Unknown literal value `yes`");
  // The first quote is at column 0, which makes the expected handle 10001.
  EXPECT_EQ(r.error().explicit_span(), syntax::Span::of(src.at("\"")));
}

TEST(FromMeta, NoFallbackByDefault) { EXPECT_FALSE(FromMeta<OnlyString>::from_none().has_value()); }

// `x = ` followed by `"v"` wrapped in `depth` invisible groups, as a macro's
// expression fragment arrives.
syntax::Meta with_invisible_groups(int depth) {
  Source head("x = ");
  Source value("\"v\"");
  syntax::TokenStream inner = value.tokens();
  for (int i = 0; i < depth; ++i) {
    syntax::TokenStream wrapped;
    wrapped.push_group(syntax::Delimiter::None, 500 + i, 600 + i, inner.view());
    // The old stream is replaced after push_group has read its view; overwriting it earlier would
    // invalidate that view.
    inner = std::move(wrapped);
  }
  syntax::TokenStream all = head.tokens();
  all.append(inner.view());
  auto m = syntax::parse_all(all.view(), syntax::parse_meta);
  // A fatal gtest assertion needs a function returning void, so a failed parse is thrown instead.
  if (!m.ok()) throw std::runtime_error(m.error().message());
  return std::move(m).value();
}

TEST(FromMeta, LooksThroughInvisibleGroupsAtAnyDepth) {
  // Depth 3 fails if the reader strips a single layer and then looks at the expression.
  for (int depth : {1, 3}) {
    Result<OnlyString> r = from_meta<OnlyString>(with_invisible_groups(depth));
    ASSERT_TRUE(r.ok()) << "depth " << depth << ": " << r.error().display();
    EXPECT_EQ(r.value().value, "v");
  }
}

}  // namespace
}  // namespace feldane::meta
