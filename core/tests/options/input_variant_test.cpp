// Variant keywords, variant names, and what a variant inherits.
#include "options/input_variant.hpp"

#include <gtest/gtest.h>

#include <string>

#include "options/options_support.hpp"

namespace feldane::options {
namespace {

using testing::ErrorCase;
using testing::field_keywords;
using testing::options_of;
using testing::Source;
using testing::unknown_field;
using testing::variant_keywords;

// Checks how the keywords on an enum variant become an InputVariant and what the variant and its
// fields take over from the enum. The tests read a whole enum and index the variants in source
// order; bad input goes through VariantErrors to expect_errors. Names come from `rename` or from
// the container's rule, and the container also supplies `allow_unknown_fields`. variants_of
// returns a reference into the options passed to it, so that object must be kept alive in a local,
// and it requires the input to be an enum.
const Vec<InputVariant>& variants_of(const FromMetaOptions& o) { return *o.base.data.as_enum(); }

struct NameCase {
  std::string source;
  std::vector<std::string> names;
};

class VariantNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(VariantNames, FollowRenameAndTheContainerRule) {
  FromMetaOptions o = options_of(GetParam().source);
  std::vector<std::string> names;
  // The placeholder makes a variant without a name visible in the comparison.
  for (const InputVariant& v : variants_of(o)) names.push_back(v.rename.value_or("<absent>"));
  EXPECT_EQ(names, GetParam().names);
}

// Without `rename_all` a variant is named in snake_case, unlike a field, which keeps its
// identifier. Each capital starts a new word, so `HTMLPage` turns into `h_t_m_l_page` and not
// `html_page`. An explicit `rename` such as `Quick` bypasses the rule.
INSTANTIATE_TEST_SUITE_P(
    InputVariant, VariantNames,
    ::testing::Values(
        NameCase{"enum E { FastPath, Slow, HTMLPage, A }", {"fast_path", "slow", "h_t_m_l_page", "a"}},
        NameCase{"#[feldane(rename_all = \"kebab-case\")] enum E { FastPath, Slow }", {"fast-path", "slow"}},
        NameCase{"#[feldane(rename_all = \"kebab-case\")] enum E { #[feldane(rename = \"Quick\")] FastPath, "
                 "Slow }",
                 {"Quick", "slow"}},
        NameCase{"#[feldane(rename_all = \"lowercase\")] enum E { ReadWrite }", {"readwrite"}}));

TEST(InputVariant, FieldsInheritFromTheContainerNotTheVariant) {
  FromMetaOptions o = options_of(
      "#[feldane(rename_all = \"SCREAMING_SNAKE_CASE\")] enum E { #[feldane(rename = \"x\")] Both { first_one: u8, "
      "#[feldane(rename = \"own\")] second: u8 }, Pair(u8, String), Nothing }");
  const auto& vs = variants_of(o);
  // The indexing below needs all three variants, so a wrong count ends the test.
  ASSERT_EQ(vs.size(), 3u);
  EXPECT_EQ(vs[0].ident.text, "Both");
  EXPECT_TRUE(vs[0].data.is_struct());
  ASSERT_EQ(vs[0].data.len(), 2u);
  // The enum's rule turns `first_one` into `FIRST_ONE`; the variant's own `rename = "x"` names the
  // variant and does not reach its fields.
  EXPECT_EQ(vs[0].data.fields[0].rename, Optional<std::string>("FIRST_ONE"));
  EXPECT_EQ(vs[0].data.fields[1].rename, Optional<std::string>("own"));
  EXPECT_EQ(vs[1].data.style, ast::Style::Tuple);
  EXPECT_EQ(vs[1].data.len(), 2u);
  EXPECT_TRUE(vs[2].data.is_unit());
}

TEST(InputVariant, AllowUnknownFieldsIsInherited) {
  // The first element spells out the pair type because the bare braces of the others give the loop
  // nothing to deduce it from.
  for (auto [source, expected] :
       {std::pair<std::string, bool>{"#[feldane(allow_unknown_fields)] enum E { A, B(u8) }", true},
        {"#[feldane(allow_unknown_fields = false)] enum E { A, B(u8) }", false},
        {"enum E { A, B(u8) }", false}}) {
    FromMetaOptions o = options_of(source);
    // The value is set even if the enum says nothing: the third source gives false, not an empty
    // Optional.
    for (const InputVariant& v : variants_of(o)) EXPECT_EQ(v.allow_unknown_fields, Optional<bool>(expected)) << source;
  }
}

TEST(InputVariant, SkipAndWordAreStored) {
  Source src("enum E { #[feldane(skip)] A, #[feldane(word = false, skip = false)] B, C }");
  FromMetaOptions o = options_of(src.text());
  const auto& vs = variants_of(o);
  EXPECT_EQ(vs[0].skip, Optional<bool>(true));
  EXPECT_FALSE(vs[0].word.has_value());
  EXPECT_EQ(vs[1].skip, Optional<bool>(false));
  ASSERT_TRUE(vs[1].word);
  EXPECT_FALSE(**vs[1].word);
  // The first `false` in the source belongs to `word`, as `skip = false` comes after it. The span
  // is that of the value, not of the keyword.
  EXPECT_EQ(vs[1].word->span().lo, src.at("false"));
  EXPECT_FALSE(vs[2].skip.has_value());
}

class VariantErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(VariantErrors, MessagesAndSpans) { testing::expect_errors(GetParam()); }

// In the `word` row the value 7 gets no type error of its own, because the shape of the variant is
// checked before the value. The row with `one, two` and `three` shows a difference from structs,
// where the errors of several fields are all reported: inside a variant, reading stops after the
// first bad field, though that field still reports both of its errors.
INSTANTIATE_TEST_SUITE_P(
    InputVariant, VariantErrors,
    ::testing::Values(
        ErrorCase{"enum E { #[feldane(rename = \"a\", rename = \"b\")] A }",
                  {{"Duplicate field `rename`", "rename", 1}}},
        ErrorCase{"enum E { #[feldane(skip)] #[feldane(skip)] A }", {{"Duplicate field `skip`", "skip", 1}}},
        ErrorCase{"enum E { #[feldane(word, word)] A }", {{"Duplicate field `word`", "word", 1}}},
        // `word` belongs to unit variants, whatever its value; the value is not read.
        ErrorCase{"enum E { #[feldane(word = false)] A(u8), #[feldane(word = 7)] B { x: u8 } }",
                  {{"Unexpected field: `word`. `#[feldane(word)]` can only be applied to a unit variant", "word"},
                   {"Unexpected field: `word`. `#[feldane(word)]` can only be applied to a unit variant", "word", 1}}},
        ErrorCase{"enum E { #[feldane(wrd, a::b, skip = \"maybe\")] A }",
                  {{"Unknown field: `wrd`. Did you mean `word`?", "wrd"},
                   {unknown_field("a::b", variant_keywords), "a::b"},
                   {"Unknown literal value `maybe`. Available values: `false`, `true`", "\"maybe\""}}},
        // A variant's own attribute error hides its fields' errors.
        ErrorCase{"enum E { #[feldane(nope)] A { #[feldane(bogus)] x: u8 } }",
                  {{unknown_field("nope", variant_keywords), "nope"}}},
        // Of several bad fields, only the first one's errors are reported ...
        ErrorCase{"enum E { A { #[feldane(one, two)] x: u8, #[feldane(three)] y: u8 } }",
                  {{unknown_field("one", field_keywords), "one"}, {unknown_field("two", field_keywords), "two"}}},
        // ... but every variant is read.
        ErrorCase{"enum E { A(#[feldane(one)] u8), B(#[feldane(two)] u8) }",
                  {{unknown_field("one", field_keywords), "one"}, {unknown_field("two", field_keywords), "two"}}}));

// The names are out of alphabetical order on purpose, so that sorted storage would give Alpha,
// Mid, Zed and fail.
TEST(InputVariant, VariantsKeepSourceOrder) {
  FromMetaOptions o = options_of("enum E { Zed, Alpha, Mid }");
  std::vector<std::string> idents;
  for (const InputVariant& v : variants_of(o)) idents.push_back(v.ident.text);
  EXPECT_EQ(idents, (std::vector<std::string>{"Zed", "Alpha", "Mid"}));
}

}  // namespace
}  // namespace feldane::options
