// The options shared by the attribute-reading derives: `attributes`,
// `forward_attrs` and `from_ident`, the magic fields `ident` and `attrs`,
// and the forwarded-field record behind `attrs`.
#include "options/outer_from.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/forward_attrs.hpp"
#include "options/forwarded_field.hpp"
#include "options/outer_support.hpp"

namespace feldane::options {
namespace {

using testing::ErrorCase;
using testing::field_keywords;
using testing::from_derive_keywords;
using testing::Reported;
using testing::Source;
using testing::unknown_field;

// For tests that look only at values. The source is a temporary here, so a test that compares
// spans keeps its own `Source` and calls `testing::outer_of` directly.
OuterFrom outer_of(const std::string& text) { return testing::outer_of<OuterFrom>(Source(text)); }

// With no attribute written, each optional part must be empty and each switch off, while the name,
// the type parameter and the field `a` are still taken from the item.
TEST(OuterFrom, StartValues) {
  OuterFrom o = outer_of("struct S<T> { a: T }");
  EXPECT_EQ(o.container.ident.text, "S");
  EXPECT_EQ(o.container.generics.params.size(), 1u);
  EXPECT_FALSE(o.ident || o.attrs || o.forward_attrs || o.from_ident || o.container.default_);
  EXPECT_TRUE(o.attributes.empty());
  EXPECT_EQ(testing::option_fields(o.container), std::vector<std::string>{"a"});
}

TEST(OuterFrom, UnionFailsAtTheStartBeforeAnyAttributeIsRead) {
  auto o = testing::read_outer<OuterFrom>(Source("#[feldane(nope)] union U { a: u8 }"));
  EXPECT_EQ(o.errors, (std::vector<Reported>{{"Unions are not supported", 0}}));
}

// The second source puts a `#[doc]` attribute between the two lists, so replacement must also work
// across separate attributes with a foreign one in between. Appending would give `a, b, c::d, e`
// instead of `c::d, e`.
TEST(OuterFrom, AttributesWrittenTwiceTheLaterListWins) {
  for (const char* text : {"#[feldane(attributes(a, b), attributes(c::d, e))] struct S;",
                           "#[feldane(attributes(a, b))] #[doc = \"x\"] #[feldane(attributes(c::d, e))] struct S;"}) {
    EXPECT_EQ(outer_of(text).attributes.to_strings(), (Vec<std::string>{"c::d", "e"})) << text;
  }
}

TEST(OuterFrom, ForwardAttrsForms) {
  struct Case {
    std::string attr;
    ForwardAttrsFilter::Kind kind;
    Vec<std::string> paths;
    // True only for a written but empty list. Bare `forward_attrs` has no paths either, yet it
    // forwards everything, so `paths` alone cannot tell the two apart and the kind has to be
    // looked at as well.
    bool empty;
  };
  const Case cases[] = {
      {"forward_attrs", ForwardAttrsFilter::Kind::All, {}, false},
      {"forward_attrs(doc, serde::rename)", ForwardAttrsFilter::Kind::Only, {"doc", "serde::rename"}, false},
      {"forward_attrs()", ForwardAttrsFilter::Kind::Only, {}, true},
      // The later value replaces the earlier, whatever its form.
      {"forward_attrs(a), forward_attrs", ForwardAttrsFilter::Kind::All, {}, false},
      {"forward_attrs, forward_attrs(b)", ForwardAttrsFilter::Kind::Only, {"b"}, false},
  };
  for (const Case& c : cases) {
    // The row holds only the keyword part; `forward_attrs()` becomes `#[feldane(forward_attrs())]
    // struct S;`. Each row is reported with its keyword text, since the loop shares one test.
    OuterFrom o = outer_of("#[feldane(" + c.attr + ")] struct S;");
    ASSERT_TRUE(o.forward_attrs) << c.attr;
    EXPECT_EQ(o.forward_attrs->kind, c.kind) << c.attr;
    EXPECT_EQ(o.forward_attrs->paths.to_strings(), c.paths) << c.attr;
    EXPECT_EQ(o.forward_attrs->is_empty(), c.empty) << c.attr;
  }
}

TEST(OuterFrom, FromIdentSetsTheTraitDefaultAtTheKeyword) {
  // The value is never read: even `= false` switches it on, and a default
  // written before it is replaced.
  for (const char* attr : {"from_ident", "from_ident = false", "default = make, from_ident"}) {
    Source src(std::string("#[feldane(") + attr + ")] struct S { a: u8 }");
    OuterFrom o = testing::outer_of<OuterFrom>(src);
    EXPECT_TRUE(o.from_ident) << attr;
    // In the third row `default = make` is read first, so a trait default here shows that
    // `from_ident` has overwritten the function that was written.
    ASSERT_TRUE(o.container.default_ && o.container.default_->is_trait()) << attr;
    // The span moves with the value: in the third row it points at `from_ident` and not at the
    // earlier `default`, so a later message about the default leads to the keyword that set it.
    EXPECT_EQ(o.container.default_->span.lo, src.at("from_ident")) << attr;
    // The option fields inherit the container default.
    const InputField& a = o.container.data.as_struct()->fields.at(0);
    ASSERT_TRUE(a.default_);
    EXPECT_TRUE(a.default_->is_inherit()) << attr;
  }
}

class OuterFromErrors : public ::testing::TestWithParam<ErrorCase> {};

// The suite is instantiated three times below, for keywords, magic fields and stages, and all
// those rows run through this one check against the shared record.
TEST_P(OuterFromErrors, MessagesAndSpans) { testing::expect_outer_errors<OuterFrom>(GetParam()); }

// Order matters between `from_ident` and `default`: `from_ident` overwrites a default set before
// it, but a `default` written after it finds the value already set and is a duplicate. A path list
// stops at its first bad item, so `attributes(a, b = 1, c(d), "e")` gives one error, while
// separate keywords of one attribute are each checked. The needle is `b =` because a plain `b`
// would match inside `attributes`.
INSTANTIATE_TEST_SUITE_P(
    Keywords, OuterFromErrors,
    ::testing::Values(
        ErrorCase{"#[feldane(from_ident, default)] struct S;", {{"Duplicate field `default`", "default"}}},
        ErrorCase{"#[feldane(attributes)] struct S;",
                  {{"Unexpected meta-item format `word`. Expected a list such as `attributes(...)`.", "attributes"}}},
        ErrorCase{"#[feldane(attributes(a, b = 1, c(d), \"e\"))] struct S;",
                  {{"Unexpected type `non-word`. Expected a path.", "b ="}}},
        ErrorCase{"#[feldane(forward_attrs = \"doc\")] struct S;",
                  {{"Unexpected type `string`. Expected a list such as `forward_attrs(...)`.", "\"doc\""}}},
        ErrorCase{"#[feldane(forward_attrs(doc, 1))] struct S;",
                  {{"Unexpected type `non-word`. Expected a path.", "1"}}},
        // The core keywords come last; an unknown keyword is reported there,
        // and every bad item of the attribute is reported.
        ErrorCase{
            "#[feldane(attributes(a), supports(any), rename_all = 1, forward_atrs)] struct S;",
            {{"Unknown field: `supports`. `supports` is a container option of `FromDeriveInput` and `FromVariant`",
              "supports"},
             {"Unexpected type `int`. Expected a string.", "1"},
             {"Unknown field: `forward_atrs`. Did you mean `forward_attrs`?", "forward_atrs"}}}));

// Errors come in reading order and the body check follows them. In the row with `nope` and `skip =
// 3`, the error for `attrs` is last although that field is written before `b`. When two fields are
// flattened both are reported, the first included, so that either can be changed.
INSTANTIATE_TEST_SUITE_P(
    MagicFields, OuterFromErrors,
    ::testing::Values(
        // `ident` takes no record of its own and its attributes are not read.
        ErrorCase{"struct S { #[feldane(nonsense = 1)] ident: syn::Ident }", {}},
        ErrorCase{"#[feldane(forward_attrs)] struct S { attrs: Vec<syn::Attribute> }", {}},
        ErrorCase{"struct S { a: u8, attrs: Vec<syn::Attribute> }",
                  {{"field will not be populated because `forward_attrs` is not set on the struct", "attrs:"}}},
        // A forwarded field that fails is not held, so nothing is said
        // about `forward_attrs`.
        ErrorCase{"struct S { #[feldane(rename = \"x\")] attrs: Vec<syn::Attribute>, a: u8 }",
                  {{"Unknown field: `rename`. Available values: `with`", "rename"}}},
        ErrorCase{"#[feldane(forward_attrs)] struct S { #[feldane(wiht = f)] attrs: Vec<syn::Attribute> }",
                  {{"Unknown field: `wiht`. Did you mean `with`?", "wiht"}}},
        ErrorCase{"#[feldane(forward_attrs)] struct S { #[feldane(with = f)] #[feldane(with = g)] attrs: A }",
                  {{"Duplicate field `with`", "with", 1}}},
        ErrorCase{"#[feldane(forward_attrs)] struct S { #[feldane(with = 1, flatten)] attrs: A }",
                  {{"Unexpected type `int`. Expected a path.", "1"},
                   {"Unknown field: `flatten`. Available values: `with`", "flatten"}}},
        // Field errors and the body check are reported together.
        ErrorCase{"struct S { #[feldane(nope)] a: u8, attrs: A, #[feldane(skip = 3)] b: u8 }",
                  {{unknown_field("nope", field_keywords), "nope"},
                   {"Unexpected type `int`. Expected a boolean.", "3"},
                   {"field will not be populated because `forward_attrs` is not set on the struct", "attrs:"}}},
        // The core check of the body still runs.
        ErrorCase{"struct S { #[feldane(flatten)] a: A, #[feldane(flatten)] b: B }",
                  {{"`#[feldane(flatten)]` can only be applied to one field", "flatten"},
                   {"`#[feldane(flatten)]` can only be applied to one field", "flatten", 1}}}));

// Compare the first row with the `nope` row above: a field error alone still lets the body checks
// run, but an error in the container's attribute holds them back. Variants with fields are
// reported once, at their own name, and nothing inside them is read.
INSTANTIATE_TEST_SUITE_P(Stages, OuterFromErrors,
                         ::testing::Values(
                             // An attribute error comes with the errors of the
                             // fields, but the checks over the whole body (here:
                             // `attrs` without `forward_attrs`) are not run.
                             ErrorCase{"#[feldane(nope)] struct S { #[feldane(bad)] a: u8, attrs: A }",
                                       {{unknown_field("nope", from_derive_keywords), "nope"},
                                        {unknown_field("bad", field_keywords), "bad"}}},
                             // No variant is taken; each is reported at itself.
                             ErrorCase{"enum E { A, B(u8), C { x: u8 } }",
                                       {{"Unexpected meta-item format `enum variant`", "A"},
                                        {"Unexpected meta-item format `enum variant`", "B"},
                                        {"Unexpected meta-item format `enum variant`", "C"}}}));

TEST(OuterFrom, MagicFieldsAreHeldByTheirOwnNames) {
  Source src(
      "#[feldane(forward_attrs(doc))] struct S { a: u8, ident: syn::Ident, #[feldane(with = \"parse::all\")] attrs: "
      "Parsed, b: u8 }");
  OuterFrom o = testing::outer_of<OuterFrom>(src);
  ASSERT_TRUE(o.ident && o.attrs);
  EXPECT_EQ(o.ident->ident.text, "ident");
  // The search respects case, so `ident` finds the field's name and not the `Ident` in its type.
  EXPECT_EQ(o.ident->ident.span, src.at("ident"));
  // The type's span runs from `syn` to `Ident`.
  EXPECT_EQ(o.ident->ty.lo, src.at("syn::Ident"));
  // `hi` is where the last token starts, not where the type ends, so the needle begins at `Ident`.
  EXPECT_EQ(o.ident->ty.hi, src.at("Ident,"));
  EXPECT_EQ(o.attrs->ident.text, "attrs");
  // The colon is needed because `forward_attrs(doc)` contains `attrs` earlier in the source.
  EXPECT_EQ(o.attrs->ident.span, src.at("attrs:"));
  ASSERT_TRUE(o.attrs->with);
  // A path may also be written as a string; `"parse::all"` must come out as the same kind of path
  // that a bare `read::data` gives.
  EXPECT_EQ(path_to_string(*o.attrs->with), "parse::all");
  EXPECT_EQ(testing::option_fields(o.container), (std::vector<std::string>{"a", "b"}));
}

// Magic fields are recognised by name, so a field without one cannot be magic. Tuple fields are
// all held under the placeholder `__unnamed`, which means that names in this list need not be
// unique.
TEST(OuterFrom, TupleFieldsAreOptionFields) {
  OuterFrom o = outer_of("struct S(u8, #[feldane(default)] u16);");
  EXPECT_EQ(testing::option_fields(o.container), (std::vector<std::string>{"__unnamed", "__unnamed"}));
  EXPECT_FALSE(o.ident || o.attrs);
}

TEST(ForwardedField, FromField) {
  // The second field repeats `with`, which would be a duplicate if its attributes were read. Both
  // fields must give the error about the missing name and nothing more, so the name is checked
  // first.
  Source src("struct S(#[feldane(with = f)] u8, #[feldane(with = f)] #[feldane(with = g)] u8);");
  syntax::DeriveInput di = src.derive_input();
  // Without a name there is nothing to forward into; the attributes are
  // not looked at.
  for (const syntax::Field& field : di.data.fields.fields) {
    Result<ForwardedField> r = ForwardedField::from_field(field);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(testing::reported(std::move(r).error()),
              (std::vector<Reported>{{"forwarded field must be named field", field.node_span().lo}}));
  }
  syntax::DeriveInput named = Source("struct S { data: u8 }").derive_input();
  // `from_field` itself accepts a named field whatever its name and takes that name over; deciding
  // which fields are forwarded is left to the caller. Without an attribute `with` stays empty.
  Result<ForwardedField> r = ForwardedField::from_field(named.data.fields.fields.at(0));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value().ident.text, "data");
  EXPECT_FALSE(r.value().with);
}

}  // namespace
}  // namespace feldane::options
