// The options records of FromDeriveInput, FromField, FromVariant,
// FromTypeParam and FromAttributes: their own keywords and magic fields on
// top of the shared outer options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/optional.hpp"
#include "options/from_attributes.hpp"
#include "options/from_derive.hpp"
#include "options/from_field.hpp"
#include "options/from_type_param.hpp"
#include "options/from_variant.hpp"
#include "options/outer_support.hpp"

namespace feldane::options {
namespace {

using testing::ErrorCase;
using testing::field_keywords;
using testing::from_derive_keywords;
using testing::from_variant_keywords;
using testing::Reported;
using testing::Source;
using testing::unknown_field;

/// The magic field `name` was taken with its own name and span, and the
/// span of its type (one token, written right after `name: `).
void expect_magic(const Optional<options::MagicField>& held, const Source& src, const std::string& name) {
  // A failed ASSERT leaves only this helper, not the test that called it. It guards the
  // dereferences below, and the caller then goes on with its other checks.
  ASSERT_TRUE(held) << name;
  EXPECT_EQ(held->ident.text, name);
  // The colon singles out the field's name where the same word stands earlier in the source. In
  // the FromTypeParam test the container keyword `default` comes first, and only `default:` finds
  // the field.
  EXPECT_EQ(held->ident.span, src.at(name + ":"));
  // Everything from the type on: a needle found only there.
  const std::string field = name + ": ";
  // A type such as `I` is too short to search for by itself, so the needle is the whole rest of
  // the source. For `vis`, the text `vis: ` is found and its five characters skipped, which leaves
  // a needle starting at `V`. The sources must therefore write exactly one space after the colon.
  const syntax::SpanHandle ty = src.at(src.text().substr(src.text().find(field) + field.size()));
  // `lo` and `hi` hold the starts of the first and last token of the type. They coincide here only
  // because each type is a single token; a path such as `syn::Ident` would need two different
  // positions.
  EXPECT_EQ(held->ty.lo, ty) << name;
  EXPECT_EQ(held->ty.hi, ty) << name;
}

// Every magic field carries an attribute that would fail as an option
// field's, so a field handed on by mistake shows up as an error.
TEST(FdiOptions, MagicFields) {
  // `forward_attrs` has to be written because the source has an `attrs` field, which is an error
  // without it. `data` carries a valid `with`, as its attributes are read, unlike those of `vis`
  // and `generics`.
  Source src(
      "#[feldane(forward_attrs)] struct S { ident: I, #[feldane(nope)] vis: V, #[feldane(nope)] generics: G, "
      "#[feldane(with = read::data)] data: D, attrs: A, opt: u8 }");
  FdiOptions o = testing::outer_of<FdiOptions>(src);
  // `ident` and `attrs` are held by the shared base, while `vis`, `generics` and `data` are held
  // by this record. A field taken by the wrong layer would leave one of these empty.
  expect_magic(o.base.ident, src, "ident");
  expect_magic(o.vis, src, "vis");
  expect_magic(o.generics, src, "generics");
  ASSERT_TRUE(o.data && o.base.attrs);
  EXPECT_EQ(o.data->ident.span, src.at("data:"));
  ASSERT_TRUE(o.data->with);
  EXPECT_EQ(path_to_string(*o.data->with), "read::data");
  // The `with` written on `data` must stay with `data`; both fields are read as forwarded fields,
  // and each keeps its own function.
  EXPECT_FALSE(o.base.attrs->with);
  // Magic fields are taken out of the container's list, so only `opt` remains of the six fields.
  EXPECT_EQ(testing::option_fields(o.base.container), std::vector<std::string>{"opt"});
  EXPECT_FALSE(o.supports);
}

// Option fields stand before and after the magic ones, so the final check also proves that taking
// fields out keeps the rest in source order.
TEST(FromFieldOptions, MagicFields) {
  Source src(
      "#[feldane(forward_attrs(doc))] struct S { a: u8, ident: I, #[feldane(nope)] vis: V, #[feldane(nope)] ty: T, "
      "attrs: A, b: u8 }");
  FromFieldOptions o = testing::outer_of<FromFieldOptions>(src);
  expect_magic(o.base.ident, src, "ident");
  expect_magic(o.vis, src, "vis");
  expect_magic(o.ty, src, "ty");
  ASSERT_TRUE(o.base.attrs);
  EXPECT_EQ(testing::option_fields(o.base.container), (std::vector<std::string>{"a", "b"}));
}

// `discriminant` and `fields` are magic for this derive, and their `nope` attributes must go
// unreported. `supports` stays empty when it is not written, which is different from a set that
// allows nothing.
TEST(FromVariantOptions, MagicFields) {
  Source src(
      "#[feldane(forward_attrs)] struct S { ident: I, #[feldane(nope)] fields: F, #[feldane(nope)] discriminant: D, "
      "attrs: A, opt: u8 }");
  FromVariantOptions o = testing::outer_of<FromVariantOptions>(src);
  expect_magic(o.base.ident, src, "ident");
  expect_magic(o.fields, src, "fields");
  expect_magic(o.discriminant, src, "discriminant");
  ASSERT_TRUE(o.base.attrs);
  EXPECT_EQ(testing::option_fields(o.base.container), std::vector<std::string>{"opt"});
  EXPECT_FALSE(o.supports);
}

TEST(FromTypeParamOptions, MagicFields) {
  // The magic field `default` and the container keyword `default` do not
  // meet: the option field inherits the container default.
  Source src(
      "#[feldane(default, forward_attrs)] struct S { ident: I, #[feldane(nope)] bounds: B, #[feldane(nope)] default: "
      "D, attrs: A, opt: u8 }");
  FromTypeParamOptions o = testing::outer_of<FromTypeParamOptions>(src);
  expect_magic(o.base.ident, src, "ident");
  expect_magic(o.bounds, src, "bounds");
  expect_magic(o.default_, src, "default");
  // The bare word `default` selects the trait default for the container. A magic field called
  // `default` must not fill or replace this value.
  ASSERT_TRUE(o.base.container.default_ && o.base.container.default_->is_trait());
  // The first `default` in the source is the container keyword, so this span shows that the value
  // came from there and not from the field of that name.
  EXPECT_EQ(o.base.container.default_->span.lo, src.at("default"));
  EXPECT_EQ(testing::option_fields(o.base.container), std::vector<std::string>{"opt"});
  // Index 0 is `opt`, although it is written last, because the four magic fields are not in this
  // list.
  EXPECT_TRUE(o.base.container.data.as_struct()->fields.at(0).default_->is_inherit());
}

// `vis`, `ty` and `data` are magic for other derives but plain option fields here. `attributes(a)`
// is needed for the input to be accepted, since a struct with named fields and no attribute names
// is an error for this derive.
TEST(FromAttributesOptions, OnlyIdentAndAttrsAreMagic) {
  Source src("#[feldane(attributes(a), forward_attrs)] struct S { ident: I, attrs: A, vis: V, ty: T, data: D }");
  FromAttributesOptions o = testing::outer_of<FromAttributesOptions>(src);
  expect_magic(o.base.ident, src, "ident");
  ASSERT_TRUE(o.base.attrs);
  EXPECT_EQ(testing::option_fields(o.base.container), (std::vector<std::string>{"vis", "ty", "data"}));
}

// Repeating the keyword is allowed both inside one attribute and across two, and the later list
// replaces the earlier one. Merging them would leave `struct_named` and `enum_unit` switched on,
// which the checks on the first list's shapes would catch.
TEST(FdiOptions, SupportsWrittenTwiceTheLaterWins) {
  for (const char* text :
       {"#[feldane(supports(struct_named, enum_unit), supports(enum_tuple))] struct S;",
        "#[feldane(supports(struct_named, enum_unit))] #[feldane(supports(enum_tuple))] struct S;"}) {
    FdiOptions o = testing::outer_of<FdiOptions>(Source(text));
    ASSERT_TRUE(o.supports) << text;
    EXPECT_FALSE(o.supports->struct_values.named || o.supports->enum_values.unit) << text;
    EXPECT_TRUE(o.supports->enum_values.tuple) << text;
  }
}

// The second list allows `unit` and `newtype`; `named` from the first must be gone, and the shapes
// that were never written must be off.
TEST(FromVariantOptions, SupportsWrittenTwiceTheLaterWins) {
  FromVariantOptions o =
      testing::outer_of<FromVariantOptions>(Source("#[feldane(supports(named), supports(unit, newtype))] struct S;"));
  ASSERT_TRUE(o.supports);
  EXPECT_EQ(o.supports->prefix(), "");
  EXPECT_TRUE(o.supports->unit && o.supports->newtype);
  EXPECT_FALSE(o.supports->named || o.supports->tuple || o.supports->any);
}

// One attribute feeds three layers: `attributes` and `from_ident` go to the shared base,
// `supports` to this record and `rename_all` to the container. Each layer has to pick out its own
// keywords without rejecting those of the others.
TEST(FdiOptions, OuterKeywordsAreHandedOn) {
  Source src("#[feldane(attributes(my), from_ident, supports(any), rename_all = \"camelCase\")] struct S { a_b: u8 }");
  FdiOptions o = testing::outer_of<FdiOptions>(src);
  EXPECT_EQ(o.base.attributes.to_strings(), Vec<std::string>{"my"});
  EXPECT_TRUE(o.base.from_ident);
  ASSERT_TRUE(o.supports);
  EXPECT_TRUE(o.supports->any);
  // `rename_all` is already applied to the fields when reading ends: `a_b` loses its underscore,
  // the next letter is raised, and `aB` is stored as the field's rename.
  EXPECT_EQ(o.base.container.data.as_struct()->fields.at(0).rename, Optional<std::string>("aB"));
}

class FdiErrors : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(FdiErrors, MessagesAndSpans) { testing::expect_outer_errors<FdiOptions>(GetParam()); }
// The shape list stops at its first bad word, so `Unit` after `named` is not reported. The needles
// are long where a short one would match too early: `named` also occurs in `struct_named`, and
// `wit` in `with`. Unlike `supports`, a second `with` is a duplicate and is reported at its second
// occurrence.
INSTANTIATE_TEST_SUITE_P(
    FromDeriveInput, FdiErrors,
    ::testing::Values(
        ErrorCase{"#[feldane(supports(struct_named, named, Unit))] struct S;",
                  {{"Unknown literal value `named`. Available values: `any`, `enum_any`, `enum_named`, `enum_newtype`, "
                    "`enum_tuple`, `enum_unit`, `struct_any`, `struct_named`, `struct_newtype`, `struct_tuple`, "
                    "`struct_unit`",
                    "named, Unit"}}},
        ErrorCase{"#[feldane(supports(\"any\"), supports = any)] struct S;",
                  {{"Unexpected meta-item format `non-word`. Expected a shape word such as `struct_named`.", "\"any\""},
                   {"Unexpected type `path`. Expected a list such as `supports(...)`.", "any)"}}},
        ErrorCase{"#[feldane(supports)] struct S;",
                  {{"Unexpected meta-item format `word`. Expected a list such as `supports(...)`.", "supports"}}},
        ErrorCase{"struct S { #[feldane(with = a, with = b)] data: D, #[feldane(wit = f)] attrs: A }",
                  // A forwarded field that fails is not held, so nothing
                  // is said about `forward_attrs`.
                  {{"Duplicate field `with`", "with", 1}, {"Unknown field: `wit`. Did you mean `with`?", "wit ="}}},
        ErrorCase{"enum E { A, B }",
                  {{"Unexpected meta-item format `enum variant`", "A"},
                   {"Unexpected meta-item format `enum variant`", "B"}}}));

class FromFieldErrors : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(FromFieldErrors, MessagesAndSpans) { testing::expect_outer_errors<FromFieldOptions>(GetParam()); }
// As an option field, `data` accepts `with`, and its unknown `nope` lists all the field keywords.
// Read as a forwarded field it would offer `with` alone, so the message shows which reader took
// it.
INSTANTIATE_TEST_SUITE_P(
    FromField, FromFieldErrors,
    ::testing::Values(
        ErrorCase{
            "#[feldane(supports(any))] struct S;",
            {{"Unknown field: `supports`. `supports` is a container option of `FromDeriveInput` and `FromVariant`",
              "supports"}}},
        // `data` and `generics` are option fields here.
        ErrorCase{"struct S { #[feldane(with = f, nope)] data: D, generics: G }",
                  {{unknown_field("nope", field_keywords), "nope"}}},
        ErrorCase{"enum E { A(u8) }", {{"Unexpected meta-item format `enum variant`", "A"}}}));

class FromVariantErrors : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(FromVariantErrors, MessagesAndSpans) { testing::expect_outer_errors<FromVariantOptions>(GetParam()); }
// Unlike FromDeriveInput, reading goes on after a bad shape word, so the first row yields three
// errors. In the row with two `nope`, the container's error comes first with the container
// keywords, and the field's follows with the field keywords; mark 1 points at the second.
INSTANTIATE_TEST_SUITE_P(
    FromVariant, FromVariantErrors,
    ::testing::Values(
        // Every bad word is reported. A word has no span of its own: alone
        // it is reported at the keyword, among others at the derive.
        ErrorCase{
            "#[feldane(supports(named, Unit, struct_unit, 1))] struct S;",
            {{"Unknown literal value `Unit`. Did you mean `unit`?", ""},
             {"Unknown literal value `struct_unit`. Available values: `any`, `named`, `newtype`, `tuple`, `unit`", ""},
             {"Unexpected meta-item format `non-word`. Expected a shape word such as `named`.", "1"}}},
        ErrorCase{"#[feldane(supports(struct_unit))] struct S;",
                  {{"Unknown literal value `struct_unit`. Available values: `any`, `named`, `newtype`, `tuple`, `unit`",
                    "supports"}}},
        ErrorCase{"#[feldane(supports(unit), nope)] struct S { #[feldane(nope)] a: u8 }",
                  {{unknown_field("nope", from_variant_keywords), "nope"},
                   {unknown_field("nope", field_keywords), "nope", 1}}},
        ErrorCase{"enum E { A, B { x: u8 } }",
                  {{"Unexpected meta-item format `enum variant`", "A"},
                   {"Unexpected meta-item format `enum variant`", "B"}}}));

class FromTypeParamErrors : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(FromTypeParamErrors, MessagesAndSpans) { testing::expect_outer_errors<FromTypeParamOptions>(GetParam()); }
// In the row with two container defaults, mark 1 is the second keyword and the field's name would
// be 2. Only the repeated keyword counts as a duplicate; the magic field of the same name adds no
// error.
INSTANTIATE_TEST_SUITE_P(
    FromTypeParam, FromTypeParamErrors,
    ::testing::Values(
        ErrorCase{
            "#[feldane(supports(any))] struct S;",
            {{"Unknown field: `supports`. `supports` is a container option of `FromDeriveInput` and `FromVariant`",
              "supports"}}},
        ErrorCase{"#[feldane(default, default)] struct S { default: D }",
                  {{"Duplicate field `default`", "default", 1}}},
        ErrorCase{"enum E { A }", {{"Unexpected meta-item format `enum variant`", "A"}}}));

class FromAttributesErrors : public ::testing::TestWithParam<ErrorCase> {};
TEST_P(FromAttributesErrors, MessagesAndSpans) { testing::expect_outer_errors<FromAttributesOptions>(GetParam()); }
// A row with an empty list must read without errors. The rows with errors also lack `attributes`,
// yet no message about that is expected, so the check for missing names runs only when reading has
// found nothing wrong.
INSTANTIATE_TEST_SUITE_P(FromAttributes, FromAttributesErrors,
                         ::testing::Values(ErrorCase{"#[feldane(attributes(a))] struct S { x: u8 }", {}},
                                           // A newtype needs no attribute names: its inner type reads them.
                                           ErrorCase{"struct S(Inner);", {}},
                                           // Earlier problems are reported alone.
                                           ErrorCase{"#[feldane(nope)] struct S { x: u8 }",
                                                     {{unknown_field("nope", from_derive_keywords), "nope"}}},
                                           ErrorCase{"struct S { #[feldane(nope)] x: u8 }",
                                                     {{unknown_field("nope", field_keywords), "nope"}}},
                                           ErrorCase{"enum E { A }",
                                                     {{"Unexpected meta-item format `enum variant`", "A"}}}));

// Two unnamed fields are not a newtype, so they get no exemption. In the last source the later,
// empty list replaces `attributes(a)`, and the derive again has nothing to read.
TEST(FromAttributesOptions, WithoutAttributesCollectsNothing) {
  for (const char* text :
       {"struct S { x: u8 }", "struct S(u8, u8);", "struct S;", "#[feldane(attributes())] struct S { x: u8 }",
        "#[feldane(attributes(a), attributes())] struct S { x: u8 }"}) {
    auto o = testing::read_outer<FromAttributesOptions>(Source(text));
    // No span: reported at the derive.
    EXPECT_EQ(o.errors, (std::vector<Reported>{{"FromAttributes without attributes collects nothing", 0}})) << text;
  }
}

// Exactly one unnamed field makes a newtype; two fields, one named field or none do not. Every row
// names an attribute so that the rows which are not newtypes are still accepted.
TEST(FromAttributesOptions, IsNewtype) {
  struct Case {
    const char* text;
    bool newtype;
  };
  for (const Case& c : {Case{"#[feldane(attributes(a))] struct S(u8);", true},
                        Case{"#[feldane(attributes(a))] struct S(u8, u8);", false},
                        Case{"#[feldane(attributes(a))] struct S { a: u8 }", false},
                        Case{"#[feldane(attributes(a))] struct S;", false}}) {
    EXPECT_EQ(testing::outer_of<FromAttributesOptions>(Source(c.text)).is_newtype(), c.newtype) << c.text;
  }
}

// The source has two faults, the union and the unknown `nope`, but a single error is expected. It
// fails if any of the five records reads attributes before it has checked the kind of the body.
TEST(OuterDerives, UnionsFailAtTheStart) {
  Source src("#[feldane(nope)] union U { a: u8 }");
  const std::vector<Reported> unions{{"Unions are not supported", 0}};
  EXPECT_EQ(testing::read_outer<FdiOptions>(src).errors, unions);
  EXPECT_EQ(testing::read_outer<FromFieldOptions>(src).errors, unions);
  EXPECT_EQ(testing::read_outer<FromVariantOptions>(src).errors, unions);
  EXPECT_EQ(testing::read_outer<FromTypeParamOptions>(src).errors, unions);
  EXPECT_EQ(testing::read_outer<FromAttributesOptions>(src).errors, unions);
}

}  // namespace
}  // namespace feldane::options
