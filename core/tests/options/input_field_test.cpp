// Field keywords, their conflicts, and what a field inherits from its
// container.
#include "options/input_field.hpp"

#include <gtest/gtest.h>

#include <string>

#include "options/options_support.hpp"
#include "options/parse_attribute.hpp"
#include "syntax/printer.hpp"

namespace feldane::options {
namespace {

using testing::ErrorCase;
using testing::field_keywords;
using testing::options_of;
using testing::Source;
using testing::unknown_field;

// Checks how the keywords on a field become an InputField, and how the container then fills in a
// name and a default where the field gave none. Most tests read a whole declaration and walk the
// struct's fields in source order; the last two work on a single field without a container, to
// separate what the field itself stores from what it inherits. Three parameterized suites cover
// names, defaults and errors. only_field returns a reference into the options passed to it, so
// that object must outlive the result, and the input must be a struct with at least one field.
const InputField& only_field(const FromMetaOptions& o) { return o.base.data.as_struct()->fields.at(0); }

struct RenameCase {
  std::string source;
  // One expected name per field, in field order.
  std::vector<std::string> names;
};

class MatchedNames : public ::testing::TestWithParam<RenameCase> {};

TEST_P(MatchedNames, FollowRenameAndTheContainerRule) {
  FromMetaOptions o = options_of(GetParam().source);
  std::vector<std::string> names;
  // A field without a name shows up as `<absent>` in the comparison, so the failure tells which
  // field it was.
  for (const InputField& f : *o.base.data.as_struct()) names.push_back(f.rename.value_or("<absent>"));
  EXPECT_EQ(names, GetParam().names);
}

// With no container rule a field keeps its identifier, less the raw prefix: `r#type` becomes
// `type`. A rule rewrites the identifier, so `max_len` gives `maxLen` and `_private` loses its
// underscore in PascalCase, but an explicit `rename` is taken as written and the rule does not
// touch it. Tuple fields share one placeholder identifier, so the rule gives both the same name,
// `__UNNAMED`; these names are not unique.
INSTANTIATE_TEST_SUITE_P(
    InputField, MatchedNames,
    ::testing::Values(RenameCase{"struct S { max_len: u8, r#type: u8 }", {"max_len", "type"}},
                      RenameCase{"#[feldane(rename_all = \"camelCase\")] struct S { max_len: u8, "
                                 "#[feldane(rename = \"keep_me\")] other_one: u8 }",
                                 {"maxLen", "keep_me"}},
                      RenameCase{"#[feldane(rename_all = \"PascalCase\")] struct S { _private: u8 }", {"Private"}},
                      RenameCase{"#[feldane(rename_all = \"SCREAMING_SNAKE_CASE\")] struct S(u8, u8);",
                                 {"__UNNAMED", "__UNNAMED"}}));

TEST(InputField, TupleFieldsAreUnnamedAtTheCallSite) {
  FromMetaOptions o = options_of("struct S(u8);");
  EXPECT_EQ(only_field(o).ident.text, "__unnamed");
  // No identifier exists in the source for a tuple field, so its span cannot point into the
  // source.
  EXPECT_EQ(only_field(o).ident.span, syntax::kCallSite);
}

TEST(InputField, KeywordValuesAreStored) {
  // The keywords are spread over two attributes to show that both add to the same record.
  Source src(
      "struct S { #[feldane(rename = \"n\", with = |m| parse(m), and_then = \"check\", multiple, skip = false)] "
      "#[feldane(default = make)] a: Vec<u8> }");
  FromMetaOptions o = options_of(src.text());
  const InputField& f = only_field(o);
  EXPECT_EQ(f.rename, Optional<std::string>("n"));
  ASSERT_TRUE(f.with);
  EXPECT_EQ(f.with->as_expr().kind, syntax::Expr::Kind::Closure);
  ASSERT_TRUE(f.post_transform);
  // `and_then` and `map` share this one slot, and the transformer records which of them was
  // written. That is why the two exclude each other in the error rows.
  EXPECT_EQ(f.post_transform->transformer.text, "and_then");
  EXPECT_EQ(f.multiple, Optional<bool>(true));
  ASSERT_TRUE(f.skip);
  // The first star opens the Optional and the second the spanned value. Testing `f.skip` alone
  // tells only that the keyword was written, not that it is true.
  EXPECT_FALSE(**f.skip);
  // With an explicit value the span is that of the value; for a bare `skip` it is that of the
  // word.
  EXPECT_EQ(f.skip->span().lo, src.at("false"));
  ASSERT_TRUE(f.default_ && f.default_->is_explicit());
  EXPECT_EQ(path_to_string(*f.default_->path), "make");
  EXPECT_FALSE(f.flatten.is_present());
  syntax::TokenStream ty;
  f.ty.to_tokens(ty);
  EXPECT_EQ(syntax::canonical_tokens(ty), "Vec < u8 >");
}

// The default each field ends up with, as text: "-", "Inherit", "Explicit
// path", or "Trait@<token>".
struct DefaultCase {
  std::string source;
  // One entry per field. The part after `Trait@` is source text to search for, which the test
  // turns into an offset.
  std::vector<std::string> defaults;
};

class InheritedDefaults : public ::testing::TestWithParam<DefaultCase> {};

// The order of precedence is the field's own `default`, then the container's, then a true `skip`.
// A skipped field in a container with a default therefore ends up as Inherit and not as a trait
// default at `skip`.
TEST_P(InheritedDefaults, FirstMatchWins) {
  Source src(GetParam().source);
  FromMetaOptions o = options_of(src.text());
  std::vector<std::string> got;
  for (const InputField& f : *o.base.data.as_struct()) {
    if (!f.default_) {
      got.push_back("-");
    } else if (f.default_->is_inherit()) {
      got.push_back("Inherit");
    } else if (f.default_->is_explicit()) {
      got.push_back("Explicit " + path_to_string(*f.default_->path));
    } else {
      // What is neither inherited nor explicit is the trait default, told apart by where its span
      // starts.
      got.push_back("Trait@" + std::to_string(f.default_->span.lo));
    }
  }
  std::vector<std::string> expected;
  for (const std::string& d : GetParam().defaults) {
    // The rfind call with position 0 is a prefix test, and substr(6) drops the six characters of
    // `Trait@`. So `Trait@skip` becomes `Trait@` plus the offset of the first `skip` in the
    // source, the same form as built above; other entries are compared as they stand.
    expected.push_back(d.rfind("Trait@", 0) == 0 ? "Trait@" + std::to_string(src.at(d.substr(6))) : d);
  }
  EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(
    InputField, InheritedDefaults,
    ::testing::Values(
        DefaultCase{"struct S { a: u8, #[feldane(default)] b: u8, #[feldane(default = \"f\")] c: u8 }",
                    {"-", "Trait@default", "Explicit f"}},
        // A container default reaches every field without its own, skipped ones included.
        DefaultCase{"#[feldane(default)] struct S { a: u8, #[feldane(skip)] b: u8, #[feldane(default = g)] c: u8 }",
                    {"Inherit", "Inherit", "Explicit g"}},
        // Without one, a true skip asks for Default at the skip value; a false one asks for nothing.
        DefaultCase{
            "struct S { #[feldane(skip)] a: u8, #[feldane(skip = true)] b: u8, #[feldane(skip = false)] c: u8 }",
            {"Trait@skip", "Trait@true", "-"}}));

class FieldErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FieldErrors, MessagesAndSpans) { testing::expect_errors(GetParam()); }

// A stored false still counts as set, so `skip = false, skip` is a duplicate. The repeat is the
// one blamed, also when it sits in a second attribute; marks such as `with = g` or `skip)` are
// just long enough to match there and not at the first use. For `map` and `and_then` the message
// names the later keyword first and points at it, so swapping the two in the source swaps them in
// the text.
INSTANTIATE_TEST_SUITE_P(
    Duplicates, FieldErrors,
    ::testing::Values(
        ErrorCase{"struct S { #[feldane(rename = \"a\", rename = \"b\")] x: u8 }",
                  {{"Duplicate field `rename`", "rename", 1}}},
        ErrorCase{"struct S { #[feldane(default)] #[feldane(default = f)] x: u8 }",
                  {{"Duplicate field `default`", "default", 1}}},
        ErrorCase{"struct S { #[feldane(with = f, with = g)] x: u8 }", {{"Duplicate field `with`", "with = g"}}},
        ErrorCase{"struct S { #[feldane(skip = false, skip)] x: u8 }", {{"Duplicate field `skip`", "skip)"}}},
        ErrorCase{"struct S { #[feldane(multiple, multiple = false)] x: u8 }",
                  {{"Duplicate field `multiple`", "multiple", 1}}},
        ErrorCase{"struct S { #[feldane(flatten, flatten)] x: u8 }", {{"Duplicate field `flatten`", "flatten", 1}}},
        ErrorCase{"struct S { #[feldane(map = f, map = g)] x: u8 }", {{"Duplicate field `map`", "map = g"}}},
        ErrorCase{"struct S { #[feldane(map = f, and_then = g)] x: u8 }",
                  {{"Options `and_then` and `map` are mutually exclusive", "and_then"}}},
        ErrorCase{"struct S { #[feldane(and_then = f, map = g)] x: u8 }",
                  {{"Options `map` and `and_then` are mutually exclusive", "map"}}}));

// The check works from both sides, since `flatten` may come before or after the keyword it clashes
// with. In the third row the source has skip, rename, multiple, yet the errors come as multiple,
// rename, skip, which shows that a late `flatten` does not follow source order. With `flatten`
// first, `skip, multiple` is reported as written.
INSTANTIATE_TEST_SUITE_P(Flatten, FieldErrors,
                         ::testing::Values(
                             // flatten first: each later keyword is blamed at its own item.
                             ErrorCase{"struct S { #[feldane(flatten, rename = \"r\", with = w)] x: u8 }",
                                       {{"`flatten` and `rename` cannot be used together", "rename"},
                                        {"`flatten` and `with` cannot be used together", "with"}}},
                             // flatten last: every conflict at flatten, in a fixed order.
                             ErrorCase{"struct S { #[feldane(rename = \"r\", with = w, flatten)] x: u8 }",
                                       {{"`flatten` and `rename` cannot be used together", "flatten"},
                                        {"`flatten` and `with` cannot be used together", "flatten"}}},
                             ErrorCase{
                                 "struct S { #[feldane(skip, rename = \"r\", multiple)] #[feldane(flatten)] x: u8 }",
                                 {{"`flatten` and `multiple` cannot be used together", "flatten"},
                                  {"`flatten` and `rename` cannot be used together", "flatten"},
                                  {"`flatten` and `skip` cannot be used together", "flatten"}}},
                             ErrorCase{"struct S { #[feldane(flatten, skip, multiple)] x: u8 }",
                                       {{"`flatten` and `skip` cannot be used together", "skip"},
                                        {"`flatten` and `multiple` cannot be used together", "multiple"}}},
                             // Only true switches conflict.
                             ErrorCase{"struct S { #[feldane(multiple = false, flatten, skip = false)] x: u8 }", {}},
                             ErrorCase{"struct S { #[feldane(flatten, default, map = m)] x: u8 }", {}}));

// A wrong value does not stop the reading either: the second row gets an error for each of its
// three keywords. The mark `r,` is needed because a lone `r` would first match inside `struct`.
// Errors about a value point at the value, while the list form `default(x)` is blamed at the
// keyword.
INSTANTIATE_TEST_SUITE_P(Unknown, FieldErrors,
                         ::testing::Values(
                             // An unknown keyword does not stop the ones after it.
                             ErrorCase{"struct S { #[feldane(renam = \"a\", skip = 1, a::b)] x: u8 }",
                                       {{"Unknown field: `renam`. Did you mean `rename`?", "renam"},
                                        {"Unexpected type `int`. Expected a boolean.", "1"},
                                        {unknown_field("a::b", field_keywords), "a::b"}}},
                             ErrorCase{"struct S { #[feldane(with = \"f\", rename = r, default(x))] x: u8 }",
                                       {{"Unexpected type `lit`. Expected a path or a closure.", "\"f\""},
                                        {"Unexpected type `path`. Expected a string.", "r,"},
                                        {"Unexpected meta-item format `list`. Expected a path.", "default"}}},
                             // Errors of several fields come in field order.
                             ErrorCase{"struct S { #[feldane(a)] x: u8, #[feldane(b)] y: u8 }",
                                       {{unknown_field("a", field_keywords), "a)"},
                                        {unknown_field("b", field_keywords), "b)"}}}));

TEST(InputField, ConflictingValueIsStillStored) {
  // The record keeps the value even though the keyword failed: read the
  // field alone, without its container.
  syntax::DeriveInput di = Source("struct S { #[feldane(flatten, rename = \"r\")] x: u8 }").derive_input();
  // The field is built directly, so only its own attributes can set anything on it.
  InputField f(syntax::Ident{"x", 0}, di.data.fields.fields[0].ty);
  Accumulator errors;
  // Each result goes to the accumulator, so a failing attribute does not end the loop and the
  // record can still be examined.
  for (const syntax::Attribute& a : di.data.fields.fields[0].attrs) errors.handle(parse_attr(a, f));
  EXPECT_EQ(std::move(errors).into_inner().size(), 1u);
  EXPECT_EQ(f.rename, Optional<std::string>("r"));
  // Both sides of the conflict stay set, so code that reads a field after an error cannot assume
  // that they exclude each other.
  EXPECT_TRUE(f.flatten.is_present());
}

TEST(InputField, WithoutAParentNothingIsInherited) {
  syntax::DeriveInput di = Source("struct S { #[feldane(skip)] some_name: u8 }").derive_input();
  // A null parent turns off the inheriting step as a whole: the name is not taken from the
  // identifier, and `skip` does not ask for a default, though inside a struct the same field would
  // get both.
  Result<InputField> f = InputField::from_field(di.data.fields.fields[0], nullptr);
  ASSERT_TRUE(f.ok());
  EXPECT_FALSE(f.value().rename.has_value());
  EXPECT_FALSE(f.value().default_.has_value());
}

}  // namespace
}  // namespace feldane::options
