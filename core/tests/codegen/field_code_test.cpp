// The per-field pieces of a generated reader, read from real field options.
#include <gtest/gtest.h>

#include "codegen/field.hpp"
#include "generate.hpp"

namespace feldane::testing {
namespace {

using codegen::Field;

// Returns a reference into `t`, so callers keep the impl in a named variable. The derived input
// has to be a struct, and at() throws when `i` is past the last field.
const Field& field(const codegen::TraitImpl& t, std::size_t i) { return t.data.as_struct()->fields.at(i); }

// Asks a piece only for to_tokens(), so pieces of different types can share it. Expected and
// actual code both go through canonical(), which keeps layout out of the comparison. A piece that
// writes no tokens gives an empty string.
template <class Piece>
std::string text(const Piece& piece) {
  syntax::TokenStream out;
  piece.to_tokens(out);
  return canonical(out);
}

// The slot of an ordinary field is a pair of a seen flag and an optional value, which lets a
// repeated item be told from a first one. A `multiple` field has no flag, as repeats simply go
// into its vector.
TEST(FieldCode, Declarations) {
  Derived d(R"(struct S {
    a: u8,
    #[feldane(multiple)] b: Vec<String>,
    #[feldane(flatten)] c: Inner,
    #[feldane(skip)] d: u8,
  })");
  auto t = d.trait_impl();
  EXPECT_EQ(text(field(t, 0).as_declaration()),
            canonical("let mut __field_a: (::feldane::export::bool, ::feldane::export::Option<u8>) = (false, "
                      "::feldane::export::None);"));
  EXPECT_EQ(text(field(t, 1).as_declaration()),
            canonical("let mut __field_b: Vec<String> = ::feldane::export::Default::default();"));
  EXPECT_EQ(
      text(field(t, 2).as_declaration()),
      canonical("let mut __field_c: (::feldane::export::bool, ::feldane::export::Option<Inner>) = (false, "
                "::feldane::export::None);"
                "let mut __flatten: ::feldane::export::Vec<::feldane::ast::NestedMeta> = ::feldane::export::vec![];"));
  // A skipped field still needs its slot, because its initializer can read it, as in
  // `__field_c.1.unwrap_or(__default.c)`.
  EXPECT_EQ(text(field(t, 3).as_declaration()),
            canonical("let mut __field_d: (::feldane::export::bool, ::feldane::export::Option<u8>) = (false, "
                      "::feldane::export::None);"));
}

TEST(FieldCode, MatchArms) {
  Derived d(R"(struct S {
    #[feldane(rename = "the_a")] a: u8,
    #[feldane(multiple, with = read_b, map = fix)] b: Vec<String>,
    #[feldane(skip)] c: u8,
    #[feldane(flatten)] e: Inner,
  })");
  auto t = d.trait_impl();
  // The rename changes the matched key and the name used in errors; the local variable keeps the
  // field's own name.
  EXPECT_EQ(text(field(t, 0).as_match()),
            canonical(R"("the_a" => ::feldane::export::read_once(&mut __field_a, &mut __errors,
                __inner, "the_a", ::feldane::FromMeta::from_meta),)"));
  // The index is the vector's length before the push, so a failure on the first item is placed at
  // `b[0]`. `map(fix)` acts on the value before it is stored, and a failed item is not pushed.
  EXPECT_EQ(text(field(t, 1).as_match()),
            canonical(R"("b" => { let __len = __field_b.len(); if let ::feldane::export::Some(__val) = __errors.handle(
                ::feldane::export::identity::<fn(&::syn::Meta) -> ::feldane::Result<_>>(read_b)(__inner).map(fix)
                .map_err(|e| e.with_span(&__inner).at(::feldane::export::format!("{}[{}]", "b", __len)))) { __field_b.push(__val); } })"));
  // A skipped field cannot be set by an item, and a flattened one is filled from `__flatten`, so
  // neither gets an arm.
  EXPECT_EQ(text(field(t, 2).as_match()), "");
  EXPECT_EQ(text(field(t, 3).as_match()), "");
}

// A field read by its type's own reader without a transform hands the item
// to a runtime step; a `with` reader or a transform keeps the arm written
// out around the identity call.
TEST(FieldCode, MatchArmsOfEachReaderForm) {
  Derived d(R"(struct S {
    #[feldane(multiple)] a: Vec<u8>,
    #[feldane(with = read_b)] b: u8,
    #[feldane(map = fix)] c: u8,
  })");
  auto t = d.trait_impl();
  EXPECT_EQ(text(field(t, 0).as_match()),
            canonical(R"("a" => { if let ::feldane::export::Some(__val) = ::feldane::export::read_nth(&mut __errors,
                __inner, "a", __field_a.len(), ::feldane::FromMeta::from_meta) { __field_a.push(__val); } })"));
  // The flag becomes true even if the reader fails and handle() returns none. A second item is
  // then reported as a duplicate, whether or not the first could be read.
  EXPECT_EQ(text(field(t, 1).as_match()), canonical(R"("b" => { if !__field_b.0 { __field_b = (true, __errors.handle(
                ::feldane::export::identity::<fn(&::syn::Meta) -> ::feldane::Result<_>>(read_b)(__inner)
                .map_err(|e| e.with_span(&__inner).at("b")))); }
              else { __errors.push(::feldane::Error::duplicate_field("b").with_span(&__inner)); } })"));
  EXPECT_EQ(text(field(t, 2).as_match()), canonical(R"("c" => { if !__field_c.0 { __field_c = (true, __errors.handle(
                ::feldane::export::identity::<fn(&::syn::Meta) -> ::feldane::Result<_>>(::feldane::FromMeta::from_meta)
                (__inner).map(fix).map_err(|e| e.with_span(&__inner).at("c")))); }
              else { __errors.push(::feldane::Error::duplicate_field("c").with_span(&__inner)); } })"));
}

TEST(FieldCode, PresenceChecks) {
  Derived d(R"(struct S {
    #[feldane(rename = "x")] a: Option<u8>,
    #[feldane(multiple)] b: Vec<u8>,
    #[feldane(default)] c: u8,
    #[feldane(skip)] e: u8,
  })");
  auto t = d.trait_impl();
  // from_none is passed with the field's type, so the type itself supplies what a missing item
  // means. The name is the renamed `x`, the one users write.
  EXPECT_EQ(text(field(t, 0).as_presence_check()),
            canonical(R"(::feldane::export::fill_missing(&mut __field_a, &mut __errors, "x",
                <Option<u8> as ::feldane::FromMeta>::from_none);)"));
  // An empty vector is a valid result, a default is supplied by the initializer, and a skipped
  // field cannot be given at all, so none of the three has an absence to report.
  EXPECT_EQ(text(field(t, 1).as_presence_check()), "");
  EXPECT_EQ(text(field(t, 2).as_presence_check()), "");
  EXPECT_EQ(text(field(t, 3).as_presence_check()), "");
}

TEST(FieldCode, FlattenInitializerWithAndWithoutSiblings) {
  Derived d("struct S { #[feldane(flatten)] inner: Inner }");
  auto t = d.trait_impl();
  // With no sibling names there is nothing to add to an unknown-field error, so the map_err call
  // is left out.
  EXPECT_EQ(text(field(t, 0).as_flatten_initializer({})),
            canonical("__field_inner = (true, __errors.handle(::feldane::FromMeta::from_list(&__flatten)));"));
  EXPECT_EQ(text(field(t, 0).as_flatten_initializer({"a", "b"})),
            canonical(R"(__field_inner = (true, __errors.handle(::feldane::FromMeta::from_list(&__flatten)
                .map_err(|e| e.add_sibling_alts_for_unknown_field(&["a", "b"]))));)"));
}

TEST(FieldCode, Initializers) {
  Derived d(R"(struct S {
    a: u8,
    #[feldane(multiple)] b: Vec<u8>,
    #[feldane(multiple, default = more)] c: Vec<u8>,
    #[feldane(default)] e: u8,
    #[feldane(default = "make")] f: u8,
  })");
  auto t = d.trait_impl();
  // expect() relies on the presence check having run before: an empty slot must already have
  // become an error by the time the struct is built.
  EXPECT_EQ(text(field(t, 0).as_initializer()),
            canonical(R"(a: __field_a.1.expect("Uninitialized fields without defaults were already checked"))"));
  EXPECT_EQ(text(field(t, 1).as_initializer()), canonical("b: __field_b"));
  // Without a seen flag, emptiness is the only sign that no item was stored, so the default
  // replaces an empty vector.
  EXPECT_EQ(text(field(t, 2).as_initializer()), canonical("c: if __field_c.is_empty() { more() } else { __field_c }"));
  EXPECT_EQ(text(field(t, 3).as_initializer()), canonical("e: __field_e.1.unwrap_or_default()"));
  EXPECT_EQ(text(field(t, 4).as_initializer()), canonical("f: __field_f.1.unwrap_or_else(make)"));
}

TEST(FieldCode, ContainerDefaultIsInheritedByFieldsWithoutTheirOwn) {
  Derived d(R"(#[feldane(default)] struct S { a: u8, #[feldane(default = zero)] b: u8, #[feldane(skip)] c: u8 })");
  auto t = d.trait_impl();
  // The fallback is the matching field of one `__default` value. A field's own default comes
  // first, as `b` shows, and a skipped field also takes its part of the container's.
  EXPECT_EQ(text(field(t, 0).as_initializer()), canonical("a: __field_a.1.unwrap_or(__default.a)"));
  EXPECT_EQ(text(field(t, 1).as_initializer()), canonical("b: __field_b.1.unwrap_or_else(zero)"));
  EXPECT_EQ(text(field(t, 2).as_initializer()), canonical("c: __field_c.1.unwrap_or(__default.c)"));
}

TEST(FieldCode, NamesLeaveOutSkippedAndFlattenedFields) {
  Derived d(R"(#[feldane(rename_all = "camelCase")] struct S {
    some_field: u8, #[feldane(skip)] b: u8, #[feldane(flatten)] c: Inner, #[feldane(rename = "D")] d: u8 })");
  auto t = d.trait_impl();
  // rename_all turns `some_field` into `someField`, while an explicit rename is kept as written:
  // `D` does not become `d`.
  EXPECT_EQ(field(t, 0).as_name(), "someField");
  EXPECT_EQ(field(t, 1).as_name(), std::nullopt);
  EXPECT_EQ(field(t, 2).as_name(), std::nullopt);
  EXPECT_EQ(field(t, 3).as_name(), "D");
}

// Type errors in generated code must point at what the user wrote: the
// reader at the `with` expression, the fallback at the field type, the
// default initializer at the default.
TEST(FieldCode, SpansPointAtTheUsersTokens) {
  Derived d(R"(struct S {
    #[feldane(with = read_a)] a: u8,
    b: Text,
    #[feldane(default = make_c)] c: u8,
    #[feldane(default)] e: u8,
  })");
  const Source& src = d.source;
  auto t = d.trait_impl();

  syntax::TokenStream arm;
  field(t, 0).as_match().to_tokens(arm);
  // Comparing with a one-element list also checks that the word is found once in the arm. The
  // wrapping identity and map_err calls carry the reader's span, so a type mismatch there is shown
  // at `read_a`.
  EXPECT_EQ(spans_of(arm, "identity"), std::vector<syntax::SpanHandle>{src.at("read_a")});
  EXPECT_EQ(spans_of(arm, "read_a"), std::vector<syntax::SpanHandle>{src.at("read_a")});
  EXPECT_EQ(spans_of(arm, "map_err"), std::vector<syntax::SpanHandle>{src.at("read_a")});
  // The duplicate-field branch is not part of the reader.
  EXPECT_EQ(spans_of(arm, "duplicate_field"), std::vector<syntax::SpanHandle>{syntax::kCallSite});

  syntax::TokenStream default_reader;
  field(t, 1).as_match().to_tokens(default_reader);
  EXPECT_EQ(spans_of(default_reader, "from_meta"), std::vector<syntax::SpanHandle>{src.at("Text")});
  EXPECT_EQ(spans_of(default_reader, "read_once"), std::vector<syntax::SpanHandle>{syntax::kCallSite});

  syntax::TokenStream check;
  field(t, 1).as_presence_check().to_tokens(check);
  EXPECT_EQ(spans_of(check, "from_none"), std::vector<syntax::SpanHandle>{src.at("Text")});
  EXPECT_EQ(spans_of(check, "fill_missing"), std::vector<syntax::SpanHandle>{syntax::kCallSite});

  syntax::TokenStream init;
  field(t, 2).as_initializer().to_tokens(init);
  EXPECT_EQ(spans_of(init, "unwrap_or_else"), std::vector<syntax::SpanHandle>{src.at("make_c")});
  EXPECT_EQ(spans_of(init, "make_c"), std::vector<syntax::SpanHandle>{src.at("make_c")});

  syntax::TokenStream trait_init;
  field(t, 3).as_initializer().to_tokens(trait_init);
  // `default` also occurs in `default = make_c`, so the longer search text picks the one before
  // `e`.
  const syntax::SpanHandle word = src.at("default)] e");
  EXPECT_EQ(spans_of(trait_init, "unwrap_or_default"), std::vector<syntax::SpanHandle>{word});
}

TEST(FieldCode, FieldUsesWhatItsTypeUses) {
  Derived d("struct S<T, U> { #[feldane(with = parse::<U>, default = make::<U>)] a: Vec<T> }");
  auto t = d.trait_impl();
  util::IdentifierSet declared = t.declared_type_params();
  // Both T and U are declared, and `parse::<U>` and `make::<U>` mention U, yet only the field type
  // counts for bound inference: `Vec<T>` yields T alone.
  usage::IdentifierRefSet used = uses_type_params(field(t, 0), usage::Purpose::BoundInference, declared);
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ((*used.begin())->text, "T");
}

}  // namespace
}  // namespace feldane::testing
