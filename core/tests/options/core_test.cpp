// The container keywords every derive shares, and the body they hold.
#include "options/core.hpp"

#include <gtest/gtest.h>

#include <string>

#include "options/options_support.hpp"
#include "syntax/printer.hpp"

namespace feldane::options {
namespace {

using testing::ErrorCase;
using testing::from_meta_keywords;
using testing::options_of;
using testing::Source;
using testing::unknown_field;

// Accepts any node that has to_tokens. The result has canonical spacing, so a predicate written
// `U: B` has to be compared with `U : B`.
std::string text_of(const auto& node) {
  syntax::TokenStream s;
  node.to_tokens(s);
  return syntax::canonical_tokens(s);
}

TEST(Core, StartValues) {
  syntax::DeriveInput di = Source("struct S<T: Clone> where T: Default { a: T }").derive_input();
  Result<Core> r = Core::start(di);
  ASSERT_TRUE(r.ok());
  const Core& c = r.value();
  EXPECT_EQ(c.ident.text, "S");
  EXPECT_EQ(c.generics.params.size(), 1u);
  EXPECT_TRUE(c.generics.where_clause.has_value());
  EXPECT_EQ(c.rename_all, util::CaseRule::None);
  // These tests ask whether an option was set, not what it holds. An `allow_unknown_fields` set to
  // false would count as set here, so this proves that it starts out unwritten.
  EXPECT_FALSE(c.default_ || c.post_transform || c.bound || c.allow_unknown_fields);
  ASSERT_TRUE(c.data.is_struct());
  EXPECT_TRUE(c.data.as_struct()->is_struct());
  // The input has a field `a`, yet the body is empty: start fixes the shape of the body and does
  // not load its fields.
  EXPECT_TRUE(c.data.as_struct()->empty());

  Result<Core> e = Core::start(Source("enum E { A }").derive_input());
  ASSERT_TRUE(e.ok());
  // An enum starts with snake_case, while the struct above starts with no rule. Variants are thus
  // renamed even when no keyword asks for it.
  EXPECT_EQ(e.value().rename_all, util::CaseRule::SnakeCase);
  EXPECT_TRUE(e.value().data.is_enum());
}

TEST(Core, UnionFailsAtTheStart) {
  testing::Outcome o = testing::read_options(Source("#[feldane(nope)] union U { a: u8 }"));
  // The unknown keyword `nope` adds no second error, so the union is refused before its attributes
  // are reported on. A handle of 0 means that the error has no span of its own.
  EXPECT_EQ(o.errors, (std::vector<testing::Reported>{{"Unions are not supported", 0}}));
}

TEST(Core, KeywordValuesAreStored) {
  // The keywords are spread over two attributes to show that both feed the same Core. Holding it
  // by value keeps the checks independent of the lifetime of what options_of returns.
  Core c = options_of(
               "#[feldane(default = \"make::it\", rename_all = \"kebab-case\", and_then = \"check\")]\n"
               "#[feldane(bound = \"T: A\", bound = \"U: B, V: C\", allow_unknown_fields = false)]\n"
               "struct S;")
               .base;
  ASSERT_TRUE(c.default_ && c.default_->is_explicit());
  EXPECT_EQ(path_to_string(*c.default_->path), "make::it");
  EXPECT_EQ(c.rename_all, util::CaseRule::KebabCase);
  ASSERT_TRUE(c.post_transform);
  EXPECT_EQ(c.post_transform->transformer.text, "and_then");
  EXPECT_EQ(path_to_string(c.post_transform->function), "check");
  // The later `bound` wins.
  ASSERT_TRUE(c.bound);
  // The first `bound` holds one predicate and the second two. A size of 2 shows that the later one
  // replaces the earlier; joining them would give 3.
  ASSERT_EQ(c.bound->size(), 2u);
  EXPECT_EQ(text_of((*c.bound)[0]), "U : B");
  // Comparing with an engaged optional tells a written `false` from a keyword that was never
  // given.
  EXPECT_EQ(c.allow_unknown_fields, Optional<bool>(false));
}

TEST(Core, DefaultWordIsTraitAtTheKeyword) {
  Source src("#[feldane(map = f, default)] struct S;");
  // Just the text is handed over, but handles depend on line and column alone, so src.at still
  // names the right tokens. `default` is at column 19, handle 10020.
  Core c = options_of(src.text()).base;
  ASSERT_TRUE(c.default_ && c.default_->is_trait());
  EXPECT_EQ(c.default_->span.lo, src.at("default"));
  ASSERT_TRUE(c.post_transform);
  EXPECT_EQ(c.post_transform->transformer.text, "map");
  EXPECT_EQ(c.post_transform->transformer.span, src.at("map"));
}

// Unlike `default` or `map`, a repeated `rename_all` is no duplicate error, whether within one
// attribute or across two. In the second case camelCase replaces both the earlier lowercase and
// the snake_case an enum starts with.
TEST(Core, RenameAllWrittenTwiceTheLaterWins) {
  EXPECT_EQ(
      options_of("#[feldane(rename_all = \"snake_case\", rename_all = \"snake_case\")] struct S;").base.rename_all,
      util::CaseRule::SnakeCase);
  EXPECT_EQ(options_of("#[feldane(rename_all = \"lowercase\")] #[feldane(rename_all = \"camelCase\")] enum E {}")
                .base.rename_all,
            util::CaseRule::CamelCase);
}

// Rows may expect several errors, because reading goes on after a bad keyword, and an empty list
// means that the input is accepted. Name clashes are judged after renaming: in the enum row `Fast`
// becomes `fast` by the default rule and so collides with `Quick`, which is renamed to `fast`. The
// later item is the one blamed.
class CoreErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CoreErrors, MessagesAndSpans) { testing::expect_errors(GetParam()); }

// Each expected error pairs a message with the text it points at. A number after that text picks a
// later occurrence, counting from 0, so `flatten` with 1 is the second one. For two exclusive
// transforms the later keyword is blamed and named first, which is why swapping `map` and
// `and_then` swaps the message. With several `flatten` fields each of them is reported, the first
// included, while a single one is accepted.
INSTANTIATE_TEST_SUITE_P(
    Core, CoreErrors,
    ::testing::Values(
        ErrorCase{"#[feldane(default, default = a)] struct S;", {{"Duplicate field `default`", "default = a"}}},
        ErrorCase{"#[feldane(map = a, map = b)] struct S;", {{"Duplicate field `map`", "map = b"}}},
        ErrorCase{"#[feldane(and_then = a, and_then = b)] struct S;", {{"Duplicate field `and_then`", "and_then = b"}}},
        ErrorCase{"#[feldane(map = a, and_then = b)] struct S;",
                  {{"Options `and_then` and `map` are mutually exclusive", "and_then"}}},
        ErrorCase{"#[feldane(and_then = a)] #[feldane(map = b)] struct S;",
                  {{"Options `map` and `and_then` are mutually exclusive", "map"}}},
        // A second transform's value is never read.
        ErrorCase{"#[feldane(map = a, and_then = 1)] struct S;",
                  {{"Options `and_then` and `map` are mutually exclusive", "and_then"}}},
        // A transform whose value failed is not stored, so the next is not a duplicate.
        ErrorCase{"#[feldane(map = 1, map = b)] struct S;", {{"Unexpected type `int`. Expected a path.", "1"}}},
        ErrorCase{"#[feldane(allow_unknown_fields, allow_unknown_fields = false)] struct S;",
                  {{"Duplicate field `allow_unknown_fields`", "allow_unknown_fields", 1}}},
        ErrorCase{"#[feldane(rename_all = \"Snake_Case\")] struct S;",
                  {{"Unknown literal value `Snake_Case`. Did you mean `snake_case`?", "\"Snake_Case\""}}},
        ErrorCase{"#[feldane(renam = \"x\", a::b, from_word(x))] struct S;",
                  {{"Unknown field: `renam`. Did you mean `rename_all`?", "renam"},
                   {unknown_field("a::b", from_meta_keywords), "a::b"},
                   {"Unexpected meta-item format `list`. Expected a path or a closure.", "from_word"}}},
        // The right keyword with the wrong form is reported by its reader.
        ErrorCase{"#[feldane(default(x), map, bound = 1, allow_unknown_fields = \"yes\")] struct S;",
                  {{"Unexpected meta-item format `list`. Expected a path.", "default"},
                   {"Unexpected meta-item format `word`. Expected a path.", "map"},
                   {"Unexpected type `int`. Expected a string of where predicates.", "1"},
                   {"Unknown literal value `yes`. Available values: `false`, `true`", "\"yes\""}}},
        ErrorCase{"#[feldane(bound = \"T Trait\")] struct S;",
                  {{"Unknown literal value `where T Trait`. Expected a string of where predicates.", "\"T"}}},
        // Said as written, and what the keyword takes instead.
        ErrorCase{"#[feldane(bound = \"where T: Copy\")] struct S;",
                  {{"Unknown literal value `where T: Copy`. Expected where predicates without the keyword `where`.",
                    "\"where"}}},
        // A suffix is refused, not dropped; the keyword adds nothing to it.
        ErrorCase{"#[feldane(rename_all = \"snake_case\"x, bound = \"T: Copy\"x)] struct S;",
                  {{"Unexpected suffix `x` on a string. Expected a string without a suffix.", "\"snake_case"},
                   {"Unexpected suffix `x` on a string. Expected a string without a suffix.", "\"T: Copy"}}},
        ErrorCase{"struct S { #[feldane(flatten)] a: u8, b: u8, #[feldane(flatten)] c: u8, #[feldane(flatten)] d: u8 }",
                  {{"`#[feldane(flatten)]` can only be applied to one field", "flatten"},
                   {"`#[feldane(flatten)]` can only be applied to one field", "flatten", 1},
                   {"`#[feldane(flatten)]` can only be applied to one field", "flatten", 2}}},
        ErrorCase{"struct S { #[feldane(flatten)] a: u8, b: u8 }", {}},
        // Two readable fields under one name: the later one could never be
        // filled. Skipped and flattened fields have no name to clash.
        ErrorCase{
            "struct S { a: u8, #[feldane(rename = \"a\")] b: u8, #[feldane(rename = \"a\")] c: u8 }",
            {{"Two fields are read under the name `a`", "b: u8"}, {"Two fields are read under the name `a`", "c: u8"}}},
        ErrorCase{"#[feldane(rename_all = \"lowercase\")] struct S { a: u8, #[feldane(skip, rename = \"a\")] b: u8 }",
                  {}},
        ErrorCase{"enum E { Fast, #[feldane(rename = \"fast\")] Quick, #[feldane(skip, rename = \"fast\")] Other, "
                  "Named { x: u8, #[feldane(rename = \"x\")] y: u8 } }",
                  {{"Two variants are read under the name `fast`", "Quick"},
                   {"Two fields are read under the name `x`", "y: u8"}}},
        ErrorCase{"struct S(u8, u8);", {}}));

// The names are deliberately out of alphabetical order: a container sorted by name would give a,
// m, z and fail.
TEST(Core, FieldsKeepSourceOrder) {
  Core c = options_of("struct S { z: u8, a: u8, m: u8 }").base;
  std::vector<std::string> names;
  for (const InputField& f : *c.data.as_struct()) names.push_back(f.ident.text);
  EXPECT_EQ(names, (std::vector<std::string>{"z", "a", "m"}));
}

}  // namespace
}  // namespace feldane::options
