// Which attributes are read, in which order, and how their errors are
// collected; the stops for helper attributes that are not lists.
#include "options/parse_attribute.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/options_support.hpp"

namespace feldane::options {
namespace {

using testing::ErrorCase;
using testing::field_keywords;
using testing::from_meta_keywords;
using testing::Mark;
using testing::Reported;
using testing::Source;
using testing::unknown_field;

// Records every keyword it is handed; `bad` fails at its item. Takes no
// variants, and says so from validate_body.
struct Probe {
  // Keys from `parse_nested` and field names from `parse_field` go into this one list, in call
  // order.
  std::vector<std::string> seen;
  // The key is recorded before the check for `bad`, so a failing item counts as seen too. Only the
  // path of the item is kept: `b = 1` gives `b`, and `e(f)` gives `e` without a look at `f`.
  Result<Unit> parse_nested(const syntax::Meta& m) {
    seen.push_back(path_to_string(m.path));
    // The span is that of the whole item, so the reported position is where the word `bad` starts.
    // The tests below find it with `src.at("bad", n)`.
    if (m.path.is_ident("bad")) return Error::custom("bad").with_span(m.node_span());
    return Unit{};
  }
  // A tuple field has no identifier and is recorded as `_`.
  Result<Unit> parse_field(const syntax::Field& f) {
    seen.push_back(f.ident ? f.ident->text : "_");
    return Unit{};
  }
  // The error is added on every call, so a `parse_body` that reaches this check cannot succeed
  // with a Probe. It carries no span and is therefore expected at position 0.
  void validate_body(Accumulator& errors) const { errors.push(Error::custom("validated")); }
};

// Only a path that is exactly `feldane` counts: another name, a second segment (`feldane::nested`)
// and a leading `::` are all passed over, so `x`, `c` and `d` are missing from the result. The
// empty list `#[feldane()]` is valid and adds nothing.
TEST(ParseAttributes, ReadsOnlyHelperAttributesInSourceOrder) {
  Source src(
      "/// docs\n"
      "#[serde(x)] #[feldane(a, b = 1)] #[feldane::nested(c)] #[::feldane(d)] #[feldane()] #[feldane(e(f))]\n"
      "#[doc = \"more\"] struct S;");
  Result<Probe> r = parse_attributes(Probe{}, src.derive_input().attrs);
  ASSERT_TRUE(r.ok()) << r.error().display();
  EXPECT_EQ(r.value().seen, (std::vector<std::string>{"a", "b", "e"}));
}

// The second argument of `src.at` counts occurrences from 0. Occurrences 0 and 1 are in the first
// attribute, 2 is inside `#[other(bad)]` and 3 is in the last one, so the jump from 1 to 3 shows
// that `other` was not read. The item `ok` between two failures adds no error.
TEST(ParseAttributes, CollectsErrorsOfEveryItemAndAttribute) {
  Source src("#[feldane(bad, ok, bad)] #[other(bad)] #[feldane(bad)] struct S;");
  Result<Probe> r = parse_attributes(Probe{}, src.derive_input().attrs);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(testing::reported(std::move(r).error()),
            (std::vector<Reported>{{"bad", src.at("bad")}, {"bad", src.at("bad", 1)}, {"bad", src.at("bad", 3)}}));
}

// A list is split into items before the first item is handed to the record. In `bad, a b` the
// splitter wants a comma after `a` and fails at `b`, which `src.at("b)")` finds, so this attribute
// gives one error in all. The `bad` at index 1 belongs to the second attribute.
TEST(ParseAttributes, ListThatDoesNotSplitFailsAloneAndOthersAreStillRead) {
  Source src("#[feldane(bad, a b)] #[feldane(bad)] struct S;");
  Probe probe;
  Result<Probe> r = parse_attributes(std::move(probe), src.derive_input().attrs);
  ASSERT_FALSE(r.ok());
  // The first attribute's `bad` is never read: splitting fails first.
  EXPECT_EQ(testing::reported(std::move(r).error()),
            (std::vector<Reported>{{"expected `,`", src.at("b)")}, {"bad", src.at("bad", 1)}}));
}

// An input together with the full message of the Stop it must raise.
struct StopCase {
  std::string source;
  std::string message;
};

class ParseAttributesStops : public ::testing::TestWithParam<StopCase> {};

// A stop is thrown as an exception and is not returned in the Result, so it ends the reading at
// once and errors collected before it are not part of its message.
TEST_P(ParseAttributesStops, OnAHelperAttributeThatIsNoList) {
  Source src(GetParam().source);
  syntax::DeriveInput di = src.derive_input();
  Probe probe;
  try {
    (void)parse_attributes(std::move(probe), di.attrs);
    // Reached when the call returns at all, whether with a record or with collected errors; both
    // are wrong for these inputs.
    ADD_FAILURE() << "no stop";
  } catch (const Stop& s) {
    EXPECT_EQ(s.message(), GetParam().message);
  }
}

// The first two cases are the word form and the `name = value` form, where the message quotes the
// attribute's content. In the last one the `bad` of the first attribute has already been collected
// when the literal `3` in the second attribute stops the reading.
INSTANTIATE_TEST_SUITE_P(
    ParseAttributes, ParseAttributesStops,
    ::testing::Values(StopCase{"#[feldane] struct S;", "Wasn't able to parse: `feldane`"},
                      StopCase{"#[feldane = \"x\"] struct S;", "Wasn't able to parse: `feldane = \"x\"`"},
                      // A literal among the items, even after errors were collected.
                      StopCase{"#[feldane(bad, \"x\")] struct S;", "Wasn't able to parse: `Lit(\"x\")`"},
                      StopCase{"#[feldane(bad)] #[feldane(ok, 3)] struct S;", "Wasn't able to parse: `Lit(3)`"}));

// The displayed text is the message of `validate_body` alone, so neither `x` nor `y` contributed
// an error.
TEST(ParseBody, VisitsFieldsInOrderThenValidates) {
  Source src("struct S { x: u8, y: u8 }");
  syntax::DeriveInput di = src.derive_input();
  Result<Probe> r = parse_body(Probe{}, di.data);
  ASSERT_FALSE(r.ok());  // validate_body always reports
  EXPECT_EQ(r.error().display(), "validated");
}

// Probe has no function for variants, so each one gives an error at its own start, whatever its
// shape: the unit variant `First` and the tuple variant `Second(u8)` are treated alike. The error
// of `validate_body` comes last.
TEST(ParseBody, RecordWithoutVariantsRejectsEachVariantAndStillValidates) {
  Source src("enum E { First, Second(u8) }");
  Result<Probe> r = parse_body(Probe{}, src.derive_input().data);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(testing::reported(std::move(r).error()),
            (std::vector<Reported>{{"Unexpected meta-item format `enum variant`", src.at("First")},
                                   {"Unexpected meta-item format `enum variant`", src.at("Second")},
                                   {"validated", 0}}));
}

// Through the FromMeta options, where every keyword reaches a real record.
class CollectsAcrossStages : public ::testing::TestWithParam<ErrorCase> {};

// Each case lists its errors in the order they must be reported, and that order is part of what is
// tested.
TEST_P(CollectsAcrossStages, AsReadingOrderSays) { testing::expect_errors(GetParam()); }

// Each mark holds a message, the text it points at and, where that text repeats, which occurrence
// is meant, counted from 0. The `flatten` case shows that the order is not purely that of the
// source: the first `flatten` stands before `bogus`, yet both `flatten` errors follow it, because
// the body check runs once all fields have been read.
INSTANTIATE_TEST_SUITE_P(
    ParseAttributes, CollectsAcrossStages,
    ::testing::Values(ErrorCase{"#[feldane()] struct S { a: u8 }", {}},
                      ErrorCase{"#[feldane(nope, nada)] #[feldane(zilch)] struct S;",
                                {{unknown_field("nope", from_meta_keywords), "nope"},
                                 {unknown_field("nada", from_meta_keywords), "nada"},
                                 {unknown_field("zilch", from_meta_keywords), "zilch"}}},
                      // A container error and the field errors come together, in source
                      // order.
                      ErrorCase{"#[feldane(nope)] struct S { #[feldane(bogus)] a: u8 }",
                                {{unknown_field("nope", from_meta_keywords), "nope"},
                                 {unknown_field("bogus", field_keywords), "bogus"}}},
                      ErrorCase{"struct S { #[feldane(bogus)] a: u8, #[feldane(rename = 1)] b: u8 }",
                                {{unknown_field("bogus", field_keywords), "bogus"},
                                 {"Unexpected type `int`. Expected a string.", "1"}}},
                      // Body checks run even when a field failed, after the field errors.
                      ErrorCase{
                          "struct S { #[feldane(flatten)] a: u8, #[feldane(bogus)] b: u8, #[feldane(flatten)] c: u8 }",
                          {{unknown_field("bogus", field_keywords), "bogus"},
                           {"`#[feldane(flatten)]` can only be applied to one field", "flatten"},
                           {"`#[feldane(flatten)]` can only be applied to one field", "flatten", 1}}},
                      // A list that does not split fails alone; the next attribute is read.
                      ErrorCase{"#[feldane(default, rename_all = )] #[feldane(nope)] struct S;",
                                {{"unexpected end of input, expected expression", ")"},
                                 {unknown_field("nope", from_meta_keywords), "nope"}}}));

}  // namespace
}  // namespace feldane::options
