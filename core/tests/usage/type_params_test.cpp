/*
 * Checks which declared type parameters a parsed type uses, for one node, an optional node or a
 * sequence of types. `type_of` parses the type and `declared` builds the parameter set; the result
 * is turned into sorted text for comparison. The plain functions return pointers into the declared
 * set, which must therefore outlive the result, while the cloned variant returns copies. The
 * purpose decides whether the self type of a qualified path counts.
 */
#include "usage/type_params.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/stop.hpp"
#include "syntax/lexer.hpp"
#include "syntax/parse.hpp"

namespace feldane::usage {
namespace {

syntax::Type type_of(const std::string& text) {
  auto tokens = syntax::lex_at(text, 1);
  EXPECT_TRUE(tokens.ok()) << text;
  auto ty = syntax::parse_all(tokens->view(), syntax::parse_type);
  EXPECT_TRUE(ty.ok()) << text << ": " << (ty.ok() ? "" : ty.error().message());
  return std::move(ty).value();
}

IdentifierSet declared(std::initializer_list<const char*> names) {
  IdentifierSet set;
  // Span 7 differs from the 1 that `type_of` gives its tokens, so a test can tell a declared
  // identifier from one found in the type.
  for (const char* n : names) set.insert(syntax::Ident{n, 7});
  return set;
}

std::string sorted_names(const IdentifierRefSet& set) {
  std::vector<std::string> names;
  for (const syntax::Ident* i : set) names.push_back(i->text);
  // The set holds pointers, so its own order says nothing about the names; sorting makes the text
  // the same on each run.
  std::sort(names.begin(), names.end());
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ",") + n;
  return out;
}

struct Case {
  const char* type;
  const char* bound_inference;   // used under BoundInference
  const char* full_declaration;  // used under FullDeclaration
};

TEST(UsesTypeParams, TypesWithDeclaredTAndU) {
  // Only a path's first segment can be a parameter: `T::Assoc` uses T, but `foo::T` and `::T`
  // don't. Generic arguments are searched even under a foreign path, and so are bounds like
  // `Assoc: Into<U>`. Array lengths, macro arguments and const arguments are not, so `[u8;
  // T::LEN]` gives nothing. The columns differ just for the qualified self type: in `<T as
  // Into<U>>::Output`, U counts for both purposes, T for FullDeclaration alone. A raw `r#T` is not
  // T.
  const Case cases[] = {
      {"T", "T", "T"},
      {"Vec<T>", "T", "T"},
      {"Option<&'a T>", "T", "T"},
      {"(T, u8)", "T", "T"},
      {"[T]", "T", "T"},
      {"&mut [T]", "T", "T"},
      {"*const T", "T", "T"},
      {"(T)", "T", "T"},
      {"T::Assoc", "T", "T"},
      {"<T as Iterator>::Item", "", "T"},
      {"<T as Into<U>>::Output", "U", "T,U"},
      {"<Vec<u8> as IntoIterator>::Item", "", ""},
      {"::T", "", ""},
      {"::std::vec::Vec<T>", "T", "T"},
      {"foo::T", "", ""},
      {"Box<dyn Fn(T) -> U>", "T,U", "T,U"},
      {"Box<dyn Fn(T)>", "T", "T"},
      {"[T; N]", "T", "T"},
      {"[u8; T::LEN]", "", ""},
      {"mac!(T)", "", ""},
      {"String", "", ""},
      {"u8", "", ""},
      {"_", "", ""},
      {"!", "", ""},
      {"fn(T, u8) -> U", "T,U", "T,U"},
      {"fn(x: T)", "T", "T"},
      {"fn()", "", ""},
      {"impl Iterator<Item = T> + 'a", "T", "T"},
      {"dyn Trait<Assoc: Into<U>>", "U", "U"},
      {"&'a dyn for<'b> Fn(&'b T)", "T", "T"},
      {"Box<dyn ?Sized + Send>", "", ""},
      {"HashMap<String, Vec<Option<U>>>", "U", "U"},
      {"Foo<'a, 3, { N }>", "", ""},
      {"Foo<N = 3>", "", ""},
      {"(T, U, T)", "T,U", "T,U"},
      {"()", "", ""},
      {"Tx", "", ""},
      {"r#T", "", ""},
  };
  IdentifierSet set = declared({"T", "U"});
  for (const Case& c : cases) {
    syntax::Type ty = type_of(c.type);
    EXPECT_EQ(sorted_names(uses_type_params(ty, Purpose::BoundInference, set)), c.bound_inference) << c.type;
    EXPECT_EQ(sorted_names(uses_type_params(ty, Purpose::FullDeclaration, set)), c.full_declaration) << c.type;
  }
}

TEST(UsesTypeParams, ResultPointsIntoTheDeclaredSet) {
  IdentifierSet set = declared({"T"});
  syntax::Type ty = type_of("Vec<T>");
  IdentifierRefSet used = uses_type_params(ty, Purpose::BoundInference, set);
  ASSERT_EQ(used.size(), 1u);
  // The lookup succeeds with span 0 because identifiers compare by text, not by span. Comparing
  // pointers proves that the result is the set's own element rather than a copy.
  EXPECT_EQ(*used.begin(), set.find(syntax::Ident{"T", 0}));
  EXPECT_EQ((*used.begin())->span, 7u);
}

TEST(UsesTypeParams, EmptyDeclaredSetFindsNothing) {
  EXPECT_TRUE(uses_type_params(type_of("Vec<T>"), Purpose::BoundInference, IdentifierSet{}).empty());
}

TEST(CollectTypeParams, UnionOverASequence) {
  IdentifierSet set = declared({"T", "U", "V"});
  std::vector<syntax::Type> types = {type_of("Vec<T>"), type_of("u8"), type_of("Option<V>")};
  EXPECT_EQ(sorted_names(collect_type_params(types, Purpose::BoundInference, set)), "T,V");

  // A sequence may hold pointers to types as well as the types themselves.
  std::vector<const syntax::Type*> refs = {&types[2]};
  IdentifierSet cloned = collect_type_params_cloned(refs, Purpose::BoundInference, set);
  EXPECT_EQ(cloned, declared({"V"}));

  std::vector<syntax::Type> none;
  EXPECT_TRUE(collect_type_params(none, Purpose::BoundInference, set).empty());
}

TEST(CollectTypeParams, ClonedCopiesSurviveTheDeclaredSet) {
  IdentifierSet cloned;
  {
    IdentifierSet set = declared({"T"});
    std::vector<syntax::Type> types = {type_of("T")};
    // Both the declared set and the types are destroyed at the end of this block, so what is read
    // afterwards must be owned by `cloned`.
    cloned = collect_type_params_cloned(types, Purpose::BoundInference, set);
  }
  ASSERT_EQ(cloned.size(), 1u);
  EXPECT_EQ(cloned.begin()->text, "T");
}

// An absent node uses nothing, so callers can pass optional parts of a syntax tree without testing
// them first.
TEST(UsesTypeParams, OptionalNodes) {
  IdentifierSet set = declared({"T"});
  Optional<syntax::Type> absent;
  Optional<syntax::Type> present = type_of("T");
  EXPECT_TRUE(uses_type_params(absent, Purpose::BoundInference, set).empty());
  EXPECT_EQ(sorted_names(uses_type_params(present, Purpose::BoundInference, set)), "T");
}

// A bound kept as raw tokens can't be searched, so the call throws Stop instead of silently
// leaving out parameters such as the T in `use<'a, T>`. The message must start with the node type
// and include the tokens.
TEST(UsesTypeParams, UnparsedBoundStops) {
  IdentifierSet set = declared({"T"});
  syntax::TypeParamBound bound;
  bound.kind = syntax::TypeParamBound::Kind::Verbatim;
  bound.tokens = std::move(syntax::lex_at("use<'a, T>", 1)).value();
  try {
    uses_type_params(bound, Purpose::BoundInference, set);
    FAIL() << "no stop";
  } catch (const Stop& s) {
    EXPECT_EQ(s.message().rfind("Unknown feldane::syntax::TypeParamBound: ", 0), 0u) << s.message();
    EXPECT_NE(s.message().find("use"), std::string::npos) << s.message();
  }
}

// This option is what separates the two columns of the type table above.
TEST(PurposeOptions, OnlyFullDeclarationIncludesQself) {
  EXPECT_FALSE(Options(Purpose::BoundInference).include_type_path_qself());
  EXPECT_TRUE(Options(Purpose::FullDeclaration).include_type_path_qself());
  EXPECT_TRUE(Purpose::BoundInference == Purpose::BoundInference);
  EXPECT_FALSE(Purpose::BoundInference == Purpose::FullDeclaration);
}

}  // namespace
}  // namespace feldane::usage
