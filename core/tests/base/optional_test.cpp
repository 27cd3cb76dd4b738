/*
 * Exercises Optional through a value type, Tracked, that counts its live objects and can throw on
 * copy, and then through plain ints and strings. The fixture resets Tracked's static state before
 * a test and expects a count of zero after it, so a value that is leaked or destroyed twice shows
 * even when the contents look right. The helpers make and text_of map a null pointer to the empty
 * state and back, which lets one table of cases drive both copy and move assignment.
 */
#include "base/optional.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace feldane {
namespace {

// Optional passes on the triviality of its value type: an Optional<int> can be copied as raw
// bytes, an Optional<std::string> cannot.
static_assert(std::is_trivially_copyable_v<Optional<int>>);
static_assert(std::is_trivially_destructible_v<Optional<int>>);
static_assert(!std::is_trivially_copyable_v<Optional<std::string>>);
static_assert(std::is_nothrow_move_constructible_v<Optional<std::string>>);

/// A value that counts how many of its kind live, and can be told to throw
/// on its next copy.
struct Tracked {
  // Constructions less destructions. A moved-from object still counts until its destructor runs.
  static inline int live = 0;
  static inline bool throw_on_copy = false;

  explicit Tracked(std::string v) : text(std::move(v)) { ++live; }
  Tracked(const Tracked& other) : text(other.text) {
    // The throw comes before the count goes up, because no destructor runs for an object whose
    // constructor threw. In the other order `live` would stay one too high.
    if (throw_on_copy) throw std::runtime_error("copy");
    ++live;
  }
  Tracked(Tracked&& other) noexcept : text(std::move(other.text)) {
    // The standard leaves a moved-from string's contents unspecified, so a fixed marker is written
    // for the tests to look for.
    other.text = "moved";
    ++live;
  }
  Tracked& operator=(const Tracked& other) {
    // Assignment makes and destroys no object, so `live` stays as it is; the throw comes before
    // the text changes.
    if (throw_on_copy) throw std::runtime_error("copy");
    text = other.text;
    return *this;
  }
  Tracked& operator=(Tracked&& other) noexcept {
    text = std::move(other.text);
    other.text = "moved";
    return *this;
  }
  ~Tracked() { --live; }

  std::string text;
};

class OptionalOfTracked : public ::testing::Test {
 protected:
  void SetUp() override {
    Tracked::live = 0;
    Tracked::throw_on_copy = false;
  }
  // Runs after the locals of the test body are gone, so whatever they held must have been
  // destroyed by now.
  void TearDown() override { EXPECT_EQ(Tracked::live, 0); }
};

// The temporary is moved into the result and then dies, so an engaged result adds one to `live`.
// No copy is made.
Optional<Tracked> make(const char* text) {
  if (text == nullptr) return std::nullopt;
  return Tracked(text);
}

// The pointer leads into the optional's own string and is good until that value changes or dies.
// EXPECT_STREQ takes two null pointers as equal and a null and a string as different, so empty
// states compare correctly too.
const char* text_of(const Optional<Tracked>& o) { return o ? o->text.c_str() : nullptr; }

/// Every pair of engaged and empty, target and source, for each assignment.
struct AssignCase {
  const char* target;  // nullptr: empty
  const char* source;
};
constexpr AssignCase kAssignCases[] = {{"old", "new"}, {"old", nullptr}, {nullptr, "new"}, {nullptr, nullptr}};

TEST_F(OptionalOfTracked, CopyAssignmentTakesTheSourcesStateAndKeepsIt) {
  for (const AssignCase& c : kAssignCases) {
    SCOPED_TRACE(std::string(c.target ? c.target : "empty") + " = " + (c.source ? c.source : "empty"));
    {
      Optional<Tracked> target = make(c.target);
      const Optional<Tracked> source = make(c.source);
      // With both engaged this assigns over the old value; from empty to engaged it constructs;
      // from engaged to empty it destroys.
      target = source;
      ASSERT_EQ(target.has_value(), c.source != nullptr);
      if (c.source) {
        EXPECT_STREQ(text_of(target), c.source);
      }
      EXPECT_STREQ(text_of(source), c.source);
      // For "old" = "new" the target and the source hold one value each, 2 in all. For "old" =
      // empty the old value must be gone, which leaves 0.
      EXPECT_EQ(Tracked::live, c.source ? 2 : 0);
    }
    EXPECT_EQ(Tracked::live, 0);
  }
}

TEST_F(OptionalOfTracked, MoveAssignmentTakesTheSourcesStateAndLeavesItsValueMovedFrom) {
  for (const AssignCase& c : kAssignCases) {
    SCOPED_TRACE(std::string(c.target ? c.target : "empty") + " = move " + (c.source ? c.source : "empty"));
    {
      Optional<Tracked> target = make(c.target);
      Optional<Tracked> source = make(c.source);
      target = std::move(source);
      ASSERT_EQ(target.has_value(), c.source != nullptr);
      if (c.source) {
        EXPECT_STREQ(text_of(target), c.source);
      }
      // As with `std::optional`: a moved-from source keeps its (moved-from) value.
      EXPECT_EQ(source.has_value(), c.source != nullptr);
      if (c.source) {
        EXPECT_STREQ(text_of(source), "moved");
      }
      EXPECT_EQ(Tracked::live, c.source ? 2 : 0);
    }
    EXPECT_EQ(Tracked::live, 0);
  }
}

TEST_F(OptionalOfTracked, CopiesAndMovesConstructTheValueOrNothing) {
  // The cast is needed: the list's elements must deduce to one type, and a bare nullptr has a type
  // of its own.
  for (const char* text : {"v", static_cast<const char*>(nullptr)}) {
    {
      Optional<Tracked> original = make(text);
      Optional<Tracked> copy(original);
      EXPECT_STREQ(text_of(copy), text);
      Optional<Tracked> moved(std::move(original));
      EXPECT_STREQ(text_of(moved), text);
      // The moved-from `original` keeps its value, so it counts beside `copy` and `moved`: 3
      // objects.
      EXPECT_EQ(Tracked::live, text ? 3 : 0);
    }
    EXPECT_EQ(Tracked::live, 0);
  }
}

TEST_F(OptionalOfTracked, SelfAssignmentKeepsTheValue) {
  Optional<Tracked> o = make("self");
  Optional<Tracked>& alias = o;
  // An assignment that destroyed the target's value before reading the source would read a dead
  // string here.
  o = alias;
  EXPECT_STREQ(text_of(o), "self");
  EXPECT_EQ(Tracked::live, 1);
}

TEST_F(OptionalOfTracked, NulloptResetAndEmplaceDestroyTheOldValue) {
  Optional<Tracked> o = make("a");
  o = std::nullopt;
  EXPECT_FALSE(o.has_value());
  EXPECT_EQ(Tracked::live, 0);
  o = std::nullopt;  // emptying the empty is nothing
  EXPECT_EQ(Tracked::live, 0);

  o.emplace("b");
  // The "b" value must be destroyed before "c" is built in its place, so the count stays at 1. The
  // returned reference is to the value inside `o`.
  Tracked& second = o.emplace("c");
  EXPECT_EQ(&second, &*o);
  EXPECT_EQ(second.text, "c");
  EXPECT_EQ(Tracked::live, 1);

  o.reset();
  EXPECT_EQ(o, std::nullopt);
  EXPECT_EQ(Tracked::live, 0);
}

TEST_F(OptionalOfTracked, AssigningAValueAssignsOrConstructs) {
  Optional<Tracked> o;
  const Tracked first("first");
  o = first;
  EXPECT_STREQ(text_of(o), "first");
  // The optional is engaged now, so this assigns where the line for `first` constructed. The
  // temporary is gone afterwards, leaving `first` and the held value: 2.
  o = Tracked("second");
  EXPECT_STREQ(text_of(o), "second");
  EXPECT_EQ(Tracked::live, 2);
}

TEST_F(OptionalOfTracked, AThrowingCopyLeavesAnEmptyTargetEmpty) {
  const Optional<Tracked> source = make("src");
  Optional<Tracked> target;
  // Set only once `source` is built, and cleared again before the remaining checks.
  Tracked::throw_on_copy = true;
  EXPECT_THROW(target = source, std::runtime_error);
  EXPECT_THROW(Optional<Tracked>{source}, std::runtime_error);
  Tracked::throw_on_copy = false;
  // The target may count itself engaged only after the copy has succeeded; otherwise its
  // destructor would run on a value that was never built, and `live` would end below zero.
  EXPECT_FALSE(target.has_value());
  EXPECT_EQ(Tracked::live, 1);
}

TEST(Optional, ValueOfNothingThrowsAndValueOrFallsBack) {
  Optional<std::string> none;
  EXPECT_THROW((void)none.value(), std::bad_optional_access);
  EXPECT_THROW((void)std::move(none).value(), std::bad_optional_access);
  EXPECT_EQ(none.value_or("fallback"), "fallback");
  Optional<std::string> some = std::string("held");
  EXPECT_EQ(some.value(), "held");
  EXPECT_EQ(some.value_or("fallback"), "held");
  // Kept for last, since it may move the string out of `some`.
  EXPECT_EQ(std::move(some).value_or("fallback"), "held");
}

TEST(Optional, ComparesWithNulloptValuesAndItsKind) {
  const Optional<int> none;
  const Optional<int> zero = 0;
  EXPECT_TRUE(none == std::nullopt);
  EXPECT_TRUE(std::nullopt == none);
  EXPECT_TRUE(zero != std::nullopt);
  EXPECT_TRUE(zero == 0);
  EXPECT_TRUE(0 == zero);
  EXPECT_FALSE(none == 0);  // nothing is no value, not even a default one
  EXPECT_TRUE(zero != 1);
  EXPECT_TRUE(none == Optional<int>());
  EXPECT_FALSE(none == zero);
  EXPECT_FALSE(zero == none);
  EXPECT_TRUE(zero == Optional<int>(0));
  EXPECT_FALSE(zero == Optional<int>(1));
}

TEST(Optional, BracesEmptyAScalarAsTheyDoAStdOptional) {
  Optional<int> o = 5;
  // The braces could also stand for an int of value 0, which would leave `o` engaged. They have to
  // mean an empty optional.
  o = {};
  EXPECT_FALSE(o.has_value());
  Optional<std::string> s = std::string("x");
  s = {};
  EXPECT_FALSE(s.has_value());
}

TEST(Optional, AnOptionalOfOptionalHoldsAnEmptyOneAsAValue) {
  const Optional<int> inner_empty;
  // The inner optional is itself the value, so the outer one is engaged although what it holds is
  // empty. Taking over the inner state instead would lose that difference; std::nullopt below is
  // what empties the outer one.
  const Optional<Optional<int>> outer = inner_empty;
  ASSERT_TRUE(outer.has_value());
  EXPECT_FALSE(outer->has_value());
  const Optional<Optional<int>> nothing = std::nullopt;
  EXPECT_FALSE(nothing.has_value());
}

}  // namespace
}  // namespace feldane
