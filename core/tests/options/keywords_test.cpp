// The keyword tables: every record reads exactly the keywords the catalogue
// lists for its place, and a keyword written in the wrong place, misspelt or
// given to the wrong derive is reported with where it belongs.
#include "options/keywords.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/optional.hpp"
#include "options/forwarded_field.hpp"
#include "options/from_derive.hpp"
#include "options/from_field.hpp"
#include "options/from_meta.hpp"
#include "options/from_type_param.hpp"
#include "options/from_variant.hpp"
#include "options/keyword_list.hpp"
#include "options/options_support.hpp"
#include "options/outer_support.hpp"

namespace feldane::options {
namespace {

using testing::ErrorCase;
using testing::Source;

// Sorting here and in `catalogue` makes the comparison ignore the order in which a record
// registers its keywords, while a missing, extra or doubled name still makes the two vectors
// differ. The names are copied into strings, so the result does not depend on the list staying
// alive.
std::vector<std::string> sorted_names(const KeywordList& list) {
  std::vector<std::string> out;
  for (const Keyword& k : list.keywords()) out.emplace_back(k.name());
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> catalogue(Place place, Derive derive) {
  std::vector<std::string> out;
  for (const KeywordInfo& k : all_keywords()) {
    // `derives` is a bit mask indexed by the enumerator's numeric value: an enumerator with value
    // 2 is tested with `1u << 2`, which is 4. Renumbering `Derive` without adjusting the masks in
    // the table would select the wrong rows.
    if (k.place == place && (k.derives & (1u << static_cast<unsigned>(derive))) != 0) out.emplace_back(k.name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A record has to be read from `text` before it can be asked for its keywords, because `keywords`
// is called on an instance. The text must therefore be one that `Record` accepts.
template <class Record>
std::vector<std::string> container_keywords(const std::string& text) {
  Record record = testing::outer_of<Record>(Source(text));
  KeywordList list;
  // FromField and FromTypeParam read the outer keywords alone.
  if constexpr (requires { record.keywords(list); }) {
    // The `requires` test depends on `Record` and is settled at compile time, so the branch not
    // taken is never instantiated. A record that gains a `keywords` member of its own is picked up
    // here without a change to the test.
    record.keywords(list);
  } else {
    record.base.keywords(list);
  }
  return sorted_names(list);
}

// Comparing whole lists checks both directions: a keyword that is read but not catalogued fails,
// and so does one that is catalogued but not read. A new keyword therefore has to be added to the
// record and to the table together.
TEST(Keywords, EveryRecordReadsWhatTheCatalogueListsForIt) {
  const std::string plain = "#[feldane(attributes(a))] struct S;";
  EXPECT_EQ(container_keywords<FdiOptions>(plain), catalogue(Place::Container, Derive::FromDeriveInput));
  EXPECT_EQ(container_keywords<FromFieldOptions>(plain), catalogue(Place::Container, Derive::FromField));
  EXPECT_EQ(container_keywords<FromVariantOptions>(plain), catalogue(Place::Container, Derive::FromVariant));
  EXPECT_EQ(container_keywords<FromTypeParamOptions>(plain), catalogue(Place::Container, Derive::FromTypeParam));
  {
    // FromAttributes reads the outer keywords alone.
    OuterFrom outer = testing::outer_of<OuterFrom>(Source(plain));
    KeywordList list;
    outer.keywords(list);
    EXPECT_EQ(sorted_names(list), catalogue(Place::Container, Derive::FromAttributes));
  }
  FromMetaOptions from_meta = testing::options_of("struct S;");
  KeywordList container;
  from_meta.keywords(container);
  EXPECT_EQ(sorted_names(container), catalogue(Place::Container, Derive::FromMeta));

  // The field is built by hand with an empty type, since only its list of keywords is wanted and
  // no attribute is read.
  InputField field(syntax::Ident{"a", 1}, syntax::Type{});
  KeywordList fields;
  field.keywords(fields);
  // One field record serves these three derives, so the same list is held against each of them. A
  // field keyword catalogued for only one of the three would fail for the other two or for that
  // one.
  for (Derive d : {Derive::FromMeta, Derive::FromDeriveInput, Derive::FromAttributes}) {
    EXPECT_EQ(sorted_names(fields), catalogue(Place::Field, d));
  }
  // A unit variant without fields is enough here, as the variant's own keywords are asked for and
  // not those of its fields.
  InputVariant variant(syntax::Ident{"A", 1}, ast::Fields<InputField>(ast::Style::Unit, {}));
  KeywordList variants;
  variant.keywords(variants);
  EXPECT_EQ(sorted_names(variants), catalogue(Place::Variant, Derive::FromMeta));
}

struct BelongsCase {
  std::string name;
  // The last member of the place tells whether the container is an enum. With `skip` on a FromMeta
  // container, false gives "a field option" and true gives "a field or variant option".
  KeywordPlace at;
  // Empty when there is no other place to name, either because the keyword is read right here or
  // because no place that counts knows it.
  Optional<std::string> belongs;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter of
// a failing row. Without it the struct would be printed as raw bytes.
void PrintTo(const BelongsCase& c, std::ostream* os) { *os << c.name; }

class WhereItBelongs : public ::testing::TestWithParam<BelongsCase> {};

// Both sides are optionals, so a row with `std::nullopt` fails if any hint is returned, and a row
// with a text fails if none is.
TEST_P(WhereItBelongs, NamesThePlacesThatExistHere) {
  EXPECT_EQ(where_it_belongs(GetParam().name, GetParam().at), GetParam().belongs);
}

// A place within the same derive is named plainly, and other derives are listed only when the
// current one does not read the keyword at all. So `rename_all` on a FromField field is just "a
// container option", while `supports` on the same field names `FromDeriveInput` and `FromVariant`.
// The misspelt `defualt` yields nothing here, because close names are suggested separately, as the
// error tables below show.
INSTANTIATE_TEST_SUITE_P(
    Keywords, WhereItBelongs,
    ::testing::Values(
        BelongsCase{"skip", {Place::Container, Derive::FromMeta, false}, "a field option"},
        // An enum's variants have options of their own.
        BelongsCase{"skip", {Place::Container, Derive::FromMeta, true}, "a field or variant option"},
        BelongsCase{"word", {Place::Container, Derive::FromMeta, true}, "a variant option"},
        BelongsCase{"word", {Place::Field, Derive::FromMeta, false}, std::nullopt},
        BelongsCase{"word", {Place::Field, Derive::FromMeta, true}, "a variant option"},
        BelongsCase{"rename_all", {Place::Field, Derive::FromField, false}, "a container option"},
        BelongsCase{"rename_all", {Place::Variant, Derive::FromMeta, true}, "a container option"},
        BelongsCase{"flatten", {Place::Variant, Derive::FromMeta, true}, "a field option"},
        // A container keyword of other derives names them.
        BelongsCase{"supports",
                    {Place::Container, Derive::FromMeta, false},
                    "a container option of `FromDeriveInput` and `FromVariant`"},
        BelongsCase{"supports",
                    {Place::Field, Derive::FromField, false},
                    "a container option of `FromDeriveInput` and `FromVariant`"},
        BelongsCase{"attributes",
                    {Place::Container, Derive::FromMeta, false},
                    "a container option of `FromDeriveInput`, `FromField`, `FromVariant`, `FromTypeParam` and "
                    "`FromAttributes`"},
        BelongsCase{
            "from_word", {Place::Container, Derive::FromDeriveInput, false}, "a container option of `FromMeta`"},
        // Read here, or read nowhere: no place to name.
        BelongsCase{"default", {Place::Field, Derive::FromMeta, false}, std::nullopt},
        BelongsCase{"defualt", {Place::Container, Derive::FromMeta, false}, std::nullopt},
        BelongsCase{"skip", {Place::Forwarded, Derive::FromDeriveInput, false}, std::nullopt}));

// Runs the same hints through the real reading of a FromMeta input, so the finished message and
// its span are checked and not only the phrase.
class KeywordHints : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(KeywordHints, FromMeta) { testing::expect_errors(GetParam()); }

// The errors are compared as a whole list in order, so a row also proves that nothing else is
// reported. Two unknown keywords in one attribute give two errors, as reading goes on after the
// first. In `::a::b = 1` no accepted name is close, so the message falls back to listing the nine
// field keywords.
INSTANTIATE_TEST_SUITE_P(
    FromMeta, KeywordHints,
    ::testing::Values(
        ErrorCase{"#[feldane(defualt)] struct S;", {{"Unknown field: `defualt`. Did you mean `default`?", "defualt"}}},
        ErrorCase{"struct S { #[feldane(defualt, flaten)] a: u8 }",
                  {{"Unknown field: `defualt`. Did you mean `default`?", "defualt"},
                   {"Unknown field: `flaten`. Did you mean `flatten`?", "flaten"}}},
        ErrorCase{"#[feldane(skip)] struct S;", {{"Unknown field: `skip`. `skip` is a field option", "skip"}}},
        ErrorCase{"#[feldane(skip)] enum E { A }",
                  {{"Unknown field: `skip`. `skip` is a field or variant option", "skip"}}},
        ErrorCase{"struct S { #[feldane(rename_all = \"camelCase\")] a: u8 }",
                  {{"Unknown field: `rename_all`. `rename_all` is a container option", "rename_all"}}},
        ErrorCase{"enum E { A { #[feldane(word)] a: u8 } }",
                  {{"Unknown field: `word`. `word` is a variant option", "word"}}},
        ErrorCase{"#[feldane(supports(any), attributes(a))] struct S;",
                  {{"Unknown field: `supports`. `supports` is a container option of `FromDeriveInput` and "
                    "`FromVariant`",
                    "supports"},
                   {"Unknown field: `attributes`. `attributes` is a container option of `FromDeriveInput`, "
                    "`FromField`, `FromVariant`, `FromTypeParam` and `FromAttributes`",
                    "attributes"}}},
        // A raw keyword is written as the user wrote it.
        ErrorCase{"#[feldane(r#skip)] struct S;", {{"Unknown field: `r#skip`. `skip` is a field option", "r#skip"}}},
        // So is a leading `::`, which makes a path that is no keyword.
        ErrorCase{"#[feldane(::default)] struct S;",
                  {{"Unknown field: `::default`. Did you mean `default`?", "::default"}}},
        ErrorCase{"struct S { #[feldane(::skip, ::a::b = 1)] a: u8 }",
                  {{"Unknown field: `::skip`. Did you mean `skip`?", "::skip"},
                   {"Unknown field: `::a::b`. Available values: `alias`, `and_then`, `default`, `flatten`, `map`, "
                    "`multiple`, `rename`, `skip`, `with`",
                    "::a::b"}}},
        ErrorCase{"#[feldane(rename_all = \"camel\")] struct S;",
                  {{"Unknown literal value `camel`. Did you mean `camelCase`?", "\"camel\""}}}));

// A fixture of its own is needed because GoogleTest runs every TEST_P of a suite with every row
// instantiated for it. Sharing `KeywordHints` would read these rows as FromMeta input too.
class OuterKeywordHints : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(OuterKeywordHints, FromDeriveInput) { testing::expect_outer_errors<FdiOptions>(GetParam()); }

// `supports` on a field is called "a container option" without derive names, because
// FromDeriveInput itself reads it on the container; `from_word` is foreign to it and so names
// `FromMeta`. Marks 1 and 2 pick the second and third `default` in the source. The last row writes
// `forward_attrs` so that the error about an unpopulated `attrs` cannot arise.
INSTANTIATE_TEST_SUITE_P(
    FromDeriveInput, OuterKeywordHints,
    ::testing::Values(
        ErrorCase{"#[feldane(from_word = f)] struct S;",
                  {{"Unknown field: `from_word`. `from_word` is a container option of `FromMeta`", "from_word"}}},
        ErrorCase{"#[feldane(supports(struct_nmaed))] struct S;",
                  {{"Unknown literal value `struct_nmaed`. Did you mean `struct_named`?", "struct_nmaed"}}},
        ErrorCase{"#[feldane(attributes(a))] struct S { #[feldane(supports(any))] a: u8 }",
                  {{"Unknown field: `supports`. `supports` is a container option", "supports"}}},
        // `default` can never apply to a magic field; its other keywords
        // stay unread.
        ErrorCase{
            "struct S { #[feldane(default, anything)] ident: I, #[feldane(default = f)] vis: V, "
            "#[feldane(default)] generics: G }",
            {{"`default` cannot be used on the magic field `ident`, which is always filled from the input", "default"},
             {"`default` cannot be used on the magic field `vis`, which is always filled from the input", "default", 1},
             {"`default` cannot be used on the magic field `generics`, which is always filled from the input",
              "default", 2}}},
        ErrorCase{
            "#[feldane(forward_attrs)] struct S { #[feldane(default)] data: D, #[feldane(default)] attrs: A }",
            {{"`default` cannot be used on the magic field `data`, which is always filled from the input", "default"},
             {"`default` cannot be used on the magic field `attrs`, which is always filled from the input", "default",
              1}}}));

// In the FromTypeParam source the word `default` occurs three times: in the first attribute (0),
// as the field's name (1) and in the attribute on `bounds` (2). The second error is therefore
// marked with 2 and not 1.
TEST(MagicFields, DefaultIsRejectedOnEveryDerivesOwn) {
  testing::expect_outer_errors<FromFieldOptions>(
      {"struct S { #[feldane(default)] ty: T }",
       {{"`default` cannot be used on the magic field `ty`, which is always filled from the input", "default"}}});
  testing::expect_outer_errors<FromVariantOptions>(
      {"struct S { #[feldane(default)] fields: F }",
       {{"`default` cannot be used on the magic field `fields`, which is always filled from the input", "default"}}});
  // The field named `default` of FromTypeParam is magic too.
  testing::expect_outer_errors<FromTypeParamOptions>(
      {"struct S { #[feldane(default)] default: D, #[feldane(default)] bounds: B }",
       {{"`default` cannot be used on the magic field `default`, which is always filled from the input", "default"},
        {"`default` cannot be used on the magic field `bounds`, which is always filled from the input", "default",
         2}}});
}

}  // namespace
}  // namespace feldane::options
