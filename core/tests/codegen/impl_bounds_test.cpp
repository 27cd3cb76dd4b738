// The impl header: which type parameters get the inferred bound, and how
// the generics are rendered around the trait and the type.
#include <gtest/gtest.h>

#include "codegen/outer_from_impl.hpp"
#include "generate.hpp"

namespace feldane::testing {
namespace {

/// The header of the impl that `wrap` writes for the item, up to the body.
std::string header(const Derived& d, const char* trait = "::feldane::FromMeta") {
  syntax::TokenStream out;
  codegen::TraitImpl t = d.trait_impl();
  // The trait and the inferred bound are passed separately: `trait` varies with the caller, while
  // the bound stays `FromMeta`. The empty body makes the text end in ` { }`, which is cut off
  // below.
  codegen::wrap_impl(t, codegen::fixed_path(trait), codegen::fixed_path("::feldane::FromMeta"), {}, out);
  std::string text = canonical(out);
  const std::string prefix = canonical("#[automatically_derived] #[allow(clippy::manual_unwrap_or_default)]");
  // `rfind` with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
  const std::string suffix = " { }";
  EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix) << text;
  // The extra 1 is the space between the attributes and `impl`. With a prefix of 60 characters, a
  // text of 100 and the suffix of 4, the header starts at 61 and is 100 - 60 - 1 - 4 = 35 long.
  return text.substr(prefix.size() + 1, text.size() - prefix.size() - 1 - suffix.size());
}

// `T` and `U` are mentioned by fields that are read, so both get the bound, `T` after the one it
// has. `V` appears only in a skipped field and keeps just its where clause. The default `u8` is
// dropped, and the arguments after `Opts` are bare names, since bounds belong to the parameter
// list.
TEST(ImplHeader, TheDocumentedExample) {
  Derived d(R"(struct Opts<'a, T: Clone, V, const N: usize, U = u8> where V: Copy {
    a: &'a T, b: Vec<U>, #[feldane(skip)] c: V })");
  EXPECT_EQ(header(d, "::feldane::FromDeriveInput"),
            canonical("impl<'a, T: Clone + ::feldane::FromMeta, V, const N: usize, U: ::feldane::FromMeta> "
                      "::feldane::FromDeriveInput for Opts<'a, T, V, N, U> where V: Copy"));
}

// Each row gives an item and the header expected for it. Expected headers go through `canonical`
// too, so rows may be spaced freely, but the order of parameters, bounds and predicates counts.
TEST(ImplHeader, Table) {
  struct Case {
    const char* item;
    const char* header;
  };
  const Case cases[] = {
      {"struct Opts { a: u8 }", "impl ::feldane::FromMeta for Opts"},
      {"struct Opts<'a, 'b: 'a> { a: &'a str, b: &'b str }", "impl<'a, 'b: 'a> ::feldane::FromMeta for Opts<'a, 'b>"},
      // An inline bound that is already there is added once more.
      {"struct Opts<T: ::feldane::FromMeta> { a: T }",
       "impl<T: ::feldane::FromMeta + ::feldane::FromMeta> ::feldane::FromMeta for Opts<T>"},
      // A default stays on the type definition.
      {"struct Opts<T = String> { a: T }", "impl<T: ::feldane::FromMeta> ::feldane::FromMeta for Opts<T>"},
      // A used parameter that the where clause bounds gets the bound there, in
      // its first predicate, and not inline as well; other predicates stay.
      {"struct Opts<T: Clone, U> where T: ::feldane::FromMeta, U: Copy, T: Default { a: T }",
       "impl<T: Clone, U> ::feldane::FromMeta for Opts<T, U> where T: ::feldane::FromMeta + ::feldane::FromMeta, "
       "U: Copy, T: Default"},
      // A predicate without bounds is left alone, as is one of another type.
      {"struct Opts<T> where T:, for<'a> &'a T: Copy { a: T }",
       "impl<T: ::feldane::FromMeta> ::feldane::FromMeta for Opts<T> where T:, for<'a> &'a T: Copy"},
      {"struct Opts<F> where for<'x> F: Fn(&'x str) { a: F }",
       "impl<F> ::feldane::FromMeta for Opts<F> where for<'x> F: Fn(&'x str) + ::feldane::FromMeta"},
      {"struct Opts<F> where F: Fn(&str) +, { a: F }",
       "impl<F> ::feldane::FromMeta for Opts<F> where F: Fn(&str) + ::feldane::FromMeta"},
      // Mentioned only by a skipped field, a `with` reader or a default.
      {"struct Opts<T, U, V> { #[feldane(skip)] a: Option<T>, #[feldane(with = read::<U>, default = make::<V>)] b: u8 "
       "}",
       "impl<T, U, V> ::feldane::FromMeta for Opts<T, U, V>"},
      // Only inside a skipped variant.
      {"enum Opts<T, U> { A(T), #[feldane(skip)] B(U) }",
       "impl<T: ::feldane::FromMeta, U> ::feldane::FromMeta for Opts<T, U>"},
      {"enum Opts<T, U> { A { x: Vec<U> }, B }", "impl<T, U: ::feldane::FromMeta> ::feldane::FromMeta for Opts<T, U>"},
      // Through a trait's associated type only the trait path counts.
      {"struct Opts<T: Iterator> { a: <T as Iterator>::Item, b: T::Item }",
       "impl<T: Iterator + ::feldane::FromMeta> ::feldane::FromMeta for Opts<T>"},
      {"struct Opts<T: Iterator> { a: <T as Iterator>::Item }", "impl<T: Iterator> ::feldane::FromMeta for Opts<T>"},
      {"struct Opts<const N: usize> { a: [u8; N] }", "impl<const N: usize> ::feldane::FromMeta for Opts<N>"},
      {"struct Wrapper<T>(Vec<T>);", "impl<T: ::feldane::FromMeta> ::feldane::FromMeta for Wrapper<T>"},
      {"struct Marker<T>;", "impl<T> ::feldane::FromMeta for Marker<T>"},
      // Attributes on parameters stay on the type definition.
      {"struct Opts<#[cfg(all())] T> { a: T }", "impl<T: ::feldane::FromMeta> ::feldane::FromMeta for Opts<T>"},
  };
  // The item text is printed on failure to tell which row broke. The expectation does not abort,
  // so the remaining rows still run.
  for (const Case& c : cases) {
    Derived d(c.item);
    EXPECT_EQ(header(d), canonical(c.header)) << c.item;
  }
}

// With an explicit `bound` nothing is inferred, even though `T` and `U` are both used by fields.
// Its predicates are added after those of the item's own where clause.
TEST(ImplHeader, ContainerBoundReplacesTheInferredBounds) {
  Derived d(R"(#[feldane(bound = "T: Clone + ::feldane::FromMeta, U: Default")] struct Opts<T, U> where U: Copy {
    a: T, b: U })");
  EXPECT_EQ(header(d), canonical("impl<T, U> ::feldane::FromMeta for Opts<T, U> where U: Copy, T: Clone + "
                                 "::feldane::FromMeta, U: Default"));
  // Without a where clause on the item, one is created for the bound.
  Derived no_where(R"(#[feldane(bound = "T: Clone")] struct Opts<T> { a: T })");
  EXPECT_EQ(header(no_where), canonical("impl<T> ::feldane::FromMeta for Opts<T> where T: Clone"));
  // A repeated `bound` replaces the earlier one and is not merged with it: `T: Copy` is gone.
  Derived later_wins(R"(#[feldane(bound = "T: Copy", bound = "T: Clone")] struct Opts<T> { a: T })");
  EXPECT_EQ(header(later_wins), canonical("impl<T> ::feldane::FromMeta for Opts<T> where T: Clone"));
}

// Calls the computation directly with a hand-made set of used names, so the result does not depend
// on how fields are searched. `U` has no where predicate and gets the bound inline; `T` is not in
// the set, so its predicate stays untouched.
TEST(ComputeImplBounds, OnlyUsedTypeParametersGetTheBound) {
  Source src("struct S<'a, T, U: Copy, const N: usize> where T: Clone { x: u8 }");
  syntax::DeriveInput input = src.derive_input();
  // `N` and `a` are in the set to show that a const parameter or a lifetime gets no bound even
  // when its name is listed. The span 0 does not matter, since identifiers are matched by name.
  util::IdentifierSet used{syntax::Ident{"U", 0}, syntax::Ident{"N", 0}, syntax::Ident{"a", 0}};
  syntax::Generics g = codegen::compute_impl_bounds(codegen::fixed_path("::x::Y"), input.generics, used);
  syntax::TokenStream impl_generics, where_clause;
  g.impl_generics_to_tokens(impl_generics);
  g.where_clause_to_tokens(where_clause);
  EXPECT_EQ(canonical(impl_generics), canonical("<'a, T, U: Copy + ::x::Y, const N: usize>"));
  EXPECT_EQ(canonical(where_clause), canonical("where T: Clone"));

  // Names in the set that are not declared add no parameters.
  syntax::Generics none;
  syntax::Generics same = codegen::compute_impl_bounds(codegen::fixed_path("::x::Y"), none, used);
  EXPECT_FALSE(same.has_params());
}

// The body is lexed with the arbitrary span 5. Finding `f` with that span afterwards shows that
// its tokens are passed on as they are, and `Opts` likewise keeps its place in the source.
TEST(ImplWrapper, BodyIsKeptUnchangedInsideTheBraces) {
  Derived d("struct Opts { a: u8 }");
  syntax::TokenStream body = std::move(syntax::lex_at("fn f() {}", 5)).value();
  syntax::TokenStream out;
  codegen::FromMetaImpl g = d.generator();
  g.wrap(body, out);
  EXPECT_EQ(canonical(out), canonical("#[automatically_derived] #[allow(clippy::manual_unwrap_or_default)] impl "
                                      "::feldane::FromMeta for Opts { fn f() {} }"));
  EXPECT_EQ(spans_of(out, "f"), std::vector<syntax::SpanHandle>{5});
  EXPECT_EQ(spans_of(out, "Opts"), std::vector<syntax::SpanHandle>{d.source.at("Opts")});
  EXPECT_EQ(canonical(g.trait_bound().tokens), canonical("::feldane::FromMeta"));
}

// Declared is not the same as used: `U` is in the set although no field mentions it.
TEST(DeclaredTypeParams, LeaveOutLifetimesAndConsts) {
  Derived d("struct S<'a, T, const N: usize, U> { a: &'a T }");
  EXPECT_EQ(d.trait_impl().declared_type_params(), (util::IdentifierSet{syntax::Ident{"T", 0}, syntax::Ident{"U", 0}}));
}

TEST(ContainerDefault, InheritCannotStandAtContainerLevel) {
  Source src("struct S { a: u8 }");
  syntax::DeriveInput input = src.derive_input();
  Result<options::Core> core = options::Core::start(input);
  ASSERT_TRUE(core.ok());
  // The value is put into the core by hand, past the reading of options. The conversion raises a
  // stop for it and does not return an error result.
  core->default_ = options::DefaultExpression::Inherit();
  EXPECT_EQ(stop_message([&] { codegen::as_codegen_default(*core); }),
            "DefaultExpression::Inherit is not valid at container level");
}

}  // namespace
}  // namespace feldane::testing
