// Whole generated impls of `#[derive(FromMeta)]`, compared as token text.
#include <gtest/gtest.h>

#include "generate.hpp"

namespace feldane::testing {
namespace {

// Stands in front of each complete impl spelled out in this file. The comparisons are of whole
// texts, so a change to the emitted attributes breaks them together; `header` in
// impl_bounds_test.cpp spells the same attributes itself and has to change too.
const char* const kHeader = "#[automatically_derived] #[allow(clippy::manual_unwrap_or_default)]";

// Spells the arm of a field that has one name and the plain `from_meta` reader. `name` is used
// twice, as the match pattern and as the key handed to `read_once` for its messages. The trailing
// comma lets arms be joined by plain concatenation: `single_arm("level", "__field_level")` gives
// `"level" => ::feldane::export::read_once(&mut __field_level, &mut __errors, __inner, "level",
// ::feldane::FromMeta::from_meta),`.
std::string single_arm(const char* name, const char* local) {
  return std::string("\"") + name + "\" => ::feldane::export::read_once(&mut " + local +
         ", &mut __errors, __inner, \"" + name + "\", ::feldane::FromMeta::from_meta),";
}

// The type is written out because `from_none` is passed as a function, before any value of the
// field exists. Call this for a field without a default: a field with one gets no such statement
// in the generated code.
std::string presence_check(const char* name, const char* local, const char* type) {
  return std::string("::feldane::export::fill_missing(&mut ") + local + ", &mut __errors, \"" + name + "\", <" + type +
         " as ::feldane::FromMeta>::from_none);";
}

// `arms` must come before `_`, since Rust takes the first arm that matches. `unknown` is the
// statement inside `_`. Errors are pushed and not returned, so one bad item does not hide the
// errors of those after it. The three braces after `unknown` close the `_` arm, the name match and
// the `Meta` arm; the last three close the `Lit` arm, the item match and the loop.
std::string item_loop(const std::string& arms, const std::string& unknown) {
  return "for __item in __items { match *__item { ::feldane::export::NestedMeta::Meta(ref __inner) => {"
         "let __name = ::feldane::util::path_to_string(__inner.path());"
         "match &*::feldane::util::unraw_name(&__name) {" +
         arms + " _ => { " + unknown +
         " } } }"
         "::feldane::export::NestedMeta::Lit(ref __inner) => { "
         "__errors.push(::feldane::Error::unsupported_format(\"literal\").with_span(__inner)); } } }";
}

// One field with a default beside one without shows the two ways a missing item is handled.
// `verbose` has no presence check and ends in `unwrap_or_default()`. `name` goes through
// `fill_missing`, and its `expect` is reached only after `finish()?` has returned early for
// recorded errors, so these three steps must keep their order.
TEST(FromMetaImpl, NamedStruct) {
  Derived d("struct Opts { #[feldane(default)] verbose: bool, name: String }");
  // A local is a pair: a flag that starts `false` and an optional value that starts `None`. The
  // initializers read the value, `.1`. The arms follow the order of the fields, and so do the
  // names offered for an unknown key.
  std::string expected = std::string(kHeader) +
                         "impl ::feldane::FromMeta for Opts {"
                         "fn from_list(__items: &[::feldane::export::NestedMeta]) -> ::feldane::Result<Self> {"
                         "let mut __field_verbose: (::feldane::export::bool, ::feldane::export::Option<bool>) = "
                         "(false, ::feldane::export::None);"
                         "let mut __field_name: (::feldane::export::bool, ::feldane::export::Option<String>) = (false, "
                         "::feldane::export::None);"
                         "let mut __errors = ::feldane::Error::accumulator();" +
                         item_loop(single_arm("verbose", "__field_verbose") + single_arm("name", "__field_name"),
                                   "__errors.push(::feldane::Error::unknown_field_with_alts(&__name, "
                                   "&[\"verbose\", \"name\"]).with_span(__inner));") +
                         presence_check("name", "__field_name", "String") +
                         "__errors.finish()?;"
                         "::feldane::export::Ok(Self {"
                         "verbose: __field_verbose.1.unwrap_or_default(),"
                         "name: __field_name.1.expect(\"Uninitialized fields without defaults were already checked\")"
                         "}) } }";
  // Both sides are brought to canonical form, so spacing and line breaks in the literals don't
  // matter, but the order of tokens does. The expected text is lexed on the way, and a text that
  // does not lex throws instead of comparing unequal.
  EXPECT_EQ(canonical(d.expand()), canonical(expected));
}

// Container options together with a single skipped field. The overrides are wrapped in
// `identity::<fn() -> ...>`, which fixes their signature and takes both a path such as `word_fn`
// and a closure without captures such as `|| None`, since such a closure coerces to a function
// pointer. `check` is chained to the result of `from_list`; the two override bodies end at their
// calls.
TEST(FromMetaImpl, NamedStructWithOverridesDefaultAndTransform) {
  Derived d(R"(#[feldane(default = fresh, and_then = check, from_word = word_fn, from_none = || None)]
    struct Opts { #[feldane(skip)] a: u8 })");
  // The skipped `a` keeps its local but gets no arm and no presence check, so its value stays
  // `None` and `unwrap_or(__default.a)` takes it from the container default. With no name left to
  // offer, the `_` arm uses plain `unknown_field`. `fresh()` is called after `finish()?`, so it
  // does not run when errors were recorded.
  std::string expected =
      std::string(kHeader) +
      "impl ::feldane::FromMeta for Opts {"
      "fn from_word() -> ::feldane::Result<Self> {"
      "::feldane::export::identity::<fn() -> ::feldane::Result<Self>>(word_fn)() }"
      "fn from_none() -> ::feldane::export::Option<Self> {"
      "::feldane::export::identity::<fn() -> ::feldane::export::Option<Self>>(|| None)() }"
      "fn from_list(__items: &[::feldane::export::NestedMeta]) -> ::feldane::Result<Self> {"
      "let mut __field_a: (::feldane::export::bool, ::feldane::export::Option<u8>) = (false, ::feldane::export::None);"
      "let mut __errors = ::feldane::Error::accumulator();" +
      item_loop("", "__errors.push(::feldane::Error::unknown_field(&__name).with_span(__inner));") +
      "__errors.finish()?;"
      "let __default: Self = fresh();"
      "::feldane::export::Ok(Self { a: __field_a.1.unwrap_or(__default.a) })"
      ".and_then(check) } }";
  EXPECT_EQ(canonical(d.expand()), canonical(expected));
}

// A flattened field has no key of its own: items that no arm claims are gathered in `__flatten`
// and read in one go after the loop. They are cloned because the loop sees them through
// references.
TEST(FromMetaImpl, FlattenCollectsUnclaimedItemsAndIsReadBeforeThePresenceChecks) {
  Derived d("struct Opts { a: u8, #[feldane(flatten)] rest: Rest }");
  std::string out = canonical(d.expand());
  EXPECT_NE(
      out.find(fragment(
          "_ => { __flatten.push(::feldane::ast::NestedMeta::Meta(::feldane::export::Clone::clone(__inner))); }")),
      std::string::npos);
  // The search is on characters and not on tokens, so `rest = ` also matches at the end of a
  // longer identifier such as `__field_rest`. The flag is set to `true` whatever `handle` gives
  // for the value. The sibling name `a` is added to the alternatives of an unknown-field error
  // from the flattened type, as that error is about a key that could have been meant for `a`.
  std::size_t flatten = out.find(fragment(R"(rest = (true, __errors.handle(::feldane::FromMeta::from_list(&__flatten)
      .map_err(|e| e.add_sibling_alts_for_unknown_field(&["a"]))));)"));
  std::size_t check = out.find(fragment("::feldane::export::fill_missing(&mut __field_a,"));
  // Both positions are asserted before they are compared. `npos` is the largest `size_t`, so a
  // missing presence check would otherwise count as standing after the flatten read.
  ASSERT_NE(flatten, std::string::npos) << out;
  ASSERT_NE(check, std::string::npos);
  EXPECT_LT(flatten, check);
}

TEST(FromMetaImpl, UnknownNameHandling) {
  // Ignored without a word when unknown fields are allowed; the literal arm stays.
  Derived allowed("#[feldane(allow_unknown_fields)] struct Opts { a: u8 }");
  std::string out = canonical(allowed.expand());
  // This is the `_` arm of `item_loop` with an empty `unknown`: the first brace closes the arm,
  // the next two the name match and the `Meta` arm.
  EXPECT_NE(out.find(fragment("_ => { } } }")), std::string::npos) << out;
  EXPECT_NE(out.find(fragment("unsupported_format(\"literal\")")), std::string::npos);
  // A flattened field collects them even then.
  Derived both("#[feldane(allow_unknown_fields)] struct Opts { #[feldane(flatten)] r: Rest }");
  // The flattened field decides what the `_` arm does: the item is pushed to `__flatten` where the
  // option alone would leave the arm empty.
  EXPECT_NE(canonical(both.expand()).find(fragment("__flatten.push(")), std::string::npos);
}

// Structs without named fields have no item loop. A unit struct is read from the bare word, a
// newtype hands the item to its inner type, and other tuple structs stop the generator.
TEST(FromMetaImpl, UnitNewtypeAndTupleStructs) {
  // `map = tidy` is chained to the `Ok(Marker)` of `from_word`, while `from_none`, which gives an
  // `Option`, is left without it.
  Derived unit("#[feldane(from_none = none_fn, map = tidy)] struct Marker;");
  EXPECT_EQ(canonical(unit.expand()),
            canonical(std::string(kHeader) +
                      "impl ::feldane::FromMeta for Marker {"
                      "fn from_word() -> ::feldane::Result<Self> { (::feldane::export::Ok(Marker)).map(tidy) }"
                      "fn from_none() -> ::feldane::export::Option<Self> {"
                      "::feldane::export::identity::<fn() -> ::feldane::export::Option<Self>>(none_fn)() } }"));

  // No inner type is written in the body: `.map(Wrapper)` lets Rust infer which `from_meta` is
  // called, here that of `Vec<u8>`. An error is given the span of the item before the value is
  // wrapped.
  Derived newtype("struct Wrapper(Vec<u8>);");
  EXPECT_EQ(canonical(newtype.expand()),
            canonical(std::string(kHeader) +
                      "impl ::feldane::FromMeta for Wrapper {"
                      "fn from_meta(__item: &::feldane::export::syn::Meta) -> ::feldane::Result<Self> {"
                      "::feldane::FromMeta::from_meta(__item).map_err(|e| e.with_span(&__item)).map(Wrapper) } }"));

  // The transform comes after `.map(Wrapper)`, so `check` receives a `Wrapper` and not the bare
  // `u8`.
  Derived mapped("#[feldane(and_then = check)] struct Wrapper(u8);");
  EXPECT_NE(canonical(mapped.expand()).find(fragment(".map(Wrapper).and_then(check) }")), std::string::npos);

  // The stop is for a field count other than one: the empty `Nothing()` gets the same message as
  // the pair, though it has no fields.
  for (const char* text : {"struct Pair(u8, u8);", "struct Nothing();"}) {
    Derived d(text);
    EXPECT_EQ(stop_message([&] { d.expand(); }), "Multi-field tuples are not supported") << text;
  }
}

// The enum has two readers. `from_list` wants exactly one nested item and picks the variant by its
// path: no item gives `too_few_items(1)`, two or more give `too_many_items(1)`. `from_string`
// picks by the text of a literal, which can carry no data, so a variant with fields answers there
// with the list form it expects.
TEST(FromMetaImpl, Enum) {
  // One variant of each shape: a unit, a renamed struct variant, a newtype, and a skipped one.
  // `Hidden` must be absent from both matches and from both lists of alternatives.
  Derived d(R"(enum Mode {
    Fast,
    #[feldane(rename = "careful")] Slow { level: u8 },
    Named(String),
    #[feldane(skip)] Hidden,
  })");
  // Without a rename the key is the variant's name in lower case, `Fast` giving `"fast"`. The
  // `careful` arm parses its own tokens and then rebinds `__items` to a reference, so the same
  // item loop as for a struct can run over it. Its `finish` adds `at("careful")` to place the
  // errors in the variant. `named` has one more way out in `from_string`: if `String` has a value
  // for an absent item, that value is wrapped; otherwise the error expects `named(...)`.
  std::string expected =
      std::string(kHeader) +
      "impl ::feldane::FromMeta for Mode {"
      "fn from_list(__outer: &[::feldane::export::NestedMeta]) -> ::feldane::Result<Self> {"
      "match __outer.len() {"
      "0 => ::feldane::export::Err(::feldane::Error::too_few_items(1)),"
      "1 => { if let ::feldane::export::NestedMeta::Meta(ref __nested) = __outer[0] {"
      "let __name = ::feldane::util::path_to_string(__nested.path());"
      "match &*::feldane::util::unraw_name(&__name) {"
      "\"fast\" => { if let ::feldane::export::syn::Meta::Path(_) = *__nested { ::feldane::export::Ok(Mode::Fast) }"
      "  else { ::feldane::export::Err(::feldane::Error::unsupported_format(\"non-path\")) } },"
      "\"careful\" => { if let ::feldane::export::syn::Meta::List(ref __data) = *__nested {"
      "  let __items = "
      "::feldane::export::NestedMeta::parse_meta_list(::feldane::export::Clone::clone(&__data.tokens))?;"
      "  let __items = &__items;"
      "  let mut __errors = ::feldane::Error::accumulator();"
      "  let mut __field_level: (::feldane::export::bool, ::feldane::export::Option<u8>) = (false, "
      "::feldane::export::None);" +
      item_loop(single_arm("level", "__field_level"),
                "__errors.push(::feldane::Error::unknown_field_with_alts(&__name, &[\"level\"]).with_span(__inner));") +
      presence_check("level", "__field_level", "u8") +
      "  __errors.finish().map_err(|e| e.at(\"careful\"))?;"
      "  ::feldane::export::Ok(Mode::Slow { level: __field_level.1.expect(\"Uninitialized fields without defaults were "
      "already checked\") })"
      "} else { ::feldane::export::Err(::feldane::Error::unsupported_format(\"non-list\")) } }"
      "\"named\" => { ::feldane::export::Ok(Mode::Named(::feldane::FromMeta::from_meta(__nested)"
      "  .map_err(|e| e.at(\"named\"))?)) }"
      "_ => ::feldane::export::Err(::feldane::Error::unknown_field_with_alts(&__name,"
      "  &[\"fast\", \"careful\", \"named\"]).with_span(__nested)) }"
      "} else { ::feldane::export::Err(::feldane::Error::unsupported_format(\"literal\")) } }"
      "_ => ::feldane::export::Err(::feldane::Error::too_many_items(1)), } }"
      "fn from_string(lit: &::feldane::export::str) -> ::feldane::Result<Self> { match lit {"
      "\"fast\" => ::feldane::export::Ok(Mode::Fast),"
      "\"careful\" => ::feldane::export::Err("
      "  ::feldane::Error::unsupported_format(\"literal\").expected_list_in(\"careful(...)\")),"
      "\"named\" => { match <String as ::feldane::FromMeta>::from_none() {"
      "  ::feldane::export::Some(__value) => ::feldane::export::Ok(Mode::Named(__value)),"
      "  ::feldane::export::None => ::feldane::export::Err("
      "    ::feldane::Error::unsupported_format(\"literal\").expected_list_in(\"named(...)\")), } }"
      "__other => ::feldane::export::Err("
      "  ::feldane::Error::unknown_value_with_alts(__other, &[\"fast\", \"careful\", \"named\"])) } } }";
  EXPECT_EQ(canonical(d.expand()), canonical(expected));
}

// Without variants there is nothing to suggest, so the error is `unknown_field` and not
// `unknown_field_with_alts` with an empty list.
TEST(FromMetaImpl, EmptyEnumHasNoAlternatives) {
  Derived d("enum Never {}");
  std::string out = canonical(d.expand());
  EXPECT_NE(out.find(fragment("_ => ::feldane::export::Err(::feldane::Error::unknown_field(&__name)"
                              ".with_span(__nested)) }")),
            std::string::npos)
      << out;
  // `__other` stands directly after the opening brace. As a plain binding it matches whatever
  // string comes in, which keeps the match exhaustive without a named arm.
  EXPECT_NE(out.find(fragment("match lit { __other => ")), std::string::npos);
}

// The unit variant marked `word` supplies `from_word`, and the container default supplies
// `from_none`. The other readers stay as they are for an enum without these options, apart from
// the transform.
TEST(FromMetaImpl, EnumWordVariantTransformAndDefault) {
  Derived d(R"(#[feldane(default, map = tidy)] enum Mode { #[feldane(word)] Fast, Slow })");
  std::string out = canonical(d.expand());
  // Every generated reader of the value passes through the transform.
  EXPECT_NE(out.find(fragment("-> ::feldane::Result<Self> { (match __outer.len()")), std::string::npos) << out;
  // The parenthesis is there because of `map`: it wraps the whole match so that the call applies
  // to its result. Without a transform the match stands bare, as in the `Enum` test.
  EXPECT_NE(out.find(fragment("(match lit {")), std::string::npos);
  // The marked variant is turned into a closure giving `Ok(Self::Fast)` and put through the same
  // `identity` form as a `from_word` path. Here the call is followed by `.map(tidy)`.
  EXPECT_NE(out.find(fragment("fn from_word() -> ::feldane::Result<Self> { ::feldane::export::identity::<fn() -> "
                              "::feldane::Result<Self>>(|| ::feldane::export::Ok(Self::Fast))().map(tidy) }")),
            std::string::npos)
      << out;
  // The container default stands for the whole value when it is absent.
  EXPECT_NE(out.find(fragment("fn from_none() -> ::feldane::export::Option<Self> {"
                              "::feldane::export::Some(::feldane::export::Default::default()) }")),
            std::string::npos)
      << out;
  // Overrides stand after from_string.
  EXPECT_LT(out.find("from_string"), out.find("from_word"));
}

// An impl can hold one `from_none`, so the two options compete for it. The explicit function is
// used and `fallback` must not appear anywhere in the output.
TEST(FromMetaImpl, EnumFromNoneOverrideWinsOverTheDefault) {
  Derived d("#[feldane(default = fallback, from_none = none_fn)] enum Mode { Fast }");
  std::string out = canonical(d.expand());
  EXPECT_NE(out.find(fragment("(none_fn)()")), std::string::npos) << out;
  EXPECT_EQ(out.find("fallback"), std::string::npos) << out;
}

// A default for the enum is one whole value and may be another variant, so there are no fields to
// take from it. The required `a` is therefore still checked, and the skipped `b` falls back to the
// default of its type, where a struct would use `unwrap_or(__default.b)`.
TEST(FromMetaImpl, VariantFieldsDoNotInheritTheEnumDefault) {
  Derived d(R"(#[feldane(default)] enum Mode { Slow { a: u8, #[feldane(skip)] b: u8 } })");
  std::string out = canonical(d.expand());
  EXPECT_EQ(out.find("__default"), std::string::npos) << out;
  EXPECT_NE(out.find(fragment("::feldane::export::fill_missing(&mut __field_a, &mut __errors, \"a\", <u8 as "
                              "::feldane::FromMeta>::from_none);")),
            std::string::npos);
  EXPECT_NE(out.find(fragment("b: __field_b.1.unwrap_or_default()")), std::string::npos);
}

// The same order holds inside a variant's arm as in a struct: `__flatten` is declared, then filled
// and read, and the presence checks follow.
TEST(FromMetaImpl, FlattenedFieldInAStructVariantIsRead) {
  Derived d("enum Mode { Slow { a: u8, #[feldane(flatten)] rest: Rest } }");
  std::string out = canonical(d.expand());
  std::size_t flatten = out.find(fragment(
      R"(rest = (true, __errors.handle(::feldane::FromMeta::from_list(&__flatten)
         .map_err(|e| e.add_sibling_alts_for_unknown_field(&["a"]))));)"));
  ASSERT_NE(flatten, std::string::npos) << out;
  EXPECT_LT(flatten, out.find(fragment("::feldane::export::fill_missing(&mut __field_a,")));
  EXPECT_LT(out.find(fragment("let mut __flatten")), flatten);
}

// Tuple variants with two fields or with none stop the generator; a newtype variant does not, as
// the `Enum` test shows. A skipped variant gets no arm, so its shape does not matter and the
// helper returns "".
TEST(FromMetaImpl, VariantStops) {
  Derived pair("enum E { Pair(u8, u8) }");
  EXPECT_EQ(stop_message([&] { pair.expand(); }), "Match arms aren't supported for tuple variants yet");
  Derived empty("enum E { Empty() }");
  EXPECT_EQ(stop_message([&] { empty.expand(); }), "Match arms aren't supported for tuple variants yet");
  Derived skipped("enum E { #[feldane(skip)] Pair(u8, u8), A }");
  EXPECT_EQ(stop_message([&] { skipped.expand(); }), "");
}

// `B` has a named field, yet the impl-wide pieces are empty, because a struct variant declares and
// checks its locals inside its own arm. The loop and the initializers have no enum form at this
// level and stop.
TEST(TraitImplPieces, EnumBodies) {
  Derived d("enum E { A, B { x: u8 } }");
  auto t = d.trait_impl();
  EXPECT_TRUE(t.local_declarations().empty());
  EXPECT_TRUE(t.require_fields().empty());
  EXPECT_TRUE(t.fallback_decl().empty());
  EXPECT_FALSE(t.post_transform_call().has_value());
  EXPECT_EQ(stop_message([&] { t.core_loop(); }), "Core loop on enums isn't supported");
  EXPECT_EQ(stop_message([&] { t.initializers(); }), "Core loop on enums isn't supported");
}

// The generated `Default` carries the span of the `default` keyword, so a compiler error about a
// type without `Default` points at the option that asked for it. `__default` gets the mixed-site
// span of the call site instead, and is found once in the declaration.
TEST(TraitImplPieces, FallbackDeclarationAtTheDefaultKeyword) {
  Derived d("#[feldane(default)] struct S { a: u8 }");
  auto t = d.trait_impl();
  syntax::TokenStream decl = t.fallback_decl();
  EXPECT_EQ(canonical(decl), canonical("let __default: Self = ::feldane::export::Default::default();"));
  EXPECT_EQ(spans_of(decl, "Default"), std::vector<syntax::SpanHandle>{d.source.at("default")});
  EXPECT_EQ(spans_of(decl, "__default"), std::vector<syntax::SpanHandle>{syntax::mixed_site(syntax::kCallSite)});

  // A default given as a string is read as a path and called; the quotes are gone from the output.
  Derived explicit_path("#[feldane(default = \"my::make\")] struct S { a: u8 }");
  EXPECT_EQ(canonical(explicit_path.trait_impl().fallback_decl()), canonical("let __default: Self = my::make();"));
}

// The method name in the chained call is the user's own keyword token, span included, so an error
// about the call can point at the option.
TEST(TraitImplPieces, TransformKeepsTheKeywordAsWritten) {
  Derived d("#[feldane(and_then = check)] struct S { a: u8 }");
  auto call = d.trait_impl().post_transform_call();
  ASSERT_TRUE(call.has_value());
  EXPECT_EQ(canonical(*call), canonical(".and_then(check)"));
  EXPECT_EQ(spans_of(*call, "and_then"), std::vector<syntax::SpanHandle>{d.source.at("and_then")});
}

// The stop depends on the style and not on the number of fields, since the list here is empty.
// `initializers` does not stop; it gives no tokens.
TEST(FieldsGen, StopsForTupleFields) {
  ast::Fields<codegen::Field> tuple(ast::Style::Tuple, {});
  codegen::FieldsGen gen(tuple, false);
  EXPECT_EQ(stop_message([&] { gen.declarations(); }), "FieldsGen doesn't support tuples yet");
  EXPECT_EQ(stop_message([&] { gen.require_fields(); }), "FieldsGen doesn't support tuples for requirement checks");
  EXPECT_TRUE(gen.initializers().empty());
}

// `out` is cleared between the checks so that each comparison sees one piece alone.
// `with_location` adds the `map_err` step in front of `?`, so errors leave with the variant's name
// attached.
TEST(ErrorCode, DeclarationAndChecks) {
  syntax::TokenStream out;
  codegen::ErrorDeclaration{}.to_tokens(out);
  EXPECT_EQ(canonical(out), canonical("let mut __errors = ::feldane::Error::accumulator();"));
  out = {};
  codegen::ErrorCheck{}.to_tokens(out);
  EXPECT_EQ(canonical(out), canonical("__errors.finish()?;"));
  out = {};
  codegen::ErrorCheck::with_location("variant").to_tokens(out);
  EXPECT_EQ(canonical(out), canonical("__errors.finish().map_err(|e| e.at(\"variant\"))?;"));
}

}  // namespace
}  // namespace feldane::testing
