// The attribute loop and the forwarded-attribute pieces of the
// attribute-reading generators, as token text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "codegen/from_attributes_impl.hpp"
#include "codegen/from_field.hpp"
#include "options/from_attributes.hpp"
#include "options/from_field.hpp"
#include "outer_support.hpp"

namespace feldane::testing {
namespace {

using FieldDerived = OuterDerived<options::FromFieldOptions, codegen::FromFieldImpl>;
using AttrsDerived = OuterDerived<options::FromAttributesOptions, codegen::FromAttributesImpl>;

// Gives the extraction piece alone, without the function around it; that is why `__errors` is used
// in the expected texts but not declared there.
std::string extractor(const FieldDerived& d) { return canonical(d.generator().extractor()); }

// The opening half of the arm that reads a listed attribute. It leaves the `Ok(ref __items)` arm
// open for the item loop to follow. An attribute with an empty list is passed over with
// `continue`, which goes on to the next attribute.
const char* const kRead =
    "match ::feldane::util::parse_attribute_to_meta_list(__attr) {"
    "::feldane::export::Ok(__data) => { match ::feldane::export::NestedMeta::parse_meta_list(__data.tokens) {"
    "::feldane::export::Ok(ref __items) => { if __items.is_empty() { continue; }";
// The closing half: its first brace ends the `Ok(ref __items)` arm left open by `kRead`. The error
// of the inner parse goes through `Into` before it is pushed, while that of the outer one is
// pushed as it is. Neither leaves the loop, so later attributes are still read.
const char* const kReadEnd =
    "}"
    "::feldane::export::Err(__err) => { __errors.push(::feldane::export::Into::into(__err)); } } }"
    "::feldane::export::Err(__err) => { __errors.push(__err); } } }";

// With no attribute to read or forward a loop would do nothing, so none is written.
TEST(AttributeLoop, WithoutNamesOrForwardingOnlyTheLocalsAreDeclared) {
  FieldDerived d("struct Opts { a: u8 }");
  EXPECT_EQ(extractor(d), canonical("let mut __field_a: (::feldane::export::bool, ::feldane::export::Option<u8>) = "
                                    "(false, ::feldane::export::None);"));

  // A receiving field with an empty filter: declared and filled, no loop.
  FieldDerived empty("#[feldane(forward_attrs())] struct Opts { attrs: Vec<syn::Attribute> }");
  // The local is still set to `Some`, here of an empty list, so that the field has a value when
  // the struct is built.
  EXPECT_EQ(
      extractor(empty),
      canonical(
          "let mut __fwd_attrs: ::feldane::export::Vec<::feldane::export::syn::Attribute> = ::feldane::export::vec![];"
          "let mut __field_attrs: ::feldane::export::Option<_> = ::feldane::export::None;"
          "__field_attrs = ::feldane::export::Some(__fwd_attrs);"));
}

// Names are compared as path text, so `tool::opt` is one string pattern. Other attributes fall to
// `_ => {}` without an error, as they may belong to someone else. The struct has no fields, yet
// the items are still looped over so that unknown names are reported.
TEST(AttributeLoop, ListedNamesAreReadAndTheRestSkipped) {
  FieldDerived d("#[feldane(attributes(my_attr, tool::opt))] struct Opts { }");
  std::string loop = std::string(
                         "for __attr in &__field.attrs { match "
                         "::feldane::util::path_to_string(__attr.path()).as_str() {"
                         "\"my_attr\" | \"tool::opt\" => {") +
                     kRead +
                     "for __item in __items { match *__item { ::feldane::export::NestedMeta::Meta(ref __inner) => {"
                     "let __name = ::feldane::util::path_to_string(__inner.path());"
                     "match &*::feldane::util::unraw_name(&__name) {"
                     "_ => { __errors.push(::feldane::Error::unknown_field(&__name).with_span(__inner)); } } }"
                     "::feldane::export::NestedMeta::Lit(ref __inner) => { "
                     "__errors.push(::feldane::Error::unsupported_format(\"literal\").with_span(__inner)); } } }" +
                     kReadEnd + "_ => {} } }";
  EXPECT_EQ(extractor(d), canonical(loop));
}

TEST(AttributeLoop, ForwardingArmsFollowTheReadArm) {
  struct Case {
    const char* container;
    const char* arms;
  };
  // The three filters lead to three endings of the match: a bare `forward_attrs` catches the rest,
  // a list of names adds its own arm before an empty `_`, and an empty list leaves just the empty
  // `_`.
  const Case cases[] = {
      {"forward_attrs", "_ => __fwd_attrs.push(::feldane::export::Clone::clone(__attr)) } }"},
      {"forward_attrs(doc, a::b)",
       "\"doc\" | \"a::b\" => __fwd_attrs.push(::feldane::export::Clone::clone(__attr)), _ => {} } }"},
      // Nothing can be forwarded: the arms are those of a reader without a
      // receiving field.
      {"forward_attrs()", "_ => {} } }"},
  };
  for (const Case& c : cases) {
    FieldDerived d(std::string("#[feldane(attributes(doc), ") + c.container +
                   ")] struct Opts { attrs: Vec<syn::Attribute> }");
    // `doc` is listed for reading in every row and also for forwarding in the second. Since the
    // first matching arm wins, it is read and not forwarded.
    std::string out = extractor(d);
    // The read arm comes first, so a name in both lists is read.
    EXPECT_TRUE(holds(out, std::string("\"doc\" => {") + kRead)) << c.container << "\n" << out;
    EXPECT_TRUE(holds(out, std::string(kReadEnd) + c.arms)) << c.container << "\n" << out;
    // The two braces close the match and the loop, so the field's local is filled once, after the
    // last attribute.
    EXPECT_TRUE(holds(out, "} } __field_attrs = ::feldane::export::Some(__fwd_attrs);")) << c.container << "\n" << out;
  }

  // Without a receiving field the filter forwards nothing.
  FieldDerived no_field("#[feldane(forward_attrs)] struct Opts { }");
  // There is no field to put the attributes in, no name to read and no local to declare, so the
  // output is empty.
  EXPECT_EQ(extractor(no_field), "");
}

// The match is kept although `_` is its one arm. Attributes are cloned, since the loop borrows
// them from `__field.attrs`.
TEST(AttributeLoop, ForwardingWithoutNamesLoopsWithoutAReadArm) {
  FieldDerived d("#[feldane(forward_attrs)] struct Opts { attrs: Vec<syn::Attribute> }");
  EXPECT_EQ(
      extractor(d),
      canonical(
          "let mut __fwd_attrs: ::feldane::export::Vec<::feldane::export::syn::Attribute> = ::feldane::export::vec![];"
          "let mut __field_attrs: ::feldane::export::Option<_> = ::feldane::export::None;"
          "for __attr in &__field.attrs { match ::feldane::util::path_to_string(__attr.path()).as_str() {"
          "_ => __fwd_attrs.push(::feldane::export::Clone::clone(__attr)) } }"
          "__field_attrs = ::feldane::export::Some(__fwd_attrs);"));
}

// Here `__di` is itself what the loop runs over, so there is neither a `&` nor an `.attrs`, unlike
// in the field reader.
TEST(AttributeLoop, FromAttributesLoopsOverTheSliceItself) {
  AttrsDerived d("#[feldane(attributes(a))] struct Opts { }");
  EXPECT_TRUE(holds(d.text(), "for __attr in __di { match")) << d.text();
}

// The function receives the collected list as a whole and may fail. `handle` records the error and
// gives an `Option`, so the `expect` in the initializer relies on the error check having run
// first.
TEST(ForwardedAttributes, AWithFunctionIsCalledThroughTheAccumulatorAtItsOwnTokens) {
  FieldDerived d("#[feldane(forward_attrs)] struct Opts { #[feldane(with = parse::docs)] attrs: Vec<String> }");
  syntax::TokenStream out = d.expand();
  std::string text = canonical(out);
  EXPECT_TRUE(holds(text, "__field_attrs = __errors.handle(parse::docs(__fwd_attrs));")) << text;
  EXPECT_TRUE(holds(text, "attrs: __field_attrs.expect(\"Errors were already checked\"),")) << text;

  const syntax::SpanHandle with = d.source.at("parse::docs");
  // The last `handle` is taken because the output may hold others before it.
  const auto handle = spans_of(out, "handle");
  ASSERT_FALSE(handle.empty());
  EXPECT_EQ(handle.back(), with);
  // The generated locals of the call are reported at the function but keep
  // the hygiene of their declarations, even when the function comes from a
  // macro's fragment.
  for (const char* name : {"__fwd_attrs", "__errors"}) {
    const auto spans = spans_of(out, name);
    // Two is the least that can show both places, the declaration and the use in the call.
    ASSERT_GE(spans.size(), 2u) << name;
    // Two spans are allowed, the call site's and the function's, each in its mixed-site form. The
    // search after the loop makes sure the second really occurs, as the call site's alone would
    // pass here.
    for (syntax::SpanHandle s : spans) {
      EXPECT_TRUE(s == syntax::mixed_site(syntax::kCallSite) || s == syntax::mixed_site(with)) << name << " " << s;
    }
    EXPECT_NE(std::find(spans.begin(), spans.end(), syntax::mixed_site(with)), spans.end()) << name;
  }
  // The field's local keeps the field's own span.
  EXPECT_EQ(spans_of(out, "__field_attrs").front(), d.source.at("attrs: Vec"));
}

}  // namespace
}  // namespace feldane::testing
