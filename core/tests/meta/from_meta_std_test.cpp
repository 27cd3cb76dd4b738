// Reading the plain option values: what each accepts and what it says about
// the rest. One table for every type; a value is shown as text.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "meta/read_as.hpp"
#include "meta/source.hpp"
#include "syntax/printer.hpp"
#include "util/tsv_table.hpp"

namespace feldane::meta {
namespace {

using testing::Reported;
using testing::Source;

// Renders a node that has `to_tokens` as its tokens set apart by spaces. Expected texts must be
// written the same way: `a::b` shows as `a : : b`.
std::string tokens_text(const auto& node) {
  syntax::TokenStream s;
  node.to_tokens(s);
  return syntax::canonical_tokens(s);
}

// Reads a `T` and turns the value into text, so that readers of different types share one
// signature and fit one table. An error passes through untouched. `T` appears in no parameter and
// must be named by the caller, while `Show` is deduced.
template <class T, class Show>
Result<std::string> shown(const syntax::Meta& m, Show show) {
  Result<T> r = testing::read_as<T>(m);
  if (!r.ok()) return std::move(r).error();
  return std::string(show(r.value()));
}

using Reader = std::function<Result<std::string>(const syntax::Meta&)>;

const std::map<std::string, Reader>& readers() {
  // Built on the first call and shared by the later ones. The keys are the type names used in the
  // cases below and in the first column of the shared literal table.
  static const std::map<std::string, Reader> table = {
      {"bool", [](const syntax::Meta& m) { return shown<bool>(m, [](bool b) { return b ? "true" : "false"; }); }},
      {"unit", [](const syntax::Meta& m) { return shown<Unit>(m, [](Unit) { return "()"; }); }},
      {"string", [](const syntax::Meta& m) { return shown<std::string>(m, [](const std::string& s) { return s; }); }},
      {"path",
       [](const syntax::Meta& m) {
         return shown<syntax::Path>(m, [](const syntax::Path& p) { return tokens_text(p); });
       }},
      {"where",
       [](const syntax::Meta& m) {
         return shown<syntax::WhereClause>(m, [](const syntax::WhereClause& w) { return tokens_text(w); });
       }},
      {"predicates",
       [](const syntax::Meta& m) {
         return shown<Vec<syntax::WherePredicate>>(m, [](const Vec<syntax::WherePredicate>& ps) {
           std::string out;
           // Brackets make the number of predicates and their borders visible; an empty list shows
           // as empty text.
           for (const auto& p : ps) out += "[" + tokens_text(p) + "]";
           return out;
         });
       }},
      {"option<bool>",
       [](const syntax::Meta& m) {
         // Keeps an absent value apart from one that is present and false.
         return shown<std::optional<bool>>(m, [](const std::optional<bool>& b) {
           return b ? (*b ? std::string("Some(true)") : std::string("Some(false)")) : std::string("None");
         });
       }},
      {"case_rule",
       [](const syntax::Meta& m) {
         return shown<util::CaseRule>(m, [](util::CaseRule r) { return std::string(util::case_rule_name(r)); });
       }},
  };
  return table;
}

// One row: `item` is read as `type` and must give either `value` or `error`. The last two fields
// have defaults, so a success needs three strings, while a failure gives an empty value followed
// by the message and its token.
struct Case {
  std::string type;
  std::string item;
  std::string value;  // the value read, as text; empty when an error is expected
  std::string error = {};
  std::string at = {};  // the error's token
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as `Case`.
void PrintTo(const Case& c, std::ostream* os) { *os << c.type << ": " << c.item; }

// Holds no state and exists to carry the parameter. Instantiations prefix the suite name, as in
// `Bool/ReadsStandardValues`, which keeps them apart from the plain tests further down that use
// the same name.
class ReadsStandardValues : public ::testing::TestWithParam<Case> {};

TEST_P(ReadsStandardValues, AsTheTableSays) {
  const Case& c = GetParam();
  // Kept in a variable because it serves twice: it supplies the item to read and later locates the
  // token that the error must point at.
  Source src(c.item);
  // `at` throws on an unknown type name, so a misspelt row fails instead of being skipped.
  Result<std::string> r = readers().at(c.type)(src.meta());
  // The error column decides, not the value: `bound = ""` read as predicates succeeds with an
  // empty text.
  if (c.error.empty()) {
    ASSERT_TRUE(r.ok()) << r.error().display();
    EXPECT_EQ(r.value(), c.value);
  } else {
    ASSERT_FALSE(r.ok()) << "read " << r.value();
    // Comparing with a list of one also catches a reader that reports the right error plus
    // another.
    EXPECT_EQ(testing::reported(std::move(r).error()), (std::vector<Reported>{{c.error, src.at(c.at)}}));
  }
}

// A bare word means true, and the strings must match exactly. A near miss such as `True` gets a
// suggestion, while `yes` gets the list of choices. A wrong value is reported at the value, a
// wrong form such as `skip(a)` at the item's name.
INSTANTIATE_TEST_SUITE_P(
    Bool, ReadsStandardValues,
    ::testing::Values(
        Case{"bool", "skip", "true"}, Case{"bool", "skip = true", "true"}, Case{"bool", "skip = false", "false"},
        Case{"bool", "skip = \"true\"", "true"}, Case{"bool", "skip = \"false\"", "false"},
        Case{"bool", "skip = \"yes\"", "", "Unknown literal value `yes`. Available values: `false`, `true`", "\"yes\""},
        Case{"bool", "skip = \"True\"", "", "Unknown literal value `True`. Did you mean `true`?", "\"True\""},
        Case{"bool", "skip = 1", "", "Unexpected type `int`", "1"},
        Case{"bool", "skip(a)", "", "Unexpected meta-item format `list`", "skip"}));

// Only the bare word will do: even empty parentheses count as a list and are refused.
INSTANTIATE_TEST_SUITE_P(Unit, ReadsStandardValues,
                         ::testing::Values(Case{"unit", "x", "()"},
                                           Case{"unit", "x = true", "", "Unexpected type `bool`", "true"},
                                           Case{"unit", "x()", "", "Unexpected meta-item format `list`", "x"}));

// The value is the decoded text, so an escaped quote comes out as a plain one and a raw string
// loses its delimiters. A character literal is not taken as a string.
INSTANTIATE_TEST_SUITE_P(Text, ReadsStandardValues,
                         ::testing::Values(Case{"string", "rename = \"a\\\"b\"", "a\"b"},
                                           Case{"string", "rename = r#\"raw\"#", "raw"},
                                           Case{"string", "rename = x", "", "Unexpected type `path`", "x"},
                                           Case{"string", "rename", "", "Unexpected meta-item format `word`", "rename"},
                                           Case{"string", "rename = 'c'", "", "Unexpected type `char`", "'c'"}));

// A path may be written bare or inside a string. A string that does not hold a path is quoted back
// in the message, whereas a value of another kind is named by that kind, as `a.b` is by `field`.
INSTANTIATE_TEST_SUITE_P(
    Path, ReadsStandardValues,
    ::testing::Values(Case{"path", "map = \"a::b\"", "a : : b"}, Case{"path", "map = a::b", "a : : b"},
                      Case{"path", "map = \"::std::convert::identity\"", ": : std : : convert : : identity"},
                      Case{"path", "map = \"a b\"", "", "Unknown literal value `a b`", "\"a b\""},
                      Case{"path", "map = \"\"", "", "Unknown literal value ``", "\"\""},
                      Case{"path", "map = 1", "", "Unexpected type `int`", "1"},
                      Case{"path", "map = a.b", "", "Unexpected type `field`", "a.b"},
                      Case{"path", "map", "", "Unexpected meta-item format `word`", "map"}));

// A where clause must spell out the `where` keyword in its string, but a predicate list must not
// need it. The predicates' error shows the keyword in front of the text: `T Trait` is reported as
// `where T Trait`. Empty text is a valid list of no predicates.
INSTANTIATE_TEST_SUITE_P(
    Where, ReadsStandardValues,
    ::testing::Values(Case{"where", "bound = \"where T: Clone\"", "where T : Clone"},
                      Case{"where", "bound = \"T: Clone\"", "", "Unknown literal value `T: Clone`", "\"T"},
                      Case{"where", "bound = 1", "", "Unexpected type `int`", "1"},
                      Case{"predicates", "bound = \"T: Clone, U: Default + 'a\"", "[T : Clone][U : Default + ' a]"},
                      Case{"predicates", "bound = \"\"", ""},
                      Case{"predicates", "bound = \"T Trait\"", "", "Unknown literal value `where T Trait`", "\"T"},
                      Case{"predicates", "bound = true", "", "Unexpected type `bool`", "true"}));

// The inner type's rules apply unchanged: a bare word is true for a bool, hence `Some(true)`, and
// a number gives the same error as it does without the option.
INSTANTIATE_TEST_SUITE_P(Optional, ReadsStandardValues,
                         ::testing::Values(Case{"option<bool>", "x", "Some(true)"},
                                           Case{"option<bool>", "x = false", "Some(false)"},
                                           Case{"option<bool>", "x = 2", "", "Unexpected type `int`", "2"}));

// Names match exactly, with letter case and spaces counting: ` snake_case` is not trimmed but
// refused with a suggestion. `none` resembles no rule closely enough, so all six names are listed.
// Showing the rule by its name makes each accepted row a round trip.
INSTANTIATE_TEST_SUITE_P(
    CaseRule, ReadsStandardValues,
    ::testing::Values(Case{"case_rule", "rename_all = \"lowercase\"", "lowercase"},
                      Case{"case_rule", "rename_all = \"PascalCase\"", "PascalCase"},
                      Case{"case_rule", "rename_all = \"camelCase\"", "camelCase"},
                      Case{"case_rule", "rename_all = \"snake_case\"", "snake_case"},
                      Case{"case_rule", "rename_all = \"SCREAMING_SNAKE_CASE\"", "SCREAMING_SNAKE_CASE"},
                      Case{"case_rule", "rename_all = \"kebab-case\"", "kebab-case"},
                      Case{"case_rule", "rename_all = \"Snake_Case\"", "",
                           "Unknown literal value `Snake_Case`. Did you mean `snake_case`?", "\""},
                      Case{"case_rule", "rename_all = \"none\"", "",
                           "Unknown literal value `none`. Available values: `PascalCase`, `SCREAMING_SNAKE_CASE`, "
                           "`camelCase`, `kebab-case`, `lowercase`, `snake_case`",
                           "\""},
                      Case{"case_rule", "rename_all = \" snake_case\"", "",
                           "Unknown literal value ` snake_case`. Did you mean `snake_case`?", "\""},
                      Case{"case_rule", "rename_all", "", "Unexpected meta-item format `word`", "rename_all"}));

TEST(ReadsStandardValues, LiteralsStrictlyAsTheSharedTableSays) {
  // The columns are the reader's name, the item, the expected message and the token that the error
  // points at.
  for (const auto& row : testing::read_tsv("strict_literals.tsv", 4)) {
    SCOPED_TRACE("strict_literals.tsv:" + std::to_string(row.line));
    const std::string& item = row.columns[1];
    const std::string& message = row.columns[2];
    Source src(item);
    Result<std::string> r = readers().at(row.columns[0])(src.meta());
    // A dash marks an item that must be accepted; the value read is not compared. These branches
    // use non-fatal checks so that one bad row does not hide the rows after it.
    if (message == "-") {
      EXPECT_TRUE(r.ok()) << r.error().display();
    } else if (r.ok()) {
      ADD_FAILURE() << item << ": read " << r.value();
    } else {
      EXPECT_EQ(testing::reported(std::move(r).error()), (std::vector<Reported>{{message, src.at(row.columns[3])}}));
    }
  }
}

// A value is written only once it is read whole: a refused suffix, found
// after the text was read, leaves it as it was.
TEST(ReadsStandardValues, RefusedSuffixLeavesTheValueAlone) {
  // Each starting value differs from the one in the item, here kebab against snake case, so a
  // write made before the suffix was refused would show.
  util::CaseRule rule = util::CaseRule::KebabCase;
  EXPECT_FALSE(read_value(Source("rename_all = \"snake_case\"x").meta(), rule).ok());
  EXPECT_EQ(rule, util::CaseRule::KebabCase);
  std::string text = "kept";
  EXPECT_FALSE(read_value(Source("rename = \"x\"y").meta(), text).ok());
  EXPECT_EQ(text, "kept");
  bool flag = false;
  EXPECT_FALSE(read_value(Source("skip = \"true\"x").meta(), flag).ok());
  EXPECT_FALSE(flag);
  // This first read must succeed, as it supplies the path `a` that the refused `b` must not
  // replace.
  syntax::Path path = testing::read_as<syntax::Path>(Source("map = a").meta()).value();
  EXPECT_FALSE(read_value(Source("map = \"b\"x").meta(), path).ok());
  EXPECT_EQ(tokens_text(path), "a");
}

TEST(ReadsStandardValues, PathFromAStringIsSpannedAtTheLiteral) {
  Source src("map = \"a::b\"");
  Result<syntax::Path> r = testing::read_as<syntax::Path>(src.meta());
  ASSERT_TRUE(r.ok());
  // The path `a::b` was parsed out of the string's text, yet its span starts and ends at the
  // literal token, so an error about it points at the string the user wrote.
  EXPECT_EQ(r.value().node_span(), syntax::Span::of(src.at("\"")));
  // ... and compares equal to the same path written as a path.
  Result<syntax::Path> direct = testing::read_as<syntax::Path>(Source("map = a::b").meta());
  ASSERT_TRUE(direct.ok());
  EXPECT_TRUE(r.value() == direct.value());
}

}  // namespace
}  // namespace feldane::meta
