/*
 * Pins down how errors are built, located, combined and printed. An error starts from a
 * constructor for its kind, gathers a path through `at` and `prepend_at` and a span through
 * `with_span`, and may be bundled with others by `multiple` into a tree. The tests then take such
 * trees apart with `into_vec`, `flatten` and `into_iter`, which differ in depth and in what
 * becomes of the outer path. The last tests add suggestions from sibling names afterwards, which
 * must leave paths, spans and other kinds as they were.
 */
#include "error/error.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/stop.hpp"
#include "error/error_test_support.hpp"
#include "syntax/lexer.hpp"
#include "syntax/parse.hpp"

namespace feldane {
namespace {

using testing::displays;
using testing::hand_path;

TEST(ErrorMessages, EveryKindDisplaysItsText) {
  struct Case {
    Error error;
    std::string text;
  };
  // Given `rename`, `default`, the list of alternatives prints as `default`, `rename`, so it is
  // sorted; one close name replaces the whole list, and no candidates leave no hint at all. The
  // largest 64-bit count must print in full as an unsigned number. A nested Multiple prints its
  // own parentheses, with its location after them.
  const Case cases[] = {
      {Error::custom("anything `at all`"), "anything `at all`"},
      {Error::custom(""), ""},
      {Error::duplicate_field("rename"), "Duplicate field `rename`"},
      {Error::duplicate_field_path(hand_path({"a", "b"}, true)), "Duplicate field `a::b`"},
      {Error::missing_field("name"), "Missing field `name`"},
      {Error::unknown_field("x"), "Unknown field: `x`"},
      {Error::unknown_field_path(hand_path({"serde", "rename"})), "Unknown field: `serde::rename`"},
      {Error::unknown_field_with_alts("renam", {"rename", "default"}),
       "Unknown field: `renam`. Did you mean `rename`?"},
      {Error::unknown_field_with_alts("xyz", {"rename", "default"}),
       "Unknown field: `xyz`. Available values: `default`, `rename`"},
      {Error::unknown_field_with_alts("renam", {}), "Unknown field: `renam`"},
      {Error::unknown_field_path_with_alts(hand_path({"renam"}), {"rename"}),
       "Unknown field: `renam`. Did you mean `rename`?"},
      {Error::unsupported_format("word"), "Unexpected meta-item format `word`"},
      {Error::unsupported_shape("enum"), "Unsupported shape `enum`"},
      {Error::unsupported_shape_with_expected("enum", "struct with named fields"),
       "Unsupported shape `enum`. Expected struct with named fields."},
      {Error::unexpected_type("int"), "Unexpected type `int`"},
      {Error::unknown_value("yes"), "Unknown literal value `yes`"},
      {Error::too_few_items(2), "Too few items: Expected at least 2"},
      {Error::too_many_items(18446744073709551615u), "Too many items: Expected no more than 18446744073709551615"},
      {Error::multiple({Error::missing_field("a").at("x"), Error::unknown_field("b")}),
       "Multiple errors: (Missing field `a` at x, Unknown field: `b`)"},
      {Error::multiple(
           {Error::custom("one"), Error::multiple({Error::custom("two"), Error::custom("three").at("y")}).at("z")}),
       "Multiple errors: (one, Multiple errors: (two, three at y) at z)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.display(), c.text);
    // These constructors are given no token, so the error has no span until one is set. The
    // literal and expression constructors tested further down take theirs from the node.
    EXPECT_FALSE(c.error.has_span()) << c.text;
    EXPECT_TRUE(c.error.locations().empty() || c.error.kind().tag == ErrorKind::Tag::Multiple) << c.text;
  }
}

TEST(ErrorMessages, UnknownFieldKeepsNameAndSuggestionApart) {
  const Error e = Error::unknown_field_with_alts("renam", {"default", "rename"});
  // Fatal on a mismatch, because the next line dereferences the member that belongs to this kind.
  ASSERT_EQ(e.kind().tag, ErrorKind::Tag::UnknownField);
  const ErrorUnknownField& f = *e.kind().unknown_field;
  EXPECT_EQ(f.name, "renam");
  ASSERT_TRUE(f.suggestion.has_value());
  EXPECT_EQ(f.suggestion->candidate, "rename");
  EXPECT_GT(f.suggestion->similarity, 0.8);
  // The suggestion is displayed as given: `a` and `b` have nothing in common, so the similarity is
  // not worked out again when printing.
  EXPECT_EQ(ErrorUnknownField("a", Suggestion{0.9, "b"}).display(), "Unknown field: `a`. Did you mean `b`?");
}

TEST(ErrorMessages, LiteralKindWords) {
  using syntax::LitKind;
  // The spans differ from row to row, so a span taken from anywhere but the literal itself would
  // show.
  const std::pair<syntax::Lit, std::string_view> cases[] = {
      {{LitKind::Str, "\"a\"", 3}, "string"},      {{LitKind::ByteStr, "b\"a\"", 4}, "byte string"},
      {{LitKind::CStr, "c\"a\"", 5}, "c string"},  {{LitKind::Byte, "b'a'", 6}, "byte"},
      {{LitKind::Char, "'a'", 7}, "char"},         {{LitKind::Int, "1", 8}, "int"},
      {{LitKind::Float, "1.5", 9}, "float"},       {{LitKind::Bool, "true", 10}, "bool"},
      {{LitKind::Verbatim, "1e", 11}, "verbatim"},
  };
  for (const auto& [lit, word] : cases) {
    const Error e = Error::unexpected_lit_type(lit);
    EXPECT_EQ(e.display(), "Unexpected type `" + std::string(word) + "`");
    EXPECT_EQ(e.explicit_span(), Span::of(lit.span)) << word;
  }
}

TEST(ErrorMessages, LiteralSuffixNamesTheSuffixAndTheKind) {
  using syntax::LitKind;
  // The suffix begins after the closing delimiter, which for a raw string includes its hashes:
  // `r#"a"#_x1` gives `_x1`. In `'\''q` the escaped quote does not end the literal, and `é` shows
  // that a suffix need not be ASCII. For `5ms` it begins where the digits end, and the message
  // switches to "an int".
  const std::pair<syntax::Lit, std::string_view> cases[] = {
      {{LitKind::Str, "\"a\"y", 3}, "Unexpected suffix `y` on a string. Expected a string without a suffix."},
      {{LitKind::Str, "r#\"a\"#_x1", 4}, "Unexpected suffix `_x1` on a string. Expected a string without a suffix."},
      {{LitKind::ByteStr, "br\"a\"s", 5},
       "Unexpected suffix `s` on a byte string. Expected a byte string without a suffix."},
      {{LitKind::CStr, "c\"a\"s", 6}, "Unexpected suffix `s` on a c string. Expected a c string without a suffix."},
      {{LitKind::Byte, "b'a'é", 7}, "Unexpected suffix `é` on a byte. Expected a byte without a suffix."},
      {{LitKind::Char, "'\\''q", 8}, "Unexpected suffix `q` on a char. Expected a char without a suffix."},
      {{LitKind::Int, "5ms", 9}, "Unexpected suffix `ms` on an int. Expected an int without a suffix."},
  };
  for (const auto& [lit, message] : cases) {
    const Error e = Error::unexpected_lit_suffix(lit);
    EXPECT_EQ(e.display(), message);
    EXPECT_EQ(e.explicit_span(), Span::of(lit.span)) << message;
  }
}

TEST(ErrorMessages, ExpressionKindWordAndSpan) {
  // Parsed for real, so the span is the one the parser reports for the node.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a::b", "path"},    {"1", "lit"},        {"x.f()", "method_call"},    {"(a)", "paren"},
      {"[1, 2]", "array"}, {"a + b", "binary"}, {"&raw const x", "unknown"}, {"x?", "try"},
  };
  for (const auto& [text, word] : cases) {
    SCOPED_TRACE(std::string(text));
    // Gives all tokens the handle 7, so the node's span is expected to be 7 at both ends however
    // many tokens it covers.
    auto tokens = syntax::lex_at(text, 7);
    ASSERT_TRUE(tokens.ok());
    auto expr = syntax::parse_all(tokens->view(), syntax::parse_expr);
    ASSERT_TRUE(expr.ok()) << expr.error().message();
    const Error e = Error::unexpected_expr_type(*expr);
    EXPECT_EQ(e.display(), "Unexpected type `" + std::string(word) + "`");
    EXPECT_EQ(e.explicit_span(), Span::of(7));
  }
}

TEST(ErrorMessages, UnknownStringValueIsDecodedAndSpanned) {
  using syntax::LitKind;
  // An ordinary string is unescaped, so `\t` becomes a tab and `\"` a quote. A raw string keeps
  // its backslash and `n` as two characters, and a suffix is left out of the value.
  const std::pair<syntax::Lit, std::string_view> cases[] = {
      {{LitKind::Str, "\"a b\"", 2}, "a b"},
      {{LitKind::Str, "\"tab\\there \\\"q\\\"\"", 3}, "tab\there \"q\""},
      {{LitKind::Str, "r#\"raw \\n\"#", 4}, "raw \\n"},
      {{LitKind::Str, "\"suffixed\"xy", 5}, "suffixed"},
  };
  for (const auto& [lit, value] : cases) {
    const Error e = Error::unknown_lit_str_value(lit);
    EXPECT_EQ(e.display(), "Unknown literal value `" + std::string(value) + "`");
    EXPECT_EQ(e.explicit_span(), Span::of(lit.span));
  }
}

TEST(ErrorMultiple, ZeroStopsOneIsUnchangedMoreNest) {
  try {
    (void)Error::multiple({});
    // Reached when `multiple` returns normally for an empty list; it is expected to throw Stop
    // instead, as there is no error it could stand for.
    FAIL() << "no stop";
  } catch (const Stop& s) {
    EXPECT_EQ(s.message(), "Can't deal with 0 errors");
  }

  // A single member comes back as itself, with its kind, path and span, so callers can bundle
  // whatever they have without adding a level.
  Error one = Error::multiple({Error::missing_field("a").with_span(Span::of(4)).at("x")});
  EXPECT_EQ(one.kind().tag, ErrorKind::Tag::MissingField);
  EXPECT_EQ(one.display(), "Missing field `a` at x");
  EXPECT_EQ(one.explicit_span(), Span::of(4));
  EXPECT_EQ(one.len(), 1u);

  const Error nested = Error::multiple({
      Error::multiple({Error::custom("a"), Error::custom("b")}),
      Error::custom("c"),
      Error::multiple({Error::custom("d"), Error::multiple({Error::custom("e"), Error::custom("f")})}),
  });
  // `len` counts leaves through all levels, here 2 + 1 + 3 = 6, whereas `errors` holds the three
  // direct members.
  EXPECT_EQ(nested.len(), 6u);
  EXPECT_EQ(nested.kind().errors.size(), 3u);
  EXPECT_EQ(Error::custom("x").len(), 1u);
}

TEST(ErrorLocations, AtAndPrependAtBuildThePathOutward) {
  // Each `at` puts its segment in front, so the calls run from the innermost place outward while
  // the stored path reads from the outside in.
  const Error e = Error::missing_field("b").at("inner").at("outer");
  EXPECT_EQ(e.locations(), (Vec<std::string>{"outer", "inner"}));
  EXPECT_EQ(e.display(), "Missing field `b` at outer/inner");

  Error same = Error::custom("x").at("a").prepend_at({});
  EXPECT_EQ(same.locations(), Vec<std::string>{"a"});
  // A whole prefix keeps its own order in front of the existing path: `p`, `q[2]`, then `a`. An
  // empty prefix, as above, changes nothing.
  const Error longer = std::move(same).prepend_at({"p", "q[2]"});
  EXPECT_EQ(longer.display(), "x at p/q[2]/a");
}

TEST(ErrorSpans, FirstSpanWins) {
  const Error none = Error::custom("x");
  EXPECT_FALSE(none.has_span());
  EXPECT_EQ(none.explicit_span(), std::nullopt);
  // `span` falls back to the call site, so it cannot tell a missing span from a real one;
  // `explicit_span` and `has_span` can.
  EXPECT_EQ(none.span(), Span::call_site());

  // The second call has no effect. An outer caller can therefore add a broad span as a fallback
  // without losing the precise one set closer to the mistake.
  const Error set = Error::custom("x").with_span(Span{3, 5}).with_span(Span::of(9));
  EXPECT_TRUE(set.has_span());
  EXPECT_EQ(set.explicit_span(), (Span{3, 5}));
  EXPECT_EQ(set.span(), (Span{3, 5}));

  const Error from_node = Error::custom("x").with_span_of(syntax::Ident{"a", 12});
  EXPECT_EQ(from_node.explicit_span(), Span::of(12));
  // Locations and spans are independent of each other.
  EXPECT_EQ(Error::custom("x").at("a").with_span(Span::of(1)).at("b").display(), "x at b/a");
}

// Three direct members holding four leaves, with and without paths and spans of their own, so the
// three ways of taking a tree apart give different results. The value is built anew on each call,
// since those methods consume it.
Error sample_multiple() {
  // outer: [x: "m1" @2, "m2", inner: ["m3" @4, y: "m4"]] with a span of its own.
  return Error::multiple(
             {
                 Error::custom("m1").with_span(Span::of(2)).at("x"),
                 Error::custom("m2"),
                 Error::multiple({Error::custom("m3").with_span(Span::of(4)), Error::custom("m4").at("y")}).at("inner"),
             })
      .with_span(Span::of(99))
      .at("outer");
}

TEST(ErrorFlatten, IntoVecAppliesOuterPathsToLeaves) {
  Vec<Error> leaves = sample_multiple().into_vec();
  // The paths add up on the way down: `m4` gets `outer`, `inner` and its own `y`, while `m2`,
  // which has no path, ends up with `outer` alone.
  EXPECT_EQ(displays(leaves),
            (std::vector<std::string>{"m1 at outer/x", "m2 at outer", "m3 at outer/inner", "m4 at outer/inner/y"}));
  ASSERT_EQ(leaves.size(), 4u);
  // Each leaf keeps its own span; the Multiple's span is not handed down.
  EXPECT_EQ(leaves[0].explicit_span(), Span::of(2));
  EXPECT_FALSE(leaves[1].has_span());
  EXPECT_EQ(leaves[2].explicit_span(), Span::of(4));
  EXPECT_FALSE(leaves[3].has_span());

  // An error that is not a Multiple gives a list of just itself, with path and span unchanged.
  const Vec<Error> single = Error::custom("s").with_span(Span::of(6)).at("a").into_vec();
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].display(), "s at a");
  EXPECT_EQ(single[0].explicit_span(), Span::of(6));
}

TEST(ErrorFlatten, FlattenGivesOneLevel) {
  const Error flat = sample_multiple().flatten();
  ASSERT_EQ(flat.kind().tag, ErrorKind::Tag::Multiple);
  // The outer path has moved into the leaves; left on the Multiple as well it would be printed
  // twice. The outer span 99 is dropped, as the next line shows.
  EXPECT_TRUE(flat.locations().empty());
  EXPECT_FALSE(flat.has_span());
  EXPECT_EQ(flat.len(), 4u);
  for (const Error& e : flat.kind().errors) EXPECT_NE(e.kind().tag, ErrorKind::Tag::Multiple);
  EXPECT_EQ(flat.display(), "Multiple errors: (m1 at outer/x, m2 at outer, m3 at outer/inner, m4 at outer/inner/y)");

  // A single leaf is not wrapped in a Multiple, so its text has no "Multiple errors" around it.
  const Error lone = Error::custom("s").at("a").flatten();
  EXPECT_EQ(lone.display(), "s at a");
}

TEST(ErrorFlatten, IterationYieldsMembersWithoutTheOuterPath) {
  // Goes down one level only: the inner Multiple stays whole, and `outer` is lost because it is
  // not passed to the members. Use `into_vec` where the full path is needed.
  Vec<Error> members = sample_multiple().into_iter();
  EXPECT_EQ(displays(members), (std::vector<std::string>{"m1 at x", "m2", "Multiple errors: (m3, m4 at y) at inner"}));
  const Vec<Error> itself = Error::custom("s").at("a").into_iter();
  EXPECT_EQ(displays(itself), std::vector<std::string>{"s at a"});
}

TEST(ErrorFromParse, KeepsMessageAndSpan) {
  syntax::ParseError pe(Span{3, 4}, "expected identifier");
  pe.combine(syntax::ParseError(Span::of(8), "unexpected token"));

  // Takes the first of the combined parse errors and leaves out the rest; `from_parse_errors`
  // below turns each of them into a member.
  const Error first = Error::from_parse(pe);
  EXPECT_EQ(first.kind().tag, ErrorKind::Tag::Custom);
  EXPECT_EQ(first.display(), "expected identifier");
  EXPECT_EQ(first.explicit_span(), (Span{3, 4}));
  EXPECT_TRUE(first.locations().empty());

  const Error all = Error::from_parse_errors(pe);
  // Works on a copy, because `into_iter` consumes the error and `all` is const.
  Vec<Error> parts = Error(all).into_iter();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[1].display(), "unexpected token");
  EXPECT_EQ(parts[1].explicit_span(), Span::of(8));
  // One parse error stays a plain error, following the rule of `multiple` for a single member.
  EXPECT_EQ(Error::from_parse_errors(syntax::ParseError(Span::of(1), "m")).display(), "m");
}

// The pointer leads into `e` and is valid as long as `e` is. Null means either another kind of
// error or an unknown field without a suggestion.
const std::string* suggestion_of(const Error& e) {
  const auto& f = e.kind().unknown_field;
  return f && f->suggestion ? &f->suggestion->candidate : nullptr;
}

TEST(ErrorSiblingAlts, SiblingReplacesOnlyAStrictlyWeakerSuggestion) {
  struct Case {
    const char* what;
    Error error;
    Vec<std::string_view> siblings;
    std::string expected;
  };
  // `foo` is equally close to `fob` and `fod`, about 0.82 each, so the sibling does not displace
  // the earlier suggestion. The two `renamx` rows swap the same pair of names and both end with
  // `renamy`, so similarity decides and not the order of arrival. When nothing is close, the
  // siblings are listed instead.
  Case cases[] = {
      {"none before",
       Error::unknown_field("renam"),
       {"rename", "other"},
       "Unknown field: `renam`. Did you mean `rename`?"},
      {"no sibling close", Error::unknown_field("renam"), {"xyz"}, "Unknown field: `renam`. Available values: `xyz`"},
      {"no siblings",
       Error::unknown_field_with_alts("renam", {"rename"}),
       {},
       "Unknown field: `renam`. Did you mean `rename`?"},
      {"closer sibling",
       Error::unknown_field_with_alts("renamx", {"renamed"}),
       {"renamy"},
       "Unknown field: `renamx`. Did you mean `renamy`?"},
      {"weaker sibling",
       Error::unknown_field_with_alts("renamx", {"renamy"}),
       {"renamed"},
       "Unknown field: `renamx`. Did you mean `renamy`?"},
      {"tie keeps the first",
       Error::unknown_field_with_alts("foo", {"fob"}),
       {"fod"},
       "Unknown field: `foo`. Did you mean `fob`?"},
      {"other kinds untouched", Error::missing_field("renam"), {"rename"}, "Missing field `renam`"},
  };
  for (auto& c : cases) {
    // The call consumes the error, which is why the table is not const and its rows are moved
    // from.
    EXPECT_EQ(std::move(c.error).add_sibling_alts_for_unknown_field(c.siblings).display(), c.expected) << c.what;
  }
}

TEST(ErrorSiblingAlts, ReachesIntoMultipleAndKeepsTheRest) {
  // The custom error carries the same word as the unknown field but must not change, since the
  // kind decides and not the text. `defaul` sits one Multiple deeper and shows that the search
  // descends.
  const Error e = Error::multiple({
                                      Error::unknown_field("renam").with_span(Span::of(3)).at("a"),
                                      Error::custom("renam"),
                                      Error::multiple({Error::missing_field("x"), Error::unknown_field("defaul")}),
                                  })
                      .at("top")
                      .add_sibling_alts_for_unknown_field({"default", "rename"});
  EXPECT_EQ(e.locations(), Vec<std::string>{"top"});
  // Flattening a copy exposes the nested errors together with their paths, so the test can check
  // that `top` and `a` survived the added suggestions.
  Vec<Error> leaves = Error(e).into_vec();
  EXPECT_EQ(displays(leaves), (std::vector<std::string>{"Unknown field: `renam`. Did you mean `rename`? at top/a",
                                                        "renam at top", "Missing field `x` at top",
                                                        "Unknown field: `defaul`. Did you mean `default`? at top"}));
  EXPECT_EQ(leaves[0].explicit_span(), Span::of(3));
  // Fatal on null, because the next line dereferences the pointer.
  ASSERT_NE(suggestion_of(leaves[3]), nullptr);
  EXPECT_EQ(*suggestion_of(leaves[3]), "default");
}

}  // namespace
}  // namespace feldane
