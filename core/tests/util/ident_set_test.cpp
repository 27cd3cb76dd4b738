#include "util/ident_set.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "util/fnv.hpp"

namespace feldane::util {
namespace {

using syntax::Ident;

Ident id(std::string text, syntax::SpanHandle span = 0) { return Ident{std::move(text), span}; }

std::set<std::string> texts(const IdentifierSet& s) {
  std::set<std::string> out;
  for (const Ident& i : s) out.insert(i.text);
  return out;
}

TEST(Fnv, KnownVectors) {
  static_assert(fnv1a("") == 0xcbf29ce484222325ULL);
  EXPECT_EQ(fnv1a("a"), 0xaf63dc4c8601ec8cULL);
  EXPECT_EQ(fnv1a("foobar"), 0x85944171f73967e8ULL);
  EXPECT_EQ(fnv1a("bar", fnv1a("foo")), fnv1a("foobar"));
}

TEST(IdentifierSet, MembersAreTheirTextsWhateverTheSpanOrOrder) {
  IdentifierSet s;
  EXPECT_TRUE(s.empty());
  EXPECT_TRUE(s.insert(id("T", 1)));
  EXPECT_TRUE(s.insert(id("U", 2)));
  EXPECT_FALSE(s.insert(id("T", 9)));   // same text, other span
  EXPECT_TRUE(s.insert(id("r#T", 3)));  // a raw identifier is its own text
  EXPECT_EQ(s.size(), 3u);
  EXPECT_TRUE(s.contains(id("U", 42)));
  EXPECT_FALSE(s.contains(id("V")));

  const Ident* t = s.find(id("T", 5));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->span, 1u);  // the first insertion is kept
  EXPECT_EQ(s.find(id("t")), nullptr);

  IdentifierSet reversed{id("r#T"), id("U"), id("T")};
  EXPECT_EQ(s, reversed);
  EXPECT_FALSE(s == (IdentifierSet{id("T"), id("U")}));
  EXPECT_FALSE(s == (IdentifierSet{id("T"), id("U"), id("V")}));
}

TEST(IdentifierSet, PointersSurviveGrowthAndUnion) {
  IdentifierSet s{id("T")};
  const Ident* t = s.find(id("T"));
  for (int i = 0; i < 100; ++i) s.insert(id("P" + std::to_string(i)));
  EXPECT_EQ(s.find(id("T")), t);

  IdentifierSet other{id("T", 8), id("Z")};
  s.union_in_place(other);
  EXPECT_EQ(s.size(), 102u);
  EXPECT_EQ(s.find(id("T")), t);
  EXPECT_TRUE(s.contains(id("Z")));
}

// Past a few members the sets find them through a hash index: every size
// around that point, and a large one, keeps the same answers, and a copy
// finds its own members.
TEST(IdentifierSet, LookupsAgreeAtEverySize) {
  for (int n : {0, 1, 7, 8, 9, 10, 17, 1000}) {
    IdentifierSet s;
    IdentifierRefSet refs;
    for (int i = 0; i < n; ++i) EXPECT_TRUE(s.insert(id("P" + std::to_string(i), i))) << n;
    for (int i = 0; i < n; ++i) {
      EXPECT_FALSE(s.insert(id("P" + std::to_string(i), 0))) << n << " " << i;
      EXPECT_TRUE(refs.insert(s.find(id("P" + std::to_string(i))))) << n << " " << i;
      EXPECT_FALSE(refs.insert(s.find(id("P" + std::to_string(i))))) << n << " " << i;
    }
    ASSERT_EQ(s.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(refs.size(), static_cast<std::size_t>(n));
    EXPECT_FALSE(s.contains(id("P" + std::to_string(n))));
    EXPECT_FALSE(refs.contains(id("P")));

    int expected = 0;  // members come in the order they were added
    for (const Ident& i : s) EXPECT_EQ(i.text, "P" + std::to_string(expected++));

    const IdentifierSet copy = s;
    EXPECT_EQ(copy, s);
    for (int i = 0; i < n; ++i) {
      const Ident* found = copy.find(id("P" + std::to_string(i)));
      ASSERT_NE(found, nullptr) << n << " " << i;
      EXPECT_NE(found, s.find(id("P" + std::to_string(i))));
      EXPECT_EQ(found->span, static_cast<syntax::SpanHandle>(i));
    }
    EXPECT_EQ(refs.cloned(), s);
  }
}

TEST(IdentifierRefSet, ComparesByTextNotByAddress) {
  const IdentifierSet declared{id("T"), id("U"), id("V")};
  const Ident other_t = id("T", 4);

  IdentifierRefSet refs;
  EXPECT_TRUE(refs.insert(declared.find(id("T"))));
  EXPECT_FALSE(refs.insert(&other_t));  // an equal text elsewhere is the same member
  EXPECT_TRUE(refs.contains(other_t));
  EXPECT_FALSE(refs.contains(id("U")));
  EXPECT_EQ(refs, (IdentifierRefSet{&other_t}));

  IdentifierRefSet right{declared.find(id("U")), declared.find(id("T"))};
  IdentifierRefSet merged = union_in_place(std::move(refs), right);
  EXPECT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged, (IdentifierRefSet{declared.find(id("U")), &other_t}));
  // Members point into the set they were taken from.
  for (const Ident* p : merged) EXPECT_EQ(p, declared.find(*p));

  const IdentifierSet copies = merged.cloned();
  EXPECT_EQ(texts(copies), (std::set<std::string>{"T", "U"}));
  EXPECT_EQ(IdentifierRefSet{}.cloned().size(), 0u);
}

}  // namespace
}  // namespace feldane::util
