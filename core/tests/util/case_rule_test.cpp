/*
 * Checks that rule names and CaseRule values map to each other, and that apply_to_field and
 * apply_to_variant rename as each rule demands. Shared cases come from case_rules.tsv, where the
 * first column picks the function under test; the edge tests keep their own tables. Fields and
 * variants are tested apart because they mark words differently: a field at its underscores, a
 * variant at its uppercase letters.
 */
#include "util/case_rule.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "util/tsv_table.hpp"

namespace feldane::util {
namespace {

TEST(CaseRule, NamesAreExactAndNoneHasNone) {
  const std::pair<std::string_view, CaseRule> named[] = {
      {"lowercase", CaseRule::Lowercase},
      {"PascalCase", CaseRule::PascalCase},
      {"camelCase", CaseRule::CamelCase},
      {"snake_case", CaseRule::SnakeCase},
      {"SCREAMING_SNAKE_CASE", CaseRule::ScreamingSnakeCase},
      {"kebab-case", CaseRule::KebabCase},
  };
  for (const auto& [name, rule] : named) {
    EXPECT_EQ(case_rule_from_name(name), rule) << name;
    EXPECT_EQ(case_rule_name(rule), name);
  }
  // Lookup has to refuse near misses in letter case, separator or surrounding spaces. The
  // spellings of "none" give nullopt as well, so they do not select CaseRule::None.
  for (std::string_view bad :
       {"none", "None", "", "Snake_Case", "snake_case ", " snake_case", "LOWERCASE", "kebab_case"})
    EXPECT_EQ(case_rule_from_name(bad), std::nullopt) << "'" << bad << "'";
}

TEST(CaseRule, SharedTable) {
  for (const auto& row : testing::read_tsv("case_rules.tsv", 4)) {
    const auto& col = row.columns;
    SCOPED_TRACE("case_rules.tsv:" + std::to_string(row.line));
    const auto rule = case_rule_from_name(col[1]);
    // This has to be an ASSERT: the lines below dereference the optional. A failure ends the whole
    // test, so later rows go unchecked.
    ASSERT_TRUE(rule.has_value()) << col[1];
    if (col[0] == "field") {
      EXPECT_EQ(apply_to_field(*rule, col[2]), col[3]);
    } else {
      // A misspelt kind in the table stops the test here instead of passing as a variant.
      ASSERT_EQ(col[0], "variant");
      EXPECT_EQ(apply_to_variant(*rule, col[2]), col[3]);
    }
  }
}

struct Conversion {
  CaseRule rule;
  std::string_view input;
  std::string_view expected;
};

TEST(CaseRule, FieldEdges) {
  // PascalCase drops underscores and raises an ASCII letter at the start or after one, so "x1_2y"
  // becomes "X12y": the digit has no uppercase form. KebabCase replaces underscores one for one,
  // which keeps leading and doubled ones.
  const Conversion cases[] = {
      {CaseRule::None, "Max_len", "Max_len"},
      {CaseRule::Lowercase, "Max_LEN", "Max_LEN"},  // field names stay as written
      {CaseRule::SnakeCase, "maxLen", "maxLen"},
      {CaseRule::PascalCase, "a__b_", "AB"},
      {CaseRule::PascalCase, "x1_2y", "X12y"},
      {CaseRule::PascalCase, "", ""},
      {CaseRule::PascalCase, "__", ""},
      {CaseRule::PascalCase, "\xC3\xA9t\xC3\xA9_\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9\xC3\xA9t\xC3\xA9"},  // été_été
      {CaseRule::PascalCase, "a_\xC3\xA9x", "A\xC3\xA9x"},  // a non-ASCII letter after "_" stays
      {CaseRule::CamelCase, "_private", "private"},
      {CaseRule::CamelCase, "\xC3\xA9_b",
       "\xC3\xA9"
       "B"},  // non-ASCII first character unchanged
      {CaseRule::CamelCase, "", ""},
      {CaseRule::ScreamingSnakeCase, "\xC3\xA9t\xC3\xA9_x", "\xC3\xA9T\xC3\xA9_X"},
      {CaseRule::KebabCase, "_a__b", "-a--b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(case_rule_name(c.rule)) + " " + std::string(c.input));
    EXPECT_EQ(apply_to_field(c.rule, c.input), c.expected);
  }
}

TEST(CaseRule, VariantEdges) {
  // With the word-splitting rules, an uppercase letter after the first character starts a word
  // even inside a run of capitals, so "HTMLPage" becomes "H_T_M_L_PAGE". A digit starts none:
  // "V2Beta" splits only before the "B".
  const Conversion cases[] = {
      {CaseRule::None, "ReadWrite", "ReadWrite"},
      {CaseRule::SnakeCase, "", ""},
      {CaseRule::SnakeCase, "read", "read"},
      {CaseRule::SnakeCase, "V2Beta", "v2_beta"},
      {CaseRule::SnakeCase, "Read_Write", "read__write"},  // an existing "_" is kept
      // Uppercase in the Unicode sense starts a word, but only ASCII is
      // lowercased.
      {CaseRule::SnakeCase, "A\xC3\x84", "a_\xC3\x84"},                // AÄ
      {CaseRule::SnakeCase, "\xC3\x84rger", "\xC3\x84rger"},           // Ärger: first character
      {CaseRule::SnakeCase, "Size\xE2\x85\xAB", "size_\xE2\x85\xAB"},  // Roman numeral twelve
      {CaseRule::SnakeCase, "\xC3\xA9Tat", "\xC3\xA9_tat"},
      {CaseRule::SnakeCase, "a\xC3\xA9", "a\xC3\xA9"},  // é is not uppercase
      {CaseRule::Lowercase, "\xC3\x84R", "\xC3\x84r"},
      {CaseRule::CamelCase, "\xC3\x84rger", "\xC3\x84rger"},
      {CaseRule::CamelCase, "", ""},
      {CaseRule::ScreamingSnakeCase, "HTMLPage", "H_T_M_L_PAGE"},
      {CaseRule::ScreamingSnakeCase, "A\xC3\x84x", "A_\xC3\x84X"},
      {CaseRule::KebabCase, "ReadWriteAll", "read-write-all"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(case_rule_name(c.rule)) + " " + std::string(c.input));
    EXPECT_EQ(apply_to_variant(c.rule, c.input), c.expected);
  }
}

}  // namespace
}  // namespace feldane::util
