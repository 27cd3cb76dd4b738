/*
 * Checks which items in a source text are found to carry feldane derives, under what name, with
 * which derives and with which tokens. `expect_found` compares the expected sites with those from
 * `found`, which lexes the text, runs `find_derive_sites` and flattens the sites into strings.
 * Order counts: sites are expected in source order, and derives in the order written.
 */
#include "feldane_expand/derive_sites.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feldane_expand/source.hpp"
#include "syntax/printer.hpp"

namespace feldane::tools {
namespace {

struct Expected {
  std::string name;
  std::vector<std::string> derives;
  std::string item;  // canonical tokens
};

std::vector<Expected> found(std::string_view text) {
  auto source = lex_source(text);
  // Recorded here because the empty result returned below would otherwise satisfy the tests that
  // expect no sites.
  EXPECT_TRUE(source) << text;
  std::vector<Expected> out;
  if (!source) return out;
  for (const DeriveSite& site : find_derive_sites(source->tokens)) {
    Expected e{site.name, {}, syntax::canonical_tokens(site.item)};
    for (const DeriveRequest& r : site.derives) e.derives.emplace_back(derive::derive_name(r.kind));
    out.push_back(e);
  }
  return out;
}

void expect_found(std::string_view text, const std::vector<Expected>& expected) {
  std::vector<Expected> actual = found(text);
  // The sizes must agree before the loop indexes both vectors. A mismatch leaves this helper only,
  // so the calling test goes on to its next text.
  ASSERT_EQ(actual.size(), expected.size()) << text;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].name, expected[i].name) << text;
    EXPECT_EQ(actual[i].derives, expected[i].derives) << text;
    EXPECT_EQ(actual[i].item, expected[i].item) << text;
  }
}

// A bare name, `feldane::`, `::feldane::` and `feldane_macro::` all count, with or without a
// trailing comma. Several derive attributes on one item merge into one site, and foreign derives
// such as Debug are left out of its list.
TEST(DeriveSites, FindsFeldaneDerivesByEveryPathForm) {
  expect_found("#[derive(FromMeta)] struct A;", {{"A", {"FromMeta"}, "struct A ;"}});
  expect_found("#[derive(Debug, feldane::FromField, ::feldane::FromVariant, Clone)] enum B { X }",
               {{"B", {"FromField", "FromVariant"}, "enum B { X }"}});
  expect_found("#[derive(feldane_macro::FromTypeParam,)] struct C;", {{"C", {"FromTypeParam"}, "struct C ;"}});
  expect_found("#[derive(FromMeta)] #[derive(FromAttributes)] struct D;",
               {{"D", {"FromMeta", "FromAttributes"}, "struct D ;"}});
}

// Names are case-sensitive, a path with an extra segment is foreign, and a derive inside
// `cfg_attr` is not looked into.
TEST(DeriveSites, IgnoresOtherDerives) {
  for (std::string_view text : {
           "#[derive(Debug)] struct A;",
           "#[derive(other::FromMeta)] struct A;",
           "#[derive(feldane::sub::FromMeta)] struct A;",
           "#[derive(frommeta)] struct A;",
           "#[cfg_attr(x, derive(FromMeta))] struct A;",
           "#[derive = FromMeta] struct A;",
           "struct FromMeta;",
       }) {
    EXPECT_TRUE(found(text).empty()) << text;
  }
}

TEST(DeriveSites, ToleratesFilesThatEndMidItem) {
  for (std::string_view text :
       {"pub", "#", "#[derive(FromMeta)]", "#[derive(FromMeta)] pub", "#[derive(FromMeta)] pub(crate)", "mod", "mod m",
        "#[derive(FromMeta)] struct", "#![x]", "#[derive(::)] struct A;", "#[derive(FromMeta::)] struct A;"}) {
    EXPECT_TRUE(found(text).empty()) << text;
  }
  // Once the item's name has been read, a missing body or `;` no longer drops the site; its item
  // is just the tokens that are there.
  expect_found("#[derive(FromMeta)] struct A", {{"A", {"FromMeta"}, "struct A"}});
}

// The doc comment comes back as a `doc` attribute that keeps its leading space, because the lexer
// has already turned it into tokens. The visibility stays part of the item.
TEST(DeriveSites, KeepsOtherAttributesAndDropsTheDeriveOnes) {
  expect_found(
      "/// Docs.\n#[derive(FromMeta)]\n#[feldane(rename_all = \"snake_case\")]\npub(crate) struct Opts { a: u8 }",
      {{"Opts",
        {"FromMeta"},
        "# [ doc = \" Docs.\" ] # [ feldane ( rename_all = \"snake_case\" ) ] pub ( crate ) struct Opts { a : u8 }"}});
}

// The body is not simply the first brace group: in N, `{ 3 }` is a default inside the generics and
// the fields come after it. In T, the `>` of `->` must not close the parameter list, and the item
// runs on past its tuple fields and `where` clause to the `;`. Canonical form prints `->` as `-
// >`, one punctuation character per token.
TEST(DeriveSites, FindsTheEndOfEveryItemShape) {
  expect_found(
      "#[derive(FromMeta)] struct T<F: Fn(u8) -> Vec<u8>>(F) where F: Copy;\n"
      "#[derive(FromMeta)] struct N<const K: usize = { 3 }> { a: [u8; K] }\n"
      "#[derive(FromMeta)] union U { a: u8 }\n"
      "#[derive(FromMeta)] enum E<T> where T: Iterator<Item = Vec<T>> { A(T), B { x: u8 } }",
      {
          {"T", {"FromMeta"}, "struct T < F : Fn ( u8 ) - > Vec < u8 > > ( F ) where F : Copy ;"},
          {"N", {"FromMeta"}, "struct N < const K : usize = { 3 } > { a : [ u8 ; K ] }"},
          {"U", {"FromMeta"}, "union U { a : u8 }"},
          {"E", {"FromMeta"}, "enum E < T > where T : Iterator < Item = Vec < T > > { A ( T ) , B { x : u8 } }"},
      });
}

// The lone `<` in `1 < 2` must not be taken for an open generic list that swallows what follows.
// Function bodies are skipped, so Hidden is not found, while inline modules are entered and `mod
// decl;` is stepped over.
TEST(DeriveSites, WalksPastOtherItemsAndIntoModules) {
  expect_found(
      "#![allow(dead_code)]\n"
      "use a::{b, c};\n"
      "const K: bool = 1 < 2;\n"
      "impl<T> X for Y<T> { fn f() {} }\n"
      "fn main() { #[derive(FromMeta)] struct Hidden; }\n"
      "mod outer { #![allow(x)] pub mod inner { #[derive(FromField)] struct Deep(u8); } mod decl; }\n"
      "#[derive(FromVariant)] struct Last;",
      {{"Deep", {"FromField"}, "struct Deep ( u8 ) ;"}, {"Last", {"FromVariant"}, "struct Last ;"}});
}

// Modules nested far deeper than any real file must not exhaust the stack.
TEST(DeriveSites, WalksModulesOfAnyDepth) {
  constexpr int kDepth = 100000;
  std::string text;
  for (int i = 0; i < kDepth; ++i) text += "mod m { ";
  text += "#[derive(FromMeta)] struct Inner;";
  for (int i = 0; i < kDepth; ++i) text += " }";
  // After sits outside all the modules, so it is found only if the walk comes back out of every
  // level.
  text += " #[derive(FromField)] struct After;";
  expect_found(text, {{"Inner", {"FromMeta"}, "struct Inner ;"}, {"After", {"FromField"}, "struct After ;"}});
}

}  // namespace
}  // namespace feldane::tools
