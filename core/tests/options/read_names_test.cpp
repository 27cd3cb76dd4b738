// The names a field or variant is read under: `alias`, keys written as raw
// identifiers, and the check that no two readable items share a name.
#include "options/read_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/from_derive.hpp"
#include "options/options_support.hpp"
#include "options/outer_support.hpp"

namespace feldane::options {
namespace {

using testing::ErrorCase;
using testing::options_of;
using testing::Source;

std::vector<std::string> aliases_of(const Vec<meta::SpannedValue<std::string>>& aliases) {
  std::vector<std::string> out;
  for (const auto& a : aliases) out.push_back(a.value());
  return out;
}

TEST(Alias, EveryAliasIsKeptInOrderAtItsString) {
  Source src("struct S { #[feldane(alias = \"old\", rename = \"new\")] #[feldane(alias = \"older\")] a: u8, b: u8 }");
  FromMetaOptions o = options_of(src.text());
  const auto& fields = o.base.data.as_struct()->fields;
  EXPECT_EQ(fields[0].rename, Optional<std::string>("new"));
  EXPECT_EQ(aliases_of(fields[0].aliases), (std::vector<std::string>{"old", "older"}));
  EXPECT_EQ(fields[0].aliases[1].span().lo, src.at("\"older\""));
  EXPECT_TRUE(fields[1].aliases.empty());

  FromMetaOptions e = options_of("enum E { #[feldane(alias = \"quick\", alias = \"swift\")] Fast, Slow }");
  const auto& variants = *e.base.data.as_enum();
  EXPECT_EQ(aliases_of(variants[0].aliases), (std::vector<std::string>{"quick", "swift"}));
  EXPECT_TRUE(variants[1].aliases.empty());
}

TEST(RawKeys, KeywordsRenamesAndAliasesAreReadWithoutTheirPrefix) {
  FromMetaOptions o = options_of(
      "#[feldane(r#default, r#rename_all = \"kebab-case\", r#map = tidy)] struct S { "
      "#[feldane(r#rename = \"r#as\", r#alias = \"r#type\", r#skip)] a: u8, "
      "#[feldane(r#multiple, r#with = f)] b: Vec<u8> }");
  EXPECT_TRUE(o.base.default_);
  EXPECT_EQ(o.base.rename_all, util::CaseRule::KebabCase);
  ASSERT_TRUE(o.base.post_transform);
  EXPECT_EQ(o.base.post_transform->transformer.text, "map");
  const auto& fields = o.base.data.as_struct()->fields;
  EXPECT_EQ(fields[0].rename, Optional<std::string>("as"));
  EXPECT_EQ(aliases_of(fields[0].aliases), std::vector<std::string>{"type"});
  EXPECT_TRUE(fields[0].is_skipped());
  EXPECT_TRUE(fields[1].is_multiple());
  EXPECT_TRUE(fields[1].with);

  FromMetaOptions e = options_of("enum E { #[feldane(r#rename = \"r#fn\", r#word)] A }");
  EXPECT_EQ(e.base.data.as_enum()->at(0).rename, Optional<std::string>("fn"));
  EXPECT_TRUE(e.base.data.as_enum()->at(0).word);

  Source outer("#[feldane(r#attributes(my), r#forward_attrs, r#supports(struct_named))] struct S { attrs: A }");
  FdiOptions fdi = testing::outer_of<FdiOptions>(outer);
  EXPECT_EQ(fdi.base.attributes.to_strings(), Vec<std::string>{"my"});
  EXPECT_TRUE(fdi.base.forward_attrs && fdi.supports);
}

class NameErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(NameErrors, MessagesAndSpans) { testing::expect_errors(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Keywords, NameErrors,
                         ::testing::Values(
                             // A raw keyword written twice is the same keyword twice; the message
                             // shows it as written.
                             ErrorCase{"struct S { #[feldane(rename = \"a\", r#rename = \"b\")] x: u8 }",
                                       {{"Duplicate field `r#rename`", "r#rename"}}},
                             ErrorCase{"struct S { #[feldane(map = f, r#and_then = g)] x: u8 }",
                                       {{"Options `and_then` and `map` are mutually exclusive", "r#and_then"}}},
                             ErrorCase{"struct S { #[feldane(r#renam = \"a\")] x: u8 }",
                                       {{"Unknown field: `r#renam`. Did you mean `rename`?", "r#renam"}}},
                             // The value of an alias is a string.
                             ErrorCase{"struct S { #[feldane(alias = old, alias)] x: u8 }",
                                       {{"Unexpected type `path`. Expected a string.", "old"},
                                        {"Unexpected meta-item format `word`. Expected a string.", "alias)"}}},
                             ErrorCase{"enum E { #[feldane(alias = 1)] A }",
                                       {{"Unexpected type `int`. Expected a string.", "1"}}},
                             // A flattened field has no name to take an alias.
                             ErrorCase{"struct S { #[feldane(flatten, alias = \"a\")] x: u8 }",
                                       {{"`flatten` and `alias` cannot be used together", "alias"}}},
                             ErrorCase{"struct S { #[feldane(alias = \"a\", rename = \"b\", flatten)] x: u8 }",
                                       {{"`flatten` and `rename` cannot be used together", "flatten"},
                                        {"`flatten` and `alias` cannot be used together", "flatten"}}}));

INSTANTIATE_TEST_SUITE_P(
    SharedNames, NameErrors,
    ::testing::Values(
        // Aliases of different fields, and a field's name that another
        // field's alias took first, clash at the later one.
        ErrorCase{
            "struct S { #[feldane(alias = \"b\")] a: u8, b: u8, #[feldane(alias = \"a\")] c: u8 }",
            {{"Two fields are read under the name `b`", "b: u8"}, {"Two fields are read under the name `a`", "\"a\""}}},
        ErrorCase{"struct S { #[feldane(alias = \"old\")] a: u8, #[feldane(alias = \"x\", alias = \"old\")] b: u8 }",
                  {{"Two fields are read under the name `old`", "\"old\"", 1}}},
        // Within one field: an alias equal to its name (after `rename_all`),
        // or one alias twice.
        ErrorCase{"#[feldane(rename_all = \"camelCase\")] struct S { #[feldane(alias = \"maxLen\")] max_len: u8 }",
                  {{"The field is already read under the name `maxLen`", "\"maxLen\""}}},
        ErrorCase{"struct S { #[feldane(alias = \"x\", alias = \"x\")] a: u8 }",
                  {{"The field is already read under the name `x`", "\"x\"", 1}}},
        ErrorCase{"struct S { #[feldane(rename = \"n\", alias = \"a\")] a: u8 }", {}},
        // Raw and plain spellings are one name.
        ErrorCase{"struct S { r#as: u8, #[feldane(alias = \"r#as\")] b: u8, #[feldane(rename = \"r#b\")] c: u8 }",
                  {{"Two fields are read under the name `as`", "\"r#as\""},
                   {"Two fields are read under the name `b`", "c: u8"}}},
        // Skipped and flattened fields are not read by name.
        ErrorCase{"struct S { a: u8, #[feldane(skip, alias = \"a\")] b: u8 }", {}},
        // Variants: the same rules, at the later alias; skipped variants
        // are not read.
        ErrorCase{"enum E { #[feldane(alias = \"slow\")] Fast, Slow, #[feldane(alias = \"slow\")] Other }",
                  {{"Two variants are read under the name `slow`", "Slow"},
                   {"Two variants are read under the name `slow`", "\"slow\"", 1}}},
        ErrorCase{"enum E { #[feldane(alias = \"fast\")] Fast, #[feldane(alias = \"x\", alias = \"x\")] B }",
                  {{"The variant is already read under the name `fast`", "\"fast\""},
                   {"The variant is already read under the name `x`", "\"x\"", 1}}},
        ErrorCase{"enum E { A, #[feldane(skip, alias = \"a\")] B }", {}},
        // The fields of a struct variant are one set of their own.
        ErrorCase{"enum E { A { #[feldane(alias = \"y\")] x: u8, y: u8 }, B { x: u8 } }",
                  {{"Two fields are read under the name `y`", "y: u8"}}}));

}  // namespace
}  // namespace feldane::options
