/*
 * Checks how parse_meta_list cuts a comma-separated token stream into NestedMeta elements.
 * Accepted lists are lexed by Source, parsed, and turned back into text by describe, so one
 * comparison covers both the case chosen and the tokens kept. Rejected lists are compared by
 * message and by the handle where the error starts, which Source::at works out from the position
 * of the text. Two further tests cover the handle used when the tokens run out, and the spans and
 * debug text of elements.
 */
#include "meta/nested_meta.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error/error.hpp"
#include "meta/source.hpp"
#include "syntax/printer.hpp"

namespace feldane::meta {
namespace {

using testing::Source;

// One element described as its case and its tokens: "Lit \"x\"",
// "Path a", "List z(w)", "NameValue y = 2".
std::string describe(const NestedMeta& item) {
  syntax::TokenStream tokens;
  item.to_tokens(tokens);
  // The canonical form puts spaces between tokens, so `z(w)` comes back as `z ( w )` and `::` as
  // two colons. Expected strings must be written that way.
  std::string text = syntax::canonical_tokens(tokens);
  // Literals return first, since meta() is meant for the other elements.
  if (item.is_lit()) return "Lit " + text;
  switch (item.meta().kind) {
    case syntax::Meta::Kind::Path:
      return "Path " + text;
    case syntax::Meta::Kind::List:
      return "List " + text;
    case syntax::Meta::Kind::NameValue:
      return "NameValue " + text;
  }
  return "?";
}

struct SplitCase {
  std::string list;
  std::vector<std::string> elements;
};

class SplitsLists : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitsLists, IntoElementsInSourceOrder) {
  Source src(GetParam().list);
  // The view looks into tokens owned by src, so src has to outlive the parse.
  auto r = parse_meta_list(src.tokens().view());
  ASSERT_TRUE(r.ok()) << r.error().message();
  std::vector<std::string> got;
  for (const NestedMeta& item : r.value()) got.push_back(describe(item));
  EXPECT_EQ(got, GetParam().elements);
}

INSTANTIATE_TEST_SUITE_P(
    NestedMeta, SplitsLists,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"a,", {"Path a"}},
                      SplitCase{"\"x\", y = 2, z(w)", {"Lit \"x\"", "NameValue y = 2", "List z ( w )"}},
                      SplitCase{"true", {"Lit true"}},
                      SplitCase{"false, 1.5, b'x'", {"Lit false", "Lit 1.5", "Lit b'x'"}},
                      // A boolean followed by `=` names a name-value item.
                      SplitCase{"true = 1", {"NameValue true = 1"}}, SplitCase{"::a::b", {"Path : : a : : b"}},
                      // Keywords count as identifiers.
                      SplitCase{"self, type = 1", {"Path self", "NameValue type = 1"}},
                      SplitCase{"a(b, c(d)), e = \"f\",", {"List a ( b , c ( d ) )", "NameValue e = \"f\""}}));

struct RejectCase {
  std::string list;
  std::string message;
  std::string at;  // the token the error points at
};

class RejectsLists : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectsLists, AtTheOffendingToken) {
  Source src(GetParam().list);
  auto r = parse_meta_list(src.tokens().view());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message(), GetParam().message);
  // The text is searched from the start. In `a,, b` a plain comma would find the first, valid one,
  // so the row uses `, b`, found at column 2, handle 10003.
  EXPECT_EQ(r.error().span().lo, src.at(GetParam().at));
}

INSTANTIATE_TEST_SUITE_P(NestedMeta, RejectsLists,
                         ::testing::Values(RejectCase{"=", "expected identifier or literal", "="},
                                           RejectCase{"a, -1", "expected identifier or literal", "-"},
                                           RejectCase{"a,, b", "expected identifier or literal", ", b"},
                                           RejectCase{"a b", "expected `,`", "b"},
                                           RejectCase{"a = 1 c", "expected `,`", "c"}));

TEST(NestedMeta, EndOfListErrorPointsAtTheClosingDelimiter) {
  Source src("a = ");
  // After `=` there is no token left to blame, so the second argument supplies the position. 4242
  // is below 10001 and cannot come from a token.
  auto r = parse_meta_list(src.tokens().view(), 4242);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().span().lo, 4242u);
}

TEST(NestedMeta, SpanAndDebugFollowThePayload) {
  Source src("x(a), 7");
  auto r = parse_meta_list(src.tokens().view());
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.value().size(), 2u);
  EXPECT_EQ(r.value()[0].node_span().lo, src.at("x"));
  EXPECT_EQ(r.value()[1].node_span().lo, src.at("7"));
  // Searching backwards from position 0 can match just at the start, so this is a prefix test.
  EXPECT_EQ(r.value()[1].debug().rfind("Lit(", 0), 0u);
  EXPECT_NE(r.value()[1].debug().find('7'), std::string::npos);
}

}  // namespace
}  // namespace feldane::meta
