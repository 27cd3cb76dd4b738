/*
 * Runs the derive entry point on small items written as text and checks the resulting tokens twice
 * over, as printed text and by their spans. An item is lexed with handles that encode its columns,
 * passed to `expand` with a derive kind, and printed by `canonical_tokens`, which puts a space
 * between tokens, so expected strings spell `::` as `: :`. Since a handle is a column plus one,
 * the tables can state where an error must point as a plain number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "derive/derive.hpp"
#include "syntax/builder.hpp"
#include "syntax/lexer.hpp"
#include "syntax/printer.hpp"

namespace feldane::derive {
namespace {

using syntax::TokenStream;

/// Lexes one line of text giving each token the handle "its column + 1".
TokenStream lex_by_column(std::string_view text) {
  // Column 0 becomes handle 1, which leaves 0 free to mean "no error" in a table below. If lexing
  // fails, the failure is recorded and an empty stream is returned, so the calling test goes on.
  auto lexed = syntax::lex(text, [](syntax::SourcePosition start, syntax::SourcePosition) { return start.column + 1; });
  EXPECT_TRUE(lexed) << text;
  return lexed ? lexed.value() : TokenStream{};
}

// The message is put between the quotes unescaped, so it must not itself contain quotes or
// backslashes.
std::string error_at_call_site(std::string_view message) {
  return ": : core : : compile_error ! { \"" + std::string(message) + "\" }";
}

// True for an empty stream as well, so a caller has to establish separately that there is output.
bool all_at_call_site(const TokenStream& s) {
  for (const auto& t : s.tokens) {
    if (t.span != syntax::kCallSite) return false;
  }
  return true;
}

TEST(DeriveKinds, NamesAndNumbersMatchTheMacroTable) {
  const std::vector<std::string_view> names = {"FromMeta",  "FromMetaItem",  "FromAttributes", "FromDeriveInput",
                                               "FromField", "FromTypeParam", "FromVariant"};
  for (std::uint32_t n = 1; n <= names.size(); ++n) {
    // Numbers start at 1, so number n belongs to `names[n - 1]`, and 0 and 8 lie just outside the
    // seven kinds. The name must map back to the same kind, exactly as spelled: other case or a
    // path prefix is refused below.
    auto kind = derive_kind_from_number(n);
    ASSERT_TRUE(kind) << n;
    EXPECT_EQ(derive_name(*kind), names[n - 1]);
    EXPECT_EQ(derive_kind_from_name(names[n - 1]), kind);
  }
  EXPECT_FALSE(derive_kind_from_number(0));
  EXPECT_FALSE(derive_kind_from_number(8));
  EXPECT_FALSE(derive_kind_from_name("frommeta"));
  EXPECT_FALSE(derive_kind_from_name("feldane::FromMeta"));
}

TEST(Expand, FromMetaItemAnswersWithItsOneErrorWhateverTheItem) {
  // A valid item, two that are no derive input and an empty one give the same answer, so the
  // result does not depend on the item parsing.
  for (std::string_view item : {"struct S;", "struct X(: ;)", "fn main() {}", ""}) {
    TokenStream out = expand(DeriveKind::FromMetaItem, lex_by_column(item));
    EXPECT_EQ(syntax::canonical_tokens(out),
              error_at_call_site("feldane::FromMetaItem has been replaced by feldane::FromMeta"))
        << item;
    EXPECT_TRUE(all_at_call_site(out)) << item;
  }
}

// Every attribute-reading derive runs its driver: an impl of its own trait.
TEST(Expand, AttributeReadingDerivesImplementTheirTrait) {
  for (DeriveKind kind : {DeriveKind::FromAttributes, DeriveKind::FromDeriveInput, DeriveKind::FromField,
                          DeriveKind::FromTypeParam, DeriveKind::FromVariant}) {
    TokenStream out = expand(kind, lex_by_column("#[feldane(attributes(x))] pub struct S<T> { a: T }"));
    std::string printed = syntax::canonical_tokens(out);
    // In `T : : : feldane` the first colon introduces the bound and the next two are the leading
    // `::` of the path. The bound is there because `a: T` is read from the attributes.
    std::string header =
        "impl < T : : : feldane : : FromMeta > : : feldane : : " + std::string(derive_name(kind)) + " for S < T >";
    EXPECT_NE(printed.find(header), std::string::npos) << printed;
    EXPECT_EQ(printed.find("compile_error"), std::string::npos) << printed;
  }
}

TEST(Expand, AnItemThatDoesNotParseGetsOnlyTheParsersErrorAtTheOffendingToken) {
  struct Case {
    std::string_view item;
    syntax::SpanHandle span;  // column of the offending token + 1, or the call site at the end
  };
  // In the first row `extra` starts at column 19, giving 20; in the second `3` is at column 5,
  // giving 6. The third ends too early, so there is no token to point at.
  const Case cases[] = {
      {"struct S { a: u8 } extra", 20},
      {"enum 3 {}", 6},
      {"struct S<T", syntax::kCallSite},
  };
  for (const Case& c : cases) {
    for (DeriveKind kind : {DeriveKind::FromMeta, DeriveKind::FromField, DeriveKind::FromVariant}) {
      TokenStream out = expand(kind, lex_by_column(c.item));
      std::string printed = syntax::canonical_tokens(out);
      EXPECT_EQ(printed.find(": : core : : compile_error !"), 0u) << c.item << ": " << printed;
      EXPECT_EQ(printed.find("not available"), std::string::npos) << c.item << ": " << printed;
      ASSERT_FALSE(out.empty());
      // Both ends are compared because the compiler reports an invocation over the range from its
      // first token to its last.
      EXPECT_EQ(out.tokens.front().span, c.span) << c.item << ": " << printed;
      EXPECT_EQ(out.tokens.back().span, c.span) << c.item << ": " << printed;
    }
  }
}

TEST(Expand, OptionFieldsWithoutAttributeNamesAreAnErrorAtTheFirstOne) {
  struct Case {
    std::string_view item;
    syntax::SpanHandle span;  // column of the reported field + 1; 0: no error
  };
  // In the first row `b` is at column 54, giving 55. `c` is equally unreadable but is not the one
  // reported, and `a` before it is passed over because it is skipped.
  const Case cases[] = {
      // Magic fields are filled from the node; skipped ones are never read.
      {"struct S { ident: syn::Ident, #[feldane(skip)] a: u8, b: u8, c: u8 }", 55},
      {"struct S { ident: syn::Ident, #[feldane(skip)] a: u8 }", 0},
      {"#[feldane(attributes(x))] struct S { a: u8 }", 0},
      // A tuple struct is refused for its shape; a unit struct has no field.
      {"struct S;", 0},
  };
  for (const Case& c : cases) {
    for (DeriveKind kind :
         {DeriveKind::FromDeriveInput, DeriveKind::FromField, DeriveKind::FromTypeParam, DeriveKind::FromVariant}) {
      TokenStream out = expand(kind, lex_by_column(c.item));
      std::string printed = syntax::canonical_tokens(out);
      // Looks for this one message, so a row with 0 may still end in another error.
      const bool reported = printed.find("can never be read") != std::string::npos;
      EXPECT_EQ(reported, c.span != 0) << derive_name(kind) << ": " << printed;
      if (reported) {
        EXPECT_EQ(out.tokens.front().span, c.span) << printed;
      }
    }
  }
}

// Every name the generated code binds for itself, and every use of one,
// carries mixed-site hygiene at its place, so that no name of the user's
// meets it; every other token keeps the hygiene of its place.
TEST(Expand, GeneratedBindingsAndOnlyThemCarryMixedSiteHygiene) {
  struct Case {
    DeriveKind kind;
    const char* item;
  };
  const Case cases[] = {
      {DeriveKind::FromMeta,
       "#[feldane(default, and_then = check)] struct S { #[feldane(multiple, with = read)] a: Vec<u8>, "
       "#[feldane(flatten)] b: Inner, #[feldane(default = make, map = fix)] c: u8, d: Option<u8> }"},
      {DeriveKind::FromMeta, "#[feldane(default)] enum E { #[feldane(word)] A, B(u8), C { x: u8, y: u8 } }"},
      {DeriveKind::FromMeta, "struct N(u8);"},
      {DeriveKind::FromDeriveInput,
       "#[feldane(attributes(x), forward_attrs(doc), supports(struct_any), from_ident)] struct S { ident: Ident, "
       "vis: Visibility, generics: Generics, data: Data<(), ()>, #[feldane(with = docs)] attrs: Docs, a: u8 }"},
      {DeriveKind::FromField,
       "#[feldane(attributes(x), forward_attrs)] struct S { ident: Option<Ident>, ty: Type, "
       "vis: Visibility, attrs: Vec<Attribute>, a: u8 }"},
      {DeriveKind::FromVariant,
       "#[feldane(attributes(x), supports(unit))] struct S { ident: Ident, discriminant: "
       "Option<Expr>, fields: Fields<()>, a: u8 }"},
      {DeriveKind::FromTypeParam,
       "#[feldane(attributes(x))] struct S { ident: Ident, bounds: Vec<Bound>, default: Option<Type>, a: u8 }"},
      {DeriveKind::FromAttributes, "#[feldane(attributes(x))] struct S { #[feldane(multiple)] a: Vec<u8> }"},
  };
  for (const Case& c : cases) {
    const TokenStream out = expand(c.kind, lex_by_column(c.item));
    const std::string printed = syntax::canonical_tokens(out);
    ASSERT_EQ(printed.find("compile_error"), std::string::npos) << printed;
    std::size_t bindings = 0;
    for (const syntax::Token& t : out.tokens) {
      // Hygiene is kept as flag bits in the handle beside the position, so it is tested with a
      // mask.
      const bool mixed = (t.span & syntax::kMixedSite) != 0;
      EXPECT_EQ(t.span & syntax::kResolvedAtCallSite, 0u) << t.text.view() << " in " << printed;
      // Tested before `is_generated_binding`, so a `__field_` name is judged here whatever that
      // function says of it.
      if (t.is_ident() && t.text.starts_with("__field_")) {
        // A field's local keeps the field's own span.
        EXPECT_FALSE(mixed) << t.text.view() << " in " << printed;
      } else if (t.is_ident() && syntax::is_generated_binding(t.text)) {
        ++bindings;
        EXPECT_TRUE(mixed) << t.text.view() << " in " << printed;
      } else {
        EXPECT_FALSE(mixed) << t.text.view() << " in " << printed;
      }
    }
    // Without this an output in which no binding was recognised would pass the loop.
    EXPECT_GT(bindings, 0u) << printed;
  }
}

}  // namespace
}  // namespace feldane::derive
