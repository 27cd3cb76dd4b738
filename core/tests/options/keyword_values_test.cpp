// Every value form of feldane's own keywords says what it takes when it is
// given a value of the wrong form: the reader's text, then ". Expected ...",
// at the offending value. One row per form (two where the form fails in two
// ways: a wrong kind of item, a wrong value), each read by the derive that
// reads the keyword.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "options/from_derive.hpp"
#include "options/from_variant.hpp"
#include "options/options_support.hpp"
#include "options/outer_support.hpp"

namespace feldane::options {
namespace {

using testing::ErrorCase;
using testing::Mark;

// Pins the message and the position that a wrongly shaped keyword value produces, for the value
// forms used by three different option readers. Each row names a form, the reader to run, a small
// declaration and the errors expected from it; the test body picks the matching helper from the
// ReadBy value and passes the source and errors on. The rows share no state, so they can be added
// or reordered freely. The reader matters because some keywords, such as `supports`, are known
// only to certain derives, and the expected hint can differ between them.
enum class ReadBy { FromMeta, FromDeriveInput, FromVariant };

// A row must name the reader that knows its keyword; under another one the error would be about
// the keyword and not about its value.
struct ValueCase {
  std::string form;  // the row's name
  ReadBy by;
  std::string source;
  // In the order they are reported. An empty list means that the source must read without an
  // error, as in the `from_ident` row.
  std::vector<Mark> errors;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// of a failing row. It has to stay in the namespace of ValueCase, or the lookup misses it and the
// output falls back to a generic dump.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.form << ": " << c.source; }

class KeywordValues : public ::testing::TestWithParam<ValueCase> {};

// One body serves all rows, so a new form needs a new row and no new test code.
TEST_P(KeywordValues, SayWhatTheFormTakes) {
  const ValueCase& c = GetParam();
  // ErrorCase has no place for the form's name or the reader, so only the source and the marks are
  // carried over.
  const ErrorCase row{c.source, c.errors};
  // There is no default case, so a new ReadBy value needs its own branch here: a row without one
  // would run no check at all and pass.
  switch (c.by) {
    case ReadBy::FromMeta:
      // This helper takes no type argument, since it is tied to the FromMeta reader; the two below
      // are told which options type to use.
      testing::expect_errors(row);
      break;
    case ReadBy::FromDeriveInput:
      // FdiOptions covers the lists `attributes`, `forward_attrs` and `supports`, and also `with`
      // on a forwarded `attrs` field, which takes a path only, while `with` on an ordinary field
      // takes a closure too.
      testing::expect_outer_errors<FdiOptions>(row);
      break;
    case ReadBy::FromVariant:
      // `supports` is tested here again because the shape words differ: the hint for a bad element
      // names `named`, where FdiOptions names `struct_named`.
      testing::expect_outer_errors<FromVariantOptions>(row);
      break;
  }
}

// A value of the wrong kind is blamed at the value, a bare word or a list in place of a value at
// the keyword, and a bad list element at the start of that element. `b =` marks such an element,
// as a lone `b` would first match inside `attributes`. The same literal can go by different names:
// `1` is `int` to the path and boolean readers but `lit` to the callable reader. For `bound = "T"`
// the message quotes `where T`, with the word put in front, while the mark stays on the string as
// written.
INSTANTIATE_TEST_SUITE_P(
    Forms, KeywordValues,
    ::testing::Values(
        ValueCase{"flag, a value",
                  ReadBy::FromMeta,
                  "struct S { #[feldane(flatten = true)] a: A }",
                  {{"Unexpected type `bool`. Expected `flatten` alone.", "true"}}},
        ValueCase{"flag, a list",
                  ReadBy::FromMeta,
                  "struct S { #[feldane(flatten(a))] a: A }",
                  {{"Unexpected meta-item format `list`. Expected `flatten` alone.", "flatten("}}},
        ValueCase{"boolean",
                  ReadBy::FromMeta,
                  "#[feldane(allow_unknown_fields = 1)] struct S;",
                  {{"Unexpected type `int`. Expected a boolean.", "1"}}},
        ValueCase{"boolean, a list",
                  ReadBy::FromMeta,
                  "struct S { #[feldane(multiple(a))] a: A }",
                  {{"Unexpected meta-item format `list`. Expected a boolean.", "multiple("}}},
        ValueCase{"spanned boolean",
                  ReadBy::FromMeta,
                  "struct S { #[feldane(skip = 1)] a: A }",
                  {{"Unexpected type `int`. Expected a boolean.", "1"}}},
        ValueCase{"spanned boolean of a variant",
                  ReadBy::FromMeta,
                  "enum E { #[feldane(word = yes)] A }",
                  {{"Unexpected type `path`. Expected a boolean.", "yes"}}},
        ValueCase{"name, the word",
                  ReadBy::FromMeta,
                  "struct S { #[feldane(rename)] a: A }",
                  {{"Unexpected meta-item format `word`. Expected a string.", "rename"}}},
        ValueCase{"alias, a list",
                  ReadBy::FromMeta,
                  "enum E { #[feldane(alias(b))] A }",
                  {{"Unexpected meta-item format `list`. Expected a string.", "alias"}}},
        ValueCase{"case rule",
                  ReadBy::FromMeta,
                  "#[feldane(rename_all = snake_case)] struct S;",
                  {{"Unexpected type `path`. Expected a string.", "snake_case"}}},
        ValueCase{"default, a value",
                  ReadBy::FromMeta,
                  "struct S { #[feldane(default = 1)] a: A }",
                  {{"Unexpected type `int`. Expected a path.", "1"}}},
        ValueCase{"default, a string holding no path",
                  ReadBy::FromMeta,
                  "#[feldane(default = \"1abc\")] struct S;",
                  {{"Unknown literal value `1abc`. Expected a path.", "\"1abc\""}}},
        ValueCase{"callable",
                  ReadBy::FromMeta,
                  "struct S { #[feldane(with = 1)] a: A }",
                  {{"Unexpected type `lit`. Expected a path or a closure.", "1"}}},
        ValueCase{"callable, the word",
                  ReadBy::FromMeta,
                  "struct S { #[feldane(with)] a: A }",
                  {{"Unexpected meta-item format `word`. Expected a path or a closure.", "with"}}},
        ValueCase{"callable at the keyword",
                  ReadBy::FromMeta,
                  "#[feldane(from_none(f))] struct S;",
                  {{"Unexpected meta-item format `list`. Expected a path or a closure.", "from_none"}}},
        ValueCase{"transform, a closure",
                  ReadBy::FromMeta,
                  "#[feldane(and_then = |v| v)] struct S;",
                  {{"Unexpected type `closure`. Expected a path.", "|v|"}}},
        ValueCase{"transform, a string holding no path",
                  ReadBy::FromMeta,
                  "struct S { #[feldane(map = \"1x\")] a: A }",
                  {{"Unknown literal value `1x`. Expected a path.", "\"1x\""}}},
        ValueCase{"where predicates",
                  ReadBy::FromMeta,
                  "#[feldane(bound = 3)] struct S;",
                  {{"Unexpected type `int`. Expected a string of where predicates.", "3"}}},
        ValueCase{"where predicates, a string holding none",
                  ReadBy::FromMeta,
                  "#[feldane(bound = \"T\")] struct S;",
                  {{"Unknown literal value `where T`. Expected a string of where predicates.", "\"T\""}}},
        ValueCase{"path list",
                  ReadBy::FromDeriveInput,
                  "#[feldane(attributes = \"a\")] struct S;",
                  {{"Unexpected type `string`. Expected a list such as `attributes(...)`.", "\"a\""}}},
        ValueCase{"path list, an element",
                  ReadBy::FromDeriveInput,
                  "#[feldane(attributes(a, b = 1))] struct S;",
                  {{"Unexpected type `non-word`. Expected a path.", "b ="}}},
        ValueCase{"forwarded attributes",
                  ReadBy::FromDeriveInput,
                  "#[feldane(forward_attrs = true)] struct S;",
                  {{"Unexpected type `bool`. Expected a list such as `forward_attrs(...)`.", "true"}}},
        ValueCase{"input shapes",
                  ReadBy::FromDeriveInput,
                  "#[feldane(supports = \"struct_named\")] struct S;",
                  {{"Unexpected type `string`. Expected a list such as `supports(...)`.", "\"struct_named\""}}},
        ValueCase{"input shapes, an element",
                  ReadBy::FromDeriveInput,
                  "#[feldane(supports(struct_named = 1))] struct S;",
                  {{"Unexpected meta-item format `non-word`. Expected a shape word such as `struct_named`.",
                    "struct_named"}}},
        ValueCase{"variant shapes",
                  ReadBy::FromVariant,
                  "#[feldane(supports = named)] struct S;",
                  {{"Unexpected type `path`. Expected a list such as `supports(...)`.", "named"}}},
        ValueCase{"variant shapes, an element",
                  ReadBy::FromVariant,
                  "#[feldane(supports(\"named\"))] struct S;",
                  {{"Unexpected meta-item format `non-word`. Expected a shape word such as `named`.", "\"named\""}}},
        ValueCase{"path of a forwarded field",
                  ReadBy::FromDeriveInput,
                  "#[feldane(forward_attrs)] struct S { #[feldane(with = 1)] attrs: A }",
                  {{"Unexpected type `int`. Expected a path.", "1"}}},
        // `from_ident` reads no value, so no value of it is wrong.
        ValueCase{"from_ident", ReadBy::FromDeriveInput, "#[feldane(from_ident = 1)] struct S;", {}},
        // A reader's hint says more than the form could, and stays.
        ValueCase{"boolean, a hint",
                  ReadBy::FromMeta,
                  "struct S { #[feldane(skip = \"ture\")] a: A }",
                  {{"Unknown literal value `ture`. Did you mean `true`?", "\"ture\""}}},
        ValueCase{"case rule, a hint",
                  ReadBy::FromMeta,
                  "#[feldane(rename_all = \"camel\")] struct S;",
                  {{"Unknown literal value `camel`. Did you mean `camelCase`?", "\"camel\""}}}));

}  // namespace
}  // namespace feldane::options
