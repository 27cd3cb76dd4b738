// Aliases in generated readers: every name of a field or variant is a
// pattern of its arm and a did-you-mean candidate.
#include <gtest/gtest.h>

#include <string>

#include "generate.hpp"

namespace feldane::testing {
namespace {

// `out` must already be in canonical form, as only `piece` is converted here. A piece may break
// off in the middle of a call or block, because `fragment` accepts unbalanced delimiters.
bool holds(const std::string& out, std::string_view piece) { return out.find(fragment(piece)) != std::string::npos; }

// The arm's pattern lists the field's name first and then its aliases in the order written, and
// the list of alternatives follows the same order, field after field.
TEST(Aliases, FieldsAreMatchedUnderEveryNameAndOfferThemAll) {
  Derived d(R"(struct Opts {
    #[feldane(alias = "colour", alias = "hue")] color: u8,
    #[feldane(multiple, rename = "value", alias = "val")] values: Vec<u8>,
    #[feldane(skip, alias = "gone")] hidden: u8 })");
  std::string out = canonical(d.expand());
  EXPECT_TRUE(holds(out, R"("color" | "colour" | "hue" => ::feldane::export::read_once(&mut __field_color,)")) << out;
  EXPECT_TRUE(holds(out, R"("value" | "val" => { if let ::feldane::export::Some(__val) =)")) << out;
  // Messages name the field by its name.
  EXPECT_TRUE(holds(out, R"(read_once(&mut __field_color, &mut __errors, __inner, "color",)"));
  // The position passed for a `multiple` field is the number of values collected so far, so the
  // first item is read with 0.
  EXPECT_TRUE(holds(out, R"(read_nth(&mut __errors, __inner, "value", __field_values.len(),)"));
  // A skipped field is neither matched nor offered, aliases included.
  EXPECT_FALSE(holds(out, R"("gone")"));
  EXPECT_TRUE(holds(out, R"(unknown_field_with_alts(&__name, &["color", "colour", "hue", "value", "val"]))")) << out;
}

// The flattened type does not know the keys of the struct around it, so the aliases of `a` have to
// be passed along with its name.
TEST(Aliases, FlattenedSiblingsOfferTheirAliases) {
  Derived d(R"(struct Opts { #[feldane(alias = "b")] a: u8, #[feldane(flatten)] rest: Rest })");
  EXPECT_TRUE(holds(canonical(d.expand()), R"(add_sibling_alts_for_unknown_field(&["a", "b"]))"));
}

// The keys are needed twice, once against the path of the nested item and once against a string
// literal. The pieces therefore differ in what follows `=>`: a check of the item's form in the
// first reader, the finished value or an error in the second.
TEST(Aliases, VariantsAreSelectedUnderEveryNameInBothReaders) {
  Derived d(R"(enum Mode {
    #[feldane(alias = "quick")] Fast,
    #[feldane(alias = "careful", alias = "safe")] Slow { level: u8 },
    #[feldane(alias = "n")] Named(String),
    #[feldane(skip, alias = "old")] Hidden })");
  std::string out = canonical(d.expand());
  EXPECT_TRUE(holds(out, R"("fast" | "quick" => { if let ::feldane::export::syn::Meta::Path(_))")) << out;
  EXPECT_TRUE(holds(out, R"("slow" | "careful" | "safe" => { if let ::feldane::export::syn::Meta::List)")) << out;
  EXPECT_TRUE(holds(out, R"("named" | "n" => { ::feldane::export::Ok(Mode::Named()")) << out;
  EXPECT_TRUE(holds(out, R"("fast" | "quick" => ::feldane::export::Ok(Mode::Fast),)")) << out;
  // A skipped variant is read under none of its names, so none is offered.
  EXPECT_TRUE(holds(out, R"(unknown_field_with_alts(&__name, &["fast", "quick", "slow", "careful", "safe", "named",
      "n"]))"))
      << out;
  EXPECT_FALSE(holds(out, R"("hidden" | "old" =>)"));
  // The quoted word is looked for without an arm around it, so it would be found in a list of
  // alternatives as well.
  EXPECT_FALSE(holds(out, R"("old")")) << out;
}

// The enum has a variant, but none that can be selected, so the outcome is that of an empty enum:
// `unknown_field` without suggestions.
TEST(Aliases, AnEnumOfSkippedVariantsOffersNoName) {
  Derived d(R"(enum Mode { #[feldane(skip, alias = "old")] Hidden })");
  std::string out = canonical(d.expand());
  EXPECT_TRUE(
      holds(out, R"(_ => ::feldane::export::Err(::feldane::Error::unknown_field(&__name).with_span(__nested)))"))
      << out;
  EXPECT_FALSE(holds(out, R"("hidden")")) << out;
}

// `r#type` and the rename `"r#as"` both become patterns without `r#`, and the key read is stripped
// by `unraw_name` before the match. A user may thus write `type` or `r#type`. The error is given
// `__name`, the unstripped text.
TEST(RawKeys, KeysAreComparedWithoutTheirPrefixAndReportedAsWritten) {
  Derived d(R"(struct Opts { r#type: u8, #[feldane(rename = "r#as")] other: u8 })");
  std::string out = canonical(d.expand());
  EXPECT_TRUE(holds(out, R"(let __name = ::feldane::util::path_to_string(__inner.path());
      match &*::feldane::util::unraw_name(&__name) { "type" => ::feldane::export::read_once(&mut __field_type,)"))
      << out;
  EXPECT_TRUE(holds(out, R"("as" => ::feldane::export::read_once(&mut __field_other,)"));
  EXPECT_TRUE(
      holds(out, R"(_ => { __errors.push(::feldane::Error::unknown_field_with_alts(&__name, &["type", "as"]))"));

  // For a variant the prefix is dropped as well as the case changed: `r#Fn` is matched as `"fn"`.
  Derived e("enum Kind { r#Fn, Plain }");
  std::string enum_out = canonical(e.expand());
  EXPECT_TRUE(holds(enum_out, R"(let __name = ::feldane::util::path_to_string(__nested.path());
      match &*::feldane::util::unraw_name(&__name) { "fn" => {)"))
      << enum_out;
}

}  // namespace
}  // namespace feldane::testing
