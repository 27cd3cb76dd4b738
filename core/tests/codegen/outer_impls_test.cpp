// Whole impls of the attribute-reading derives, compared as token text: the
// order of the method's pieces, the magic fields' members, newtype
// delegation, the impl header and the spans that point at the user's tokens.
#include <gtest/gtest.h>

#include <string>

#include "codegen/from_attributes_impl.hpp"
#include "codegen/from_derive_impl.hpp"
#include "codegen/from_field.hpp"
#include "codegen/from_type_param.hpp"
#include "codegen/from_variant_impl.hpp"
#include "options/from_attributes.hpp"
#include "options/from_derive.hpp"
#include "options/from_field.hpp"
#include "options/from_type_param.hpp"
#include "options/from_variant.hpp"
#include "outer_support.hpp"

namespace feldane::testing {
namespace {

using DeriveInputDerived = OuterDerived<options::FdiOptions, codegen::FromDeriveInputImpl>;
using FieldDerived = OuterDerived<options::FromFieldOptions, codegen::FromFieldImpl>;
using VariantDerived = OuterDerived<options::FromVariantOptions, codegen::FromVariantImpl>;
using TypeParamDerived = OuterDerived<options::FromTypeParamOptions, codegen::FromTypeParamImpl>;
using AttrsDerived = OuterDerived<options::FromAttributesOptions, codegen::FromAttributesImpl>;

// Expected in front of the impl in these tests, so a change to the generated attributes is made
// here once. No space is needed where the pieces are joined, because the comparison is by tokens.
const char* const kHeader = "#[automatically_derived] #[allow(clippy::manual_unwrap_or_default)]";

// The presence check of a required field `n: u8`. It borrows `__errors` mutably and has to stand
// before `__errors.finish()?`, or a missing `n` would not be among the reported errors.
const char* const kPresence =
    "::feldane::export::fill_missing(&mut __field_n, &mut __errors, \"n\", <u8 as ::feldane::FromMeta>::from_none);";
// Reads the `Option` half of the `(bool, Option<u8>)` pair. The `expect` relies on `finish()?`
// having already returned when `n` had no value, so this text belongs after kPresence and the
// error check.
const char* const kInitializer =
    "n: __field_n.1.expect(\"Uninitialized fields without defaults were already checked\")";

// The struct declares n, vis, ty, ident, but the expected literal has ident, ty, vis and then n,
// so following declaration order would fail here. The whole text is compared, so an extra
// statement such as an attribute loop fails too.
TEST(FromFieldImpl, WholeImplWithEveryMagicFieldInItsOwnOrder) {
  // Without names or a filter nothing looks at the attributes.
  FieldDerived plain("struct Opts { n: u8, vis: syn::Visibility, ty: syn::Type, ident: Option<syn::Ident> }");
  // `n` alone gets a local and a presence check. The magic fields are cloned from `__field` inside
  // the literal, where `use ... Clone as _` brings the method into scope without adding a name.
  std::string expected =
      std::string(kHeader) +
      "impl ::feldane::FromField for Opts {"
      "fn from_field(__field: &::feldane::export::syn::Field) -> ::feldane::Result<Self> {"
      "let mut __errors = ::feldane::Error::accumulator();"
      "let mut __field_n: (::feldane::export::bool, ::feldane::export::Option<u8>) = (false, "
      "::feldane::export::None);" +
      kPresence +
      "__errors.finish()?;"
      "::feldane::export::Ok(Self {"
      "ident: { use ::feldane::export::Clone as _; (__field).ident.clone() }, ty: { use ::feldane::export::Clone as _; "
      "(__field).ty.clone() }, "
      "vis: { use ::feldane::export::Clone as _; (__field).vis.clone() }," +
      kInitializer + "}) } }";
  EXPECT_EQ(plain.text(), canonical(expected));
}

// The output is checked in three pieces: the start, the shape function's signature, and everything
// from the shape call to the end. The attribute loop and the shape function's body are left
// uncompared.
TEST(FromDeriveInputImpl, WholeImplPutsTheShapeCheckBeforeThePresenceChecks) {
  DeriveInputDerived d(
      "#[feldane(attributes(a), forward_attrs, supports(struct_named))]"
      "struct Opts { data: Data<(), ()>, n: u8, attrs: Vec<syn::Attribute>, vis: syn::Visibility,"
      " generics: syn::Generics, ident: syn::Ident }");
  const std::string out = d.text();
  // This piece leaves its braces open and stops inside the `__fwd_attrs` statement, so it goes
  // through fragment, whereas whole impls go through canonical.
  const std::string head = fragment(
      std::string(kHeader) +
      "impl ::feldane::FromDeriveInput for Opts {"
      "fn from_derive_input(__di: &::feldane::export::syn::DeriveInput) -> "
      "::feldane::Result<Self> { let mut __errors = ::feldane::Error::accumulator();"
      "let mut __field_n: (::feldane::export::bool, ::feldane::export::Option<u8>) = (false, ::feldane::export::None);"
      "let mut __fwd_attrs");
  EXPECT_EQ(out.find(head), 0u) << out;

  // After the loop and the populator: the shape function and its call, the
  // presence checks, the error check and the struct literal, which names
  // the type and holds the magic fields in a fixed order.
  const std::string tail =
      std::string(
          "__field_attrs = ::feldane::export::Some(__fwd_attrs); #[allow(unused_variables)] fn __validate_body(") +
      "__body: &::feldane::export::syn::Data) -> ::feldane::Result<()> {";
  // The shape result goes to `__errors.handle` without `?`, so a wrong shape and a missing `n` can
  // both be reported by the one `finish()?`. The conversions of `generics` and `data` do use `?`
  // and return at once; placed before that check they would drop the errors gathered so far.
  const std::string after = std::string("__errors.handle(__validate_body(&__di.data));") + kPresence +
                            "__errors.finish()?;"
                            "::feldane::export::Ok(Opts {"
                            "ident: { use ::feldane::export::Clone as _; (__di).ident.clone() },"
                            "generics: ::feldane::FromGenerics::from_generics(&(__di).generics)?,"
                            "vis: { use ::feldane::export::Clone as _; (__di).vis.clone() },"
                            "attrs: __field_attrs.expect(\"Errors were already checked\"),"
                            "data: ::feldane::ast::Data::try_from(&__di.data)?," +
                            kInitializer + "}) } }";
  EXPECT_TRUE(holds(out, tail)) << out;
  const std::string end = fragment(after);
  // Must hold before the next line, whose subtraction needs a real position. The last match ends
  // the text exactly when the distance from its start equals its own length, so nothing may follow
  // the impl's closing braces.
  ASSERT_NE(out.rfind(end), std::string::npos) << out;
  EXPECT_EQ(out.size() - out.rfind(end), end.size()) << out;
}

TEST(FromDeriveInputImpl, TheDataMembersFixedTokensPointAtTheField) {
  DeriveInputDerived d("struct Opts { data: Data<(), ()> }");
  DeriveInputDerived with("struct Opts { #[feldane(with = read_body)] data: u8 }");
  const syntax::SpanHandle field = d.source.at("data");
  const syntax::TokenStream out = d.expand();
  EXPECT_TRUE(holds(canonical(out), "data: ::feldane::ast::Data::try_from(&__di.data)?,"));
  // `feldane` also occurs earlier in the impl. `data` is the one field and its initializer comes
  // last, so the last occurrence of each name is the one inside that initializer.
  for (const char* name : {"feldane", "ast", "Data", "try_from"}) {
    EXPECT_EQ(spans_of(out, name).back(), field) << name;
  }
  // The parameter is reported at the field with the hygiene of its
  // declaration.
  EXPECT_EQ(spans_of(out, "__di").back(), syntax::mixed_site(field));
  // Every token after the name up to the closing comma is the field's.
  std::size_t i = 0;
  while (!(out.tokens[i].is_ident("data") && out.tokens[i].span == field)) ++i;
  // `i` starts at the field name in the literal, found by text and span together. The first comma
  // after it ends the initializer, since `::feldane::ast::Data::try_from(&__di.data)?` contains
  // none. Going through location_of leaves out the hygiene that `__di` carries on top of the same
  // place.
  for (++i; !out.tokens[i].is_punct(','); ++i) {
    EXPECT_EQ(syntax::location_of(out.tokens[i].span), field) << i;
  }
  EXPECT_EQ(out.tokens[i].span, field);

  // A `with` function gets `&__di.data` and its result takes the `?`, just as `Data::try_from`
  // does. Its path keeps its position in the attribute instead of the field's, so an error about
  // the function points at where it was named.
  const syntax::TokenStream wout = with.expand();
  EXPECT_TRUE(holds(canonical(wout), "data: read_body(&__di.data)?,"));
  EXPECT_EQ(spans_of(wout, "read_body").back(), with.source.at("read_body"));
}

TEST(FromDeriveInputImpl, FromIdentTakesThePlaceOfTheContainerDefault) {
  DeriveInputDerived d("#[feldane(attributes(a), from_ident)] struct Opts { ident: syn::Ident, n: u8 }");
  const std::string out = d.text();
  // `n` needs no presence check here, because without a value it falls back to `__default.n`.
  // `From::from` takes its argument by value while `__di` is borrowed, hence the clone of the
  // identifier. The default is built after `finish()?`, so not when errors were found.
  EXPECT_TRUE(
      holds(out,
            "__errors.finish()?; let __default: Self = "
            "::feldane::export::From::from(::feldane::export::Clone::clone(&__di.ident));"
            "::feldane::export::Ok(Opts { ident: { use ::feldane::export::Clone as _; (__di).ident.clone() }, n: "
            "__field_n.1.unwrap_or(__default.n) }) } }"))
      << out;
  EXPECT_EQ(out.find("Default::default"), std::string::npos) << out;
}

TEST(NewtypeDelegation, OnlyTheDelegatingMethodWhateverTheOptions) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // These rows have no accumulator, shape check or default: the parameter is passed on whole and
  // the inner type's error returns through `?`. In the `map` row `fix` is applied to the finished
  // `Ok(W(...))`, so an inner error returns before `fix` runs.
  const Case cases[] = {
      {DeriveInputDerived("#[feldane(attributes(a), supports(any), from_ident)] struct W(Inner);").text(),
       "impl ::feldane::FromDeriveInput for W {"
       "fn from_derive_input(__di: &::feldane::export::syn::DeriveInput) -> ::feldane::Result<Self> {"
       "::feldane::export::Ok(W(::feldane::FromDeriveInput::from_derive_input(__di)?)) } }"},
      {AttrsDerived("#[feldane(map = fix)] struct W(Inner);").text(),
       "impl ::feldane::FromAttributes for W {"
       "fn from_attributes(__di: &[::feldane::export::syn::Attribute]) -> ::feldane::Result<Self> {"
       "::feldane::export::Ok(W(::feldane::FromAttributes::from_attributes(__di)?)).map(fix) } }"},
      // The inner parameter is bounded by the delegated trait.
      {AttrsDerived("struct W<T>(T);").text(),
       "impl<T: ::feldane::FromAttributes> ::feldane::FromAttributes for W<T> {"
       "fn from_attributes(__di: &[::feldane::export::syn::Attribute]) -> ::feldane::Result<Self> {"
       "::feldane::export::Ok(W(::feldane::FromAttributes::from_attributes(__di)?)) } }"},
      {DeriveInputDerived("struct W<T: Clone>(T);").text(),
       "impl<T: Clone + ::feldane::FromDeriveInput> ::feldane::FromDeriveInput for W<T> {"
       "fn from_derive_input(__di: &::feldane::export::syn::DeriveInput) -> ::feldane::Result<Self> {"
       "::feldane::export::Ok(W(::feldane::FromDeriveInput::from_derive_input(__di)?)) } }"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, canonical(std::string(kHeader) + c.expected));

  // Two fields do not delegate.
  const std::string two = DeriveInputDerived("struct W(u8, u8);").text();
  EXPECT_EQ(two.find("from_derive_input(__di)?"), std::string::npos) << two;
  // The accumulator belongs to the ordinary body and is absent from the delegating rows, so
  // finding it shows that the usual path was taken.
  EXPECT_TRUE(holds(two, "let mut __errors")) << two;
}

TEST(OuterImpls, ReadableFieldsBoundTheirParametersAndMagicFieldsDoNot) {
  struct Case {
    std::string text;
    const char* header;
  };
  // `T` is bounded where a field read from the attributes uses it, also inside `Option<T>`, while
  // `U` and `F` occur in magic fields and stay free. In the `T = u8` row the default is dropped,
  // as Rust allows none on an impl, and the bound joins the existing `where T: Copy` predicate
  // instead of the parameter list.
  const Case cases[] = {
      {FieldDerived("#[feldane(attributes(a))] struct O<T, U> { ty: U, v: T }").text(),
       "impl<T: ::feldane::FromMeta, U> ::feldane::FromField for O<T, U>"},
      {VariantDerived("#[feldane(attributes(a))] struct O<'a, F> { fields: Fields<F>, v: &'a str }").text(),
       "impl<'a, F> ::feldane::FromVariant for O<'a, F>"},
      {TypeParamDerived("#[feldane(attributes(a))] struct O<T = u8> where T: Copy { v: T }").text(),
       "impl<T> ::feldane::FromTypeParam for O<T> where T: Copy + ::feldane::FromMeta"},
      {AttrsDerived("#[feldane(attributes(a))] struct O<T> { v: Option<T> }").text(),
       "impl<T: ::feldane::FromMeta> ::feldane::FromAttributes for O<T>"},
  };
  for (const Case& c : cases) EXPECT_TRUE(holds(c.text, std::string(kHeader) + c.header)) << c.text;
}

TEST(FromVariantImpl, WholeImplWithShapeCheckAndMagicFieldsInTheirOrder) {
  VariantDerived d(
      "#[feldane(supports(unit, newtype), forward_attrs)]"
      "struct Opts { fields: Fields<()>, attrs: Vec<syn::Attribute>, discriminant: Option<syn::Expr>, ident: "
      "syn::Ident }");
  // `supports(unit, newtype)` is expected as Newtype, then Unit, so the set does not follow the
  // order written. No attribute names are given, so the loop has just the catch-all arm and
  // forwards every attribute. syn stores a discriminant as the `=` token with the expression,
  // hence the closure that keeps the second half.
  std::string expected =
      std::string(kHeader) +
      "impl ::feldane::FromVariant for Opts {"
      "fn from_variant(__variant: &::feldane::export::syn::Variant) -> ::feldane::Result<Self> {"
      "let mut __errors = ::feldane::Error::accumulator();"
      "let mut __fwd_attrs: ::feldane::export::Vec<::feldane::export::syn::Attribute> = ::feldane::export::vec![];"
      "let mut __field_attrs: ::feldane::export::Option<_> = ::feldane::export::None;"
      "for __attr in &__variant.attrs { match ::feldane::util::path_to_string(__attr.path()).as_str() {"
      "_ => __fwd_attrs.push(::feldane::export::Clone::clone(__attr)) } }"
      "__field_attrs = ::feldane::export::Some(__fwd_attrs);"
      "__errors.handle(::feldane::util::ShapeSet::new(::feldane::export::vec![::feldane::util::Shape::Newtype, "
      "::feldane::util::Shape::Unit]).check(&__variant.fields));"
      "__errors.finish()?;"
      "::feldane::export::Ok(Self {"
      "ident: { use ::feldane::export::Clone as _; (__variant).ident.clone() },"
      "discriminant: (__variant).discriminant.as_ref().map(|(_, expr)| ::feldane::export::Clone::clone(expr)),"
      "attrs: __field_attrs.expect(\"Errors were already checked\"),"
      "fields: ::feldane::ast::Fields::try_from(&(__variant).fields)?,"
      "}) } }";
  EXPECT_EQ(d.text(), canonical(expected));
}

TEST(FromTypeParamImpl, WholeImplWithMagicFieldsInTheirOrderAndTheContainerDefault) {
  TypeParamDerived d(
      "#[feldane(attributes(a), default = make, and_then = check)]"
      "struct Opts { default: Option<syn::Type>, bounds: Vec<syn::TypeParamBound>, ident: syn::Ident, #[feldane(skip)] "
      "s: u8 }");
  const std::string out = d.text();
  // `make()` runs after the error check, and `and_then(check)` is applied to the finished `Ok`.
  // syn keeps the bounds in a punctuated list, so they are cloned, iterated and collected to fit
  // the user's `Vec`.
  const std::string tail =
      "__errors.finish()?; let __default: Self = make();"
      "::feldane::export::Ok(Self {"
      "ident: { use ::feldane::export::Clone as _; (__type_param).ident.clone() },"
      "bounds: "
      "::feldane::export::Iterator::collect::<::feldane::export::Vec<_>>(::feldane::export::IntoIterator::into_iter(::"
      "feldane::export::Clone::clone(&(__type_param).bounds))),"
      "default: { use ::feldane::export::Clone as _; (__type_param).default.clone() },"
      "s: __field_s.1.unwrap_or(__default.s)"
      "}).and_then(check) } }";
  EXPECT_TRUE(holds(out, tail)) << out;
  EXPECT_TRUE(holds(out, "for __attr in &__type_param.attrs {")) << out;
  // A skipped field still gets its local. With no attribute read into it, it stays `(false,
  // None)`, and `unwrap_or(__default.s)` then yields the container default.
  EXPECT_TRUE(holds(out,
                    "fn from_type_param(__type_param: &::feldane::export::syn::TypeParam) -> "
                    "::feldane::Result<Self> { let mut __errors = ::feldane::Error::accumulator();"
                    "let mut __field_s: (::feldane::export::bool, ::feldane::export::Option<u8>) = (false, "
                    "::feldane::export::None);"))
      << out;
}

TEST(FromAttributesImpl, WholeImplNamesTheTypeAndIgnoresFromIdent) {
  AttrsDerived d("#[feldane(attributes(a), from_ident)] struct Opts<T> { #[feldane(skip)] v: Option<T> }");
  const std::string out = d.text();
  // `T` occurs in a skipped field alone, so it gets no `FromMeta` bound, unlike the `Option<T>`
  // row of the bounds test above.
  EXPECT_TRUE(holds(out,
                    "impl<T> ::feldane::FromAttributes for Opts<T> {"
                    "fn from_attributes(__di: &[::feldane::export::syn::Attribute]) -> ::feldane::Result<Self> {"
                    "let mut __errors = ::feldane::Error::accumulator();"))
      << out;
  // `from_ident` leaves its `Default` behind: there is no identifier.
  EXPECT_TRUE(holds(out,
                    "__errors.finish()?; let __default: Self = ::feldane::export::Default::default();"
                    "::feldane::export::Ok(Opts { v: __field_v.1.unwrap_or(__default.v) }) } }"))
      << out;
  EXPECT_EQ(out.find("ident.clone"), std::string::npos) << out;
}

}  // namespace
}  // namespace feldane::testing
