// The reading protocol: dispatch on the form, the default rejections, and
// which node each error points at.
#include "meta/value_reader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "meta/read_value.hpp"
#include "meta/source.hpp"

namespace feldane::meta {

// Accepts `x = "..."` only.
class OnlyString final : public ValueReader {
 public:
  std::string value;

 private:
  Result<Unit> string(std::string_view s) override {
    value = std::string(s);
    return Unit{};
  }
};

// Accepts lists, counting their elements.
class ListLength final : public ValueReader {
 public:
  std::size_t n = 0;

 private:
  Result<Unit> list(std::span<const NestedMeta> items) override {
    n = items.size();
    return Unit{};
  }
};

// Fails inside its hook with an error it has already spanned.
class PreSpanned final : public ValueReader {
  Result<Unit> word() override { return Error::custom("inner").with_span(syntax::Span::of(99)); }
};

// Reads a bool from a literal alone, as `x = lit` would hand it over.
class LiteralBool final : public ValueReader {
 public:
  Result<Unit> read_literal(const syntax::Lit& lit) { return value(lit); }

 private:
  Result<Unit> string(std::string_view s) override {
    if (s == "true" || s == "false") return Unit{};
    return Error::unknown_value(s);
  }
};

namespace {

using testing::Reported;
using testing::Source;

TEST(ValueReader, AcceptsTheOverriddenForm) {
  OnlyString reader;
  ASSERT_TRUE(reader.read(Source("x = \"v\\n\"").meta()).ok());
  EXPECT_EQ(reader.value, "v\n");
}

struct RejectCase {
  std::string item;
  std::string message;
  std::string at;
};

class RejectsOtherForms : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectsOtherForms, WithTheInnermostSpan) {
  Source src(GetParam().item);
  Result<Unit> r = OnlyString().read(src.meta());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(testing::reported(std::move(r).error()),
            (std::vector<Reported>{{GetParam().message, src.at(GetParam().at)}}));
}

INSTANTIATE_TEST_SUITE_P(ValueReader, RejectsOtherForms,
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

TEST(ValueReader, ListReaderGetsTheSplitItems) {
  ListLength reader;
  ASSERT_TRUE(reader.read(Source("x(a, b = 1, \"c\",)").meta()).ok());
  EXPECT_EQ(reader.n, 3u);
}

TEST(ValueReader, OuterReadersKeepAnInnerSpan) {
  Result<Unit> r = PreSpanned().read(Source("x").meta());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().explicit_span(), syntax::Span::of(99));
}

TEST(ValueReader, ValueReaderSpansHookErrorsAtTheLiteral) {
  // Read the literal directly, with no enclosing expression or item to fill
  // the gap: the hook's error has no span of its own.
  Source src("\"yes\"");
  syntax::Lit lit = src.parse(syntax::parse_lit);
  Result<Unit> r = LiteralBool().read_literal(lit);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().display(), "Unknown literal value `yes`");
  EXPECT_EQ(r.error().explicit_span(), syntax::Span::of(src.at("\"")));
}

// `x = ` followed by `"v"` wrapped in `depth` invisible groups, as a macro's
// expression fragment arrives.
syntax::Meta with_invisible_groups(int depth) {
  Source head("x = ");
  Source value("\"v\"");
  syntax::TokenStream inner = value.tokens();
  for (int i = 0; i < depth; ++i) {
    syntax::TokenStream wrapped;
    wrapped.push_group(syntax::Delimiter::None, 500 + i, 600 + i, inner.view());
    inner = std::move(wrapped);
  }
  syntax::TokenStream all = head.tokens();
  all.append(inner.view());
  auto m = syntax::parse_all(all.view(), syntax::parse_meta);
  if (!m.ok()) throw std::runtime_error(m.error().message());
  return std::move(m).value();
}

TEST(ValueReader, LooksThroughInvisibleGroupsAtAnyDepth) {
  for (int depth : {1, 3}) {
    OnlyString reader;
    Result<Unit> r = reader.read(with_invisible_groups(depth));
    ASSERT_TRUE(r.ok()) << "depth " << depth << ": " << r.error().display();
    EXPECT_EQ(reader.value, "v");
  }
}

}  // namespace
}  // namespace feldane::meta
