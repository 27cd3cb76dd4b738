// The shape sets of `supports(...)`: the words each form takes, how bad
// items are reported, and the generated check.
#include "options/shape.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meta/source.hpp"
#include "syntax/printer.hpp"

namespace feldane::options {
namespace {

using testing::Reported;
using testing::Source;

/// The accepted shapes, in a fixed order, as text: "named tuple" ...
std::string flags(const DataShape& s) {
  // The order of the words is that of the `add` calls below, not the order in which the flags were
  // set: reading `unit, newtype` gives `newtype unit`. Expected strings in the tests must follow
  // it. It also differs from the order of the generated tokens, where `Newtype` comes after
  // `Tuple`.
  std::string out;
  // The space goes in front of a name and only when something is already there, so the text has no
  // leading or trailing space, and no flag at all gives the empty string.
  auto add = [&](bool on, const char* name) {
    if (!on) return;
    if (!out.empty()) out += ' ';
    out += name;
  };
  add(s.newtype, "newtype");
  add(s.named, "named");
  add(s.tuple, "tuple");
  add(s.unit, "unit");
  add(s.any, "any");
  return out;
}

/// The record's tokens in canonical form: one space between tokens.
template <class T>
std::string tokens_of(const T& record) {
  // `to_tokens` writes into a stream supplied by the caller, so each call starts from a fresh one.
  syntax::TokenStream s;
  record.to_tokens(s);
  return syntax::canonical_tokens(s);
}

/// Rust source text in the same canonical form, so that expected tokens
/// can be written as readable source.
std::string rust(const std::string& text) { return syntax::canonical_tokens(Source(text).tokens()); }

// Turns the out-parameter form of `read_variant_shapes` into a Result. The shape starts with an
// empty prefix, so words are expected bare, as in `named`. On an error the partly filled shape is
// dropped and only the error is returned.
Result<DataShape> read_variant_form(const syntax::Meta& item) {
  DataShape shape;
  Result<Unit> r = read_variant_shapes(item, shape);
  if (!r.ok()) return std::move(r).error();
  return shape;
}

// The same wrapper for the container form, whose set starts with the prefixes `enum_` and
// `struct_` on its two halves.
Result<DeriveInputShapeSet> read_input_form(const syntax::Meta& item) {
  DeriveInputShapeSet set;
  Result<Unit> r = read_input_shapes(item, set);
  if (!r.ok()) return std::move(r).error();
  return set;
}

// The prefixes matter as much as the clear flags: they decide which words each half of the set
// accepts, as the next test shows.
TEST(DataShape, NewHasNoFlag) {
  EXPECT_EQ(flags(DataShape()), "");
  EXPECT_EQ(DataShape().prefix(), "");
  DataShape s = DataShape::new_("enum_");
  EXPECT_EQ(s.prefix(), "enum_");
  EXPECT_EQ(flags(s), "");
  DeriveInputShapeSet set;
  EXPECT_EQ(set.enum_values.prefix(), "enum_");
  EXPECT_EQ(set.struct_values.prefix(), "struct_");
  // The joined text is empty only if both halves have no flag set.
  EXPECT_EQ(flags(set.enum_values) + flags(set.struct_values), "");
  EXPECT_FALSE(set.any);
}

// Each word is tried on a new shape, so no flag carries over from one case to the next.
TEST(DataShape, SetWord) {
  struct Case {
    // A view is enough here, since the prefixes in the table are string literals and outlive the
    // loop.
    std::string_view prefix;
    std::string word;
    std::string flags;  // or the error message
  };
  // How the prefix works: with `enum_`, the word `enum_enum_tuple` loses it twice and leaves
  // `tuple`. With `struct_`, the word `struct_enum_unit` leaves `enum_unit`, which is no shape.
  // With an empty prefix nothing is removed, so `enum_unit` is unknown as well. The word `enum_`
  // leaves nothing, which is also an error.
  const Case cases[] = {
      {"", "newtype", "newtype"},
      {"", "named", "named"},
      {"", "tuple", "tuple"},
      {"", "unit", "unit"},
      {"", "any", "any"},
      {"enum_", "enum_unit", "unit"},
      // The prefix is stripped as often as it repeats, and may be left out.
      {"enum_", "enum_enum_tuple", "tuple"},
      {"struct_", "named", "named"},
      // Words are compared exactly; the message shows the whole word, and
      // the closest word of the same prefix, or else every one.
      {"", "Unit", "Unknown literal value `Unit`. Did you mean `unit`?"},
      {"", "enum_unit",
       "Unknown literal value `enum_unit`. Available values: `any`, `named`, `newtype`, `tuple`, `unit`"},
      {"", "", "Unknown literal value ``. Available values: `any`, `named`, `newtype`, `tuple`, `unit`"},
      {"enum_", "enum_", "Unknown literal value `enum_`. Did you mean `enum_any`?"},
      {"enum_", "enum_bogus", "Unknown literal value `enum_bogus`. Did you mean `enum_unit`?"},
      {"struct_", "struct_enum_unit", "Unknown literal value `struct_enum_unit`. Did you mean `struct_unit`?"},
      {"", "unit ", "Unknown literal value `unit `. Did you mean `unit`?"},
  };
  for (const Case& c : cases) {
    DataShape s = DataShape::new_(c.prefix);
    Result<Unit> r = s.set_word(c.word);
    // The outcome decides how the third column is read: as flags after success, as a message after
    // failure. A word that is wrongly accepted or rejected still fails the test, because flags and
    // messages never have the same text in this table.
    if (r.ok()) {
      EXPECT_EQ(flags(s), c.flags) << c.prefix << c.word;
    } else {
      // `set_word` sees only the text of the word, so its error has no span and is expected at
      // position 0.
      EXPECT_EQ(testing::reported(std::move(r).error()), (std::vector<Reported>{{c.flags, 0}})) << c.word;
      // A rejected word must leave the shape as it was.
      EXPECT_EQ(flags(s), "") << c.word;
    }
  }
}

// Reading goes on past a bad item, so the seven items give five errors, and only `named` and
// `newtype` are accepted. `struct_unit` fails because the variant form has no prefix to strip. The
// search texts `a =` and `tuple(` are longer than the names they look for: a plain `a` would be
// found in `named`, and a plain `tuple` inside the string literal.
TEST(DataShape, FromListReportsEveryBadItem) {
  Source src("supports(named, Unit, \"tuple\", a = 1, tuple(x), struct_unit, newtype)");
  Result<DataShape> r = read_variant_form(src.meta());
  ASSERT_FALSE(r.ok());
  // An unknown word has no span of its own: among other errors it is
  // reported at the derive.
  EXPECT_EQ(
      testing::reported(std::move(r).error()),
      (std::vector<Reported>{
          {"Unknown literal value `Unit`. Did you mean `unit`?", 0},
          {"Unexpected meta-item format `non-word`. Expected a shape word such as `named`.", src.at("\"tuple\"")},
          {"Unexpected meta-item format `non-word`. Expected a shape word such as `named`.", src.at("a =")},
          {"Unexpected meta-item format `non-word`. Expected a shape word such as `named`.", src.at("tuple(")},
          {"Unknown literal value `struct_unit`. Available values: `any`, `named`, `newtype`, `tuple`, `unit`", 0}}));
}

// Here `Unit` is the only bad item, and its error is placed at the start of the whole `supports`
// item. With several errors, as in the test above, the same message is expected at 0.
TEST(DataShape, ALoneUnknownWordIsReportedAtTheItem) {
  Source src("supports(named, Unit)");
  Result<DataShape> r = read_variant_form(src.meta());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(testing::reported(std::move(r).error()),
            (std::vector<Reported>{{"Unknown literal value `Unit`. Did you mean `unit`?", src.at("supports")}}));
}

// The order of the words does not matter, a repeated word is no error, and an empty list is
// accepted with no flag set. `any` is a flag of its own here: `any, named, any` keeps `named`
// beside it, and the four shapes are not filled in at this stage.
TEST(DataShape, FromListSetsTheNamedFlags) {
  struct Case {
    std::string meta;
    std::string flags;
  };
  const Case cases[] = {
      {"supports()", ""},
      {"supports(unit, newtype)", "newtype unit"},
      {"supports(any, named, any)", "named any"},
      // A path counts by its first segment.
      {"supports(tuple::x)", "tuple"},
  };
  for (const Case& c : cases) {
    // The temporary Source lives until the end of this full expression, so it is still there while
    // the item is being read.
    Result<DataShape> r = read_variant_form(Source(c.meta).meta());
    ASSERT_TRUE(r.ok()) << c.meta << ": " << r.error().display();
    EXPECT_EQ(flags(r.value()), c.flags) << c.meta;
    EXPECT_EQ(r.value().prefix(), "") << c.meta;
  }
}

// The bare word is rejected at the item itself, and the `name = value` form at its value. One is
// tried through the variant form and the other through the container form.
TEST(DataShape, OtherFormsAreRejected) {
  Source word("supports");
  Result<DataShape> r = read_variant_form(word.meta());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(testing::reported(std::move(r).error()),
            (std::vector<Reported>{{"Unexpected meta-item format `word`", word.at("supports")}}));
  Source value("supports = \"named\"");
  Result<DeriveInputShapeSet> s = read_input_form(value.meta());
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(testing::reported(std::move(s).error()),
            (std::vector<Reported>{{"Unexpected type `string`", value.at("\"named\"")}}));
}

// A bare `any` sets only the flag of the whole set and leaves both halves empty, while
// `struct_any` and `enum_any` set the `any` flag of their own half. A repeated prefix is stripped
// here too, so `struct_struct_tuple` counts as `tuple`.
TEST(DeriveInputShapeSet, FromListSetsTheFlagsOfEachKind) {
  struct Case {
    std::string meta;
    bool any;
    std::string struct_flags;
    std::string enum_flags;
  };
  const Case cases[] = {
      {"supports()", false, "", ""},
      {"supports(any)", true, "", ""},
      {"supports(struct_named)", false, "named", ""},
      {"supports(struct_any, enum_unit)", false, "any", "unit"},
      {"supports(enum_newtype, enum_named, enum_tuple, enum_unit, enum_any)", false, "",
       "newtype named tuple unit any"},
      {"supports(struct_newtype, struct_struct_tuple, struct_unit)", false, "newtype tuple unit", ""},
  };
  for (const Case& c : cases) {
    Result<DeriveInputShapeSet> r = read_input_form(Source(c.meta).meta());
    ASSERT_TRUE(r.ok()) << c.meta << ": " << r.error().display();
    EXPECT_EQ(r.value().any, c.any) << c.meta;
    EXPECT_EQ(flags(r.value().struct_values), c.struct_flags) << c.meta;
    EXPECT_EQ(flags(r.value().enum_values), c.enum_flags) << c.meta;
  }
}

// Unlike the variant form, which collects every bad item, this one returns at the first. The error
// stands at the bad item even when it comes from an unknown word. Apart from `any`, each word
// needs the prefix of its kind, so a bare `named` is unknown here.
TEST(DeriveInputShapeSet, TheFirstBadItemEndsTheReading) {
  struct Case {
    std::string meta;
    std::string message;
    // Text whose first occurrence marks the expected position. The first case uses `named, bogus`,
    // since `named` alone would be found inside `struct_named`.
    std::string at;
  };
  const Case cases[] = {
      {"supports(struct_named, named, bogus)",
       "Unknown literal value `named`. Available values: `any`, `enum_any`, `enum_named`, `enum_newtype`, "
       "`enum_tuple`, `enum_unit`, "
       "`struct_any`, `struct_named`, `struct_newtype`, `struct_tuple`, `struct_unit`",
       "named, bogus"},
      {"supports(Any)",
       "Unknown literal value `Any`. Available values: `any`, `enum_any`, `enum_named`, `enum_newtype`, `enum_tuple`, "
       "`enum_unit`, "
       "`struct_any`, `struct_named`, `struct_newtype`, `struct_tuple`, `struct_unit`",
       "Any"},
      {"supports(struct_nmaed)", "Unknown literal value `struct_nmaed`. Did you mean `struct_named`?", "struct_nmaed"},
      {"supports(enum_Unit, struct_x)", "Unknown literal value `enum_Unit`. Did you mean `enum_unit`?", "enum_Unit"},
      {"supports(struct_enum_unit)", "Unknown literal value `struct_enum_unit`. Did you mean `struct_unit`?",
       "struct_enum_unit"},
      {"supports(enum_any, \"struct_any\", nope)",
       "Unexpected meta-item format `non-word`. Expected a shape word such as `struct_named`.", "\"struct_any\""},
      {"supports(struct_any = true)",
       "Unexpected meta-item format `non-word`. Expected a shape word such as `struct_named`.", "struct_any"},
      {"supports(enum_any(x))", "Unexpected meta-item format `non-word`. Expected a shape word such as `struct_named`.",
       "enum_any"},
  };
  for (const Case& c : cases) {
    Source src(c.meta);
    Result<DeriveInputShapeSet> r = read_input_form(src.meta());
    ASSERT_FALSE(r.ok()) << c.meta;
    // Exactly one error is expected, so a later bad item such as `bogus` or `struct_x` must leave
    // no trace.
    EXPECT_EQ(testing::reported(std::move(r).error()), (std::vector<Reported>{{c.message, src.at(c.at)}})) << c.meta;
  }
}

// The generated order is Named, Tuple, Newtype, Unit, however the words were given, so equal sets
// give equal code. `any` is expanded to all four shapes at this point, and a shape named beside it
// is not listed twice: `unit, any` gives a single `Unit`.
TEST(DataShape, TokensBuildTheRuntimeSetInAFixedOrder) {
  struct Case {
    std::vector<std::string> words;
    std::string tokens;
  };
  const Case cases[] = {
      {{}, "::feldane::util::ShapeSet::new(::feldane::export::vec![])"},
      {{"unit", "newtype"},
       "::feldane::util::ShapeSet::new(::feldane::export::vec![::feldane::util::Shape::Newtype, "
       "::feldane::util::Shape::Unit])"},
      {{"tuple", "named"},
       "::feldane::util::ShapeSet::new(::feldane::export::vec![::feldane::util::Shape::Named, "
       "::feldane::util::Shape::Tuple])"},
      {{"any"},
       "::feldane::util::ShapeSet::new(::feldane::export::vec![::feldane::util::Shape::Named, "
       "::feldane::util::Shape::Tuple, "
       "::feldane::util::Shape::Newtype, ::feldane::util::Shape::Unit])"},
      {{"unit", "any"},
       "::feldane::util::ShapeSet::new(::feldane::export::vec![::feldane::util::Shape::Named, "
       "::feldane::util::Shape::Tuple, ::feldane::util::Shape::Newtype, "
       "::feldane::util::Shape::Unit])"},
  };
  for (const Case& c : cases) {
    DataShape s;
    // The default shape has an empty prefix, so the words in the table are written bare.
    for (const std::string& w : c.words) ASSERT_TRUE(s.set_word(w).ok());
    // Both sides go through the same canonical form, so the spacing and line breaks of the
    // expected source have no effect.
    EXPECT_EQ(tokens_of(s), rust(c.tokens));
  }
}

// The flag of the whole set wins over both halves: the generated body is only `Ok(())` and has no
// call to `check_body`, although a struct flag is set.
TEST(DeriveInputShapeSet, AnyGeneratesACheckThatAlwaysSucceeds) {
  DeriveInputShapeSet set;
  set.any = true;
  set.struct_values.named = true;  // ignored under `any`
  // The generated body does not use `__body`, and the `allow` attribute keeps the Rust compiler
  // from warning about that.
  EXPECT_EQ(tokens_of(set), rust("#[allow(unused_variables)] fn __validate_body(__body: &::feldane::export::syn::Data) "
                                 "-> ::feldane::Result<()> { ::feldane::export::Ok(()) }"));
}

// The struct set is passed to `check_body` first and the enum set second. The halves are filled
// differently so that a swap would show: `any` for structs becomes all four shapes, while enums
// get only `Unit`.
TEST(DeriveInputShapeSet, GeneratedCheck) {
  DeriveInputShapeSet set;
  set.struct_values.any = true;
  set.enum_values.unit = true;
  EXPECT_EQ(tokens_of(set),
            rust("#[allow(unused_variables)] fn __validate_body(__body: &::feldane::export::syn::Data) -> "
                 "::feldane::Result<()> { ::feldane::export::check_body(__body, "
                 "::feldane::util::ShapeSet::new(::feldane::export::vec![::feldane::util::Shape::Named, "
                 "::feldane::util::Shape::Tuple, "
                 "::feldane::util::Shape::Newtype, ::feldane::util::Shape::Unit]), "
                 "::feldane::util::ShapeSet::new(::feldane::export::vec![::feldane::util::Shape::Unit])) }"));
}

TEST(DeriveInputShapeSet, EmptySetGeneratesChecksWithEmptySets) {
  // Each kind then fails at once with the other kind's (empty) set named.
  std::string text = tokens_of(DeriveInputShapeSet());
  // Only the call is searched for, not the whole function. Searching the text works because both
  // strings are in canonical form, with one space between tokens. An empty half is still written
  // out as a set built from `vec![]`, so the call keeps both arguments.
  EXPECT_NE(
      text.find(rust("::feldane::export::check_body(__body, ::feldane::util::ShapeSet::new(::feldane::export::vec![]), "
                     "::feldane::util::ShapeSet::new(::feldane::export::vec![]))")),
      std::string::npos)
      << text;
}

// One enum flag is set so that the stream also holds the path of a shape and not just empty sets.
TEST(DeriveInputShapeSet, EveryTokenIsAtTheCallSite) {
  DeriveInputShapeSet set;
  set.enum_values.named = true;
  syntax::TokenStream s;
  set.to_tokens(s);
  // Without this check an empty stream would pass, since the loop below would have nothing to
  // compare.
  ASSERT_FALSE(s.empty());
  // The function and its parameter are the generated code's own names.
  for (const syntax::Token& t : s.tokens) {
    // In Rust, a mixed-site span resolves local variables where the macro is defined, so `__body`
    // cannot mix with a variable of the same name in the user's code. The remaining tokens, such
    // as the `::feldane` paths, must carry the plain call-site span.
    const bool own = t.is_ident("__validate_body") || t.is_ident("__body");
    EXPECT_EQ(t.span, own ? syntax::mixed_site(syntax::kCallSite) : syntax::kCallSite) << t.text.view();
  }
}

}  // namespace
}  // namespace feldane::options
