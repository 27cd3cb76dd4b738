// The FromMeta derive's own keywords and body checks, and its word handler.
#include <gtest/gtest.h>

#include <string>

#include "options/from_meta.hpp"
#include "options/options_support.hpp"
#include "syntax/printer.hpp"

namespace feldane::options {
namespace {

using testing::ErrorCase;
using testing::options_of;
using testing::Source;

// Checks which values `from_word` and `from_none` accept, which errors they raise on the wrong
// kind of body, and which handler `from_word()` hands back. Error rows go through FromMetaErrors,
// which gives a declaration and its expected messages to expect_errors; the other tests mostly
// read a declaration and inspect the resulting record. text_of turns a callable back into token
// text, so that paths and closures can be compared as strings. The body check is a step apart from
// reading the variants, and two tests look at what is left when it does not run.
std::string text_of(const meta::Callable& c) {
  syntax::TokenStream s;
  c.to_tokens(s);
  return syntax::canonical_tokens(s);
}

class FromMetaErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FromMetaErrors, MessagesAndSpans) { testing::expect_errors(GetParam()); }

// The number after a mark picks a later occurrence of that text, counted from zero: `from_word`, 1
// is the second `from_word` in the source. The second row splits the keyword over two attributes
// and still gets a duplicate, because both attributes fill the same record. In the third row both
// mistakes are reported together, the string at the string itself and the bare word at the
// keyword, since it has no value to point at.
INSTANTIATE_TEST_SUITE_P(Keywords, FromMetaErrors,
                         ::testing::Values(
                             // A duplicate points at the keyword alone.
                             ErrorCase{"#[feldane(from_word = a, from_word = b)] struct S { x: u8 }",
                                       {{"Duplicate field `from_word`", "from_word", 1}}},
                             ErrorCase{"#[feldane(from_none = a)] #[feldane(from_none = || 1)] struct S;",
                                       {{"Duplicate field `from_none`", "from_none", 1}}},
                             ErrorCase{
                                 "#[feldane(from_word = \"a\", from_none)] struct S;",
                                 {{"Unexpected type `lit`. Expected a path or a closure.", "\"a\""},
                                  {"Unexpected meta-item format `word`. Expected a path or a closure.", "from_none"}}},
                             // Everything else goes on to the core keywords.
                             ErrorCase{"#[feldane(from_wrd = a, default, default)] struct S;",
                                       {{"Unknown field: `from_wrd`. Did you mean `from_word`?", "from_wrd"},
                                        {"Duplicate field `default`", "default", 1}}}));

// A plain `f` would first match inside `feldane`, so the rows mark the value as `f)`. Where
// `from_word` meets two `word` variants, occurrence 0 of `word` lies inside `from_word`, so the
// variants are 1 and 2; the conflict is reported first and the repeats follow. `word = false`
// counts as a use in both checks, and its error sits on `false` because a switch with a value
// carries the span of that value. The newtype rule hits `S(u8)`, while `S(u8, u8)` passes.
INSTANTIATE_TEST_SUITE_P(
    Body, FromMetaErrors,
    ::testing::Values(
        ErrorCase{"#[feldane(from_word = f)] struct S { a: u8 }", {}},
        ErrorCase{"#[feldane(from_word = f)] struct S;",
                  {{"`from_word` cannot be used on unit structs because it conflicts with the generated impl", "f)"}}},
        ErrorCase{"#[feldane(from_word = || make())] struct S(u8);",
                  {{"`from_word` cannot be used on newtype structs because the implementation is entirely delegated "
                    "to the inner type",
                    "||"}}},
        ErrorCase{"#[feldane(from_word = f)] struct S(u8, u8);", {}},
        ErrorCase{"#[feldane(from_none = f)] struct S;", {}},
        ErrorCase{"#[feldane(from_word = f)] enum E { #[feldane(word = false)] A, B }",
                  {{"`from_word` cannot be used with an enum that also uses `word`", "f)"}}},
        ErrorCase{"enum E { #[feldane(word)] A, B, #[feldane(word = false)] C }",
                  {{"`#[feldane(word)]` can only be applied to one variant", "word"},
                   {"`#[feldane(word)]` can only be applied to one variant", "false"}}},
        ErrorCase{"#[feldane(from_word = f)] enum E { #[feldane(word)] A, #[feldane(word)] B }",
                  {{"`from_word` cannot be used with an enum that also uses `word`", "f)"},
                   {"`#[feldane(word)]` can only be applied to one variant", "word", 1},
                   {"`#[feldane(word)]` can only be applied to one variant", "word", 2}}},
        // The core check runs first.
        ErrorCase{"#[feldane(from_word = f)] struct S { #[feldane(flatten)] a: u8, #[feldane(flatten)] b: u8 }",
                  {
                      {"`#[feldane(flatten)]` can only be applied to one field", "flatten"},
                      {"`#[feldane(flatten)]` can only be applied to one field", "flatten", 1},
                  }}));

TEST(FromMetaOptions, StoresTheCallables) {
  FromMetaOptions o = options_of("#[feldane(from_word = make::word, from_none = || None)] struct S { a: u8 }");
  // Both are dereferenced below, so an empty one has to end the test here.
  ASSERT_TRUE(o.from_word_ && o.from_none);
  // The canonical text puts a space between tokens and splits `::` into two colons.
  EXPECT_EQ(text_of(*o.from_word_), "make : : word");
  EXPECT_EQ(o.from_none->as_expr().kind, syntax::Expr::Kind::Closure);
}

TEST(FromMetaOptions, WordHandlerIsTheKeywordsCallableBorrowed) {
  FromMetaOptions o = options_of("#[feldane(from_word = w)] struct S { a: u8 }");
  auto handler = o.from_word();
  ASSERT_TRUE(handler);
  EXPECT_FALSE(handler->is_owned());
  // The address is compared, not the text: the handler refers to the callable inside `o`, so it is
  // usable only as long as `o` lives.
  EXPECT_EQ(&handler->get(), &*o.from_word_);
}

TEST(FromMetaOptions, WordHandlerIsBuiltForTheFirstTrueWordVariant) {
  // Several variants carry `word`, which the body check rejects; read the
  // variants without it to see which one the handler picks.
  syntax::DeriveInput di =
      Source("enum E { A, #[feldane(word = false)] B, #[feldane(word)] Chosen, #[feldane(word)] Later }")
          .derive_input();
  FromMetaOptions o(Core::start(di).value());
  // Each variant is read on its own and the body check is not called, so the second `word` raises
  // no error.
  for (const syntax::Variant& v : di.data.variants) ASSERT_TRUE(o.parse_variant(v).ok());
  auto handler = o.from_word();
  ASSERT_TRUE(handler);
  // There is no keyword callable to borrow from, so the handler must own the closure made for it.
  EXPECT_TRUE(handler->is_owned());
  EXPECT_EQ(handler->get().as_expr().kind, syntax::Expr::Kind::Closure);
  // B is passed over because its `word` is false, and Later because Chosen comes first.
  EXPECT_EQ(text_of(handler->get()), "| | : : feldane : : export : : Ok ( Self : : Chosen )");
  // The identifier keeps its own span; the fixed tokens are at the call site.
  syntax::TokenStream tokens;
  handler->get().to_tokens(tokens);
  for (const syntax::Token& t : tokens.tokens) {
    // Closing tokens match neither branch, so nothing is asserted about their spans.
    if (t.is_ident("Chosen")) {
      EXPECT_NE(t.span, syntax::kCallSite);
    } else if (!t.is_close()) {
      EXPECT_EQ(t.span, syntax::kCallSite) << t.text.view();
    }
  }
}

TEST(FromMetaOptions, NoWordHandlerWithoutWordOrKeyword) {
  EXPECT_FALSE(options_of("struct S { a: u8 }").from_word());
  EXPECT_FALSE(options_of("enum E { A, B }").from_word());
  // Carrying the keyword is not enough: the value must be true, though the body check counts a
  // false one as a use.
  EXPECT_FALSE(options_of("enum E { A, #[feldane(word = false)] B }").from_word());
}

TEST(FromMetaOptions, AttributeErrorsComeWithTheVariantErrorsButNoBodyCheck) {
  // The variants are read (B's `word` is wrong), but the check that `word`
  // is on one variant only rests on the container and is not run.
  Source src("#[feldane(nope)] enum E { #[feldane(word)] A, #[feldane(word)] B(u8) }");
  // The container's error comes before the variant's. The mark runs on to `)] B` because `word`
  // alone would find A's, which is valid on a unit variant.
  EXPECT_EQ(
      testing::read_options(src).errors,
      (std::vector<testing::Reported>{
          {testing::unknown_field("nope", testing::from_meta_keywords), src.at("nope")},
          {"Unexpected field: `word`. `#[feldane(word)]` can only be applied to a unit variant", src.at("word)] B")}}));
}

}  // namespace
}  // namespace feldane::options
