#include "base/vec.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace feldane {
namespace {

static_assert(std::ranges::contiguous_range<Vec<int>> && std::ranges::sized_range<Vec<int>>);
static_assert(sizeof(void*) != 8 || sizeof(Vec<std::string>) == 16);

// Every third one short enough for the string's own buffer, which a byte
// copy in place of a move would leave pointing at the old element; the
// others longer than any such buffer, on the heap, where a lost or doubled
// destruction would show.
std::string text(std::size_t i) {
  return i % 3 == 0 ? std::to_string(i) : "element number " + std::to_string(i) + " of a long enough text";
}

template <class T>
std::vector<T> as_std(const Vec<T>& v) {
  return std::vector<T>(v.begin(), v.end());
}

TEST(Vec, GrowsByDoublingAndMovesNonTrivialElementsAlong) {
  Vec<std::string> v;
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < 1000; ++i) {
    const std::size_t before = v.capacity();
    v.push_back(text(i));
    expected.push_back(text(i));
    if (before < v.size()) {
      EXPECT_EQ(v.capacity(), before == 0 ? 1 : before * 2) << i;
    }
  }
  EXPECT_EQ(as_std(v), expected);
}

TEST(Vec, NestedVecsSurviveTheOuterOneGrowing) {
  Vec<Vec<std::string>> outer;
  for (std::size_t i = 0; i < 100; ++i) {
    Vec<std::string> inner;
    for (std::size_t j = 0; j <= i % 7; ++j) inner.push_back(text(i * 10 + j));
    outer.push_back(std::move(inner));
  }
  Vec<Vec<std::string>> copy = outer;
  outer.insert(outer.begin() + 50, Vec<std::string>{text(9999)});
  ASSERT_EQ(outer.size(), 101u);
  EXPECT_EQ(outer[50], (Vec<std::string>{text(9999)}));
  for (std::size_t i = 0; i < 100; ++i) {
    const Vec<std::string>& inner = outer[i < 50 ? i : i + 1];
    ASSERT_EQ(inner.size(), i % 7 + 1) << i;
    for (std::size_t j = 0; j < inner.size(); ++j) EXPECT_EQ(inner[j], text(i * 10 + j)) << i << " " << j;
    EXPECT_EQ(copy[i], inner) << i;
  }
}

TEST(Vec, AppendingAnElementOfItselfWhenFullCopiesItBeforeTheBufferMoves) {
  Vec<std::string> v{text(0), text(1)};
  ASSERT_EQ(v.size(), v.capacity());
  v.push_back(v[0]);
  v.emplace_back(v.back());
  v.reserve(v.size());
  v.insert(v.begin(), v[1]);
  EXPECT_EQ(as_std(v), (std::vector<std::string>{text(1), text(0), text(1), text(0), text(0)}));
}

// The same edits on a Vec and a std::vector, which must agree after each:
// inserts and erases at the front, middle and back, with room to spare
// and without, for an element type that is moved by memcpy and one that
// is moved by its move constructor.
template <class T, class Make>
void edits_agree_with_std_vector(Make make) {
  Vec<T> v;
  std::vector<T> model;
  std::size_t next = 0;
  auto check = [&](const char* step) { ASSERT_EQ(as_std(v), model) << step; };
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 5; ++i) {
      v.push_back(make(next));
      model.push_back(make(next++));
    }
    check("push_back");
    const std::vector<T> run{make(next), make(next + 1), make(next + 2)};
    next += 3;
    for (std::size_t at : {std::size_t{0}, model.size() / 2, model.size()}) {
      v.insert(v.begin() + at, run.begin(), run.end());
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
      check("insert range");
    }
    v.reserve(v.size() + 10);
    v.insert(v.begin() + 1, run.begin(), run.end());  // with room: the tail moves in place
    model.insert(model.begin() + 1, run.begin(), run.end());
    check("insert range with room");
    v.insert(v.begin() + 2, make(next));
    model.insert(model.begin() + 2, make(next++));
    check("insert one");
    v.erase(v.begin() + 3, v.begin() + 6);
    model.erase(model.begin() + 3, model.begin() + 6);
    check("erase range");
    v.erase(v.begin());
    model.erase(model.begin());
    check("erase first");
    v.erase(v.end() - 1);
    model.pop_back();
    check("erase last");
    v.pop_back();
    model.pop_back();
    check("pop_back");
    v.resize(v.size() + 2, make(next));
    model.resize(model.size() + 2, make(next++));
    check("resize up");
    v.resize(v.size() - 4);
    model.resize(model.size() - 4);
    check("resize down");
  }
  Vec<T> copy;
  copy = v;
  v.clear();
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(as_std(copy), model);
}

TEST(Vec, EditsAgreeWithStdVectorForTriviallyCopyableElements) {
  edits_agree_with_std_vector<std::uint64_t>([](std::size_t i) { return std::uint64_t{i} * 3 + 1; });
}

TEST(Vec, EditsAgreeWithStdVectorForNonTrivialElements) { edits_agree_with_std_vector<std::string>(text); }

// Counts the live copies in `*live`; a copy throws once `*copies_left`
// reaches zero.
struct Fragile {
  Fragile(int value, int* live, int* copies_left) : value(value), live(live), copies_left(copies_left) { ++*live; }
  Fragile(const Fragile& other) : value(other.value), live(other.live), copies_left(other.copies_left) {
    if (*copies_left == 0) throw std::runtime_error("copy refused");
    --*copies_left;
    ++*live;
  }
  Fragile(Fragile&& other) noexcept : value(other.value), live(other.live), copies_left(other.copies_left) { ++*live; }
  Fragile& operator=(const Fragile&) = delete;
  ~Fragile() { --*live; }

  int value;
  int* live;
  int* copies_left;
};

TEST(Vec, AnInsertWhoseCopyThrowsLeavesTheElementsAsTheyWere) {
  int live = 0;
  int copies_left = 1000;
  Vec<Fragile> v;
  for (int i = 0; i < 6; ++i) v.emplace_back(i, &live, &copies_left);
  std::vector<Fragile> run;
  for (int i = 100; i < 104; ++i) run.emplace_back(i, &live, &copies_left);
  run.shrink_to_fit();
  v.reserve(20);
  const int live_before = live;
  copies_left = 2;  // the third copy throws
  EXPECT_THROW(v.insert(v.begin() + 2, run.data(), run.data() + run.size()), std::runtime_error);
  EXPECT_EQ(live, live_before);
  ASSERT_EQ(v.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[static_cast<std::size_t>(i)].value, i);
  copies_left = 1000;
  v.insert(v.begin() + 2, run.data(), run.data() + run.size());
  std::vector<int> values;
  for (const Fragile& f : v) values.push_back(f.value);
  EXPECT_EQ(values, (std::vector<int>{0, 1, 100, 101, 102, 103, 2, 3, 4, 5}));
  v.clear();
  run.clear();
  EXPECT_EQ(live, 0);
}

TEST(Vec, GrowthPastThirtyTwoBitsIsRefusedRatherThanWrapped) {
  std::uint32_t capacity = 0;
  // More than the counts hold, at once or on top of elements already there.
  EXPECT_THROW(vec_detail::grow(nullptr, 0, capacity, vec_detail::kMaxSize + 1, true, 1, nullptr), std::length_error);
  EXPECT_THROW(vec_detail::grow(nullptr, 0xFFFFFFFE, capacity, 2, false, 1, nullptr), std::length_error);
  EXPECT_THROW(vec_detail::grow(nullptr, 0xFFFFFFFE, capacity, SIZE_MAX, false, 1, nullptr), std::length_error);
  // More bytes than memory can hold, though few elements.
  const std::size_t huge = static_cast<std::size_t>(PTRDIFF_MAX) / 4;
  EXPECT_THROW(vec_detail::grow(nullptr, 0, capacity, 5, true, huge, nullptr), std::length_error);
  EXPECT_EQ(capacity, 0u);

  Vec<char> v{'a', 'b'};
  EXPECT_THROW(v.reserve(vec_detail::kMaxSize + 1), std::length_error);
  EXPECT_THROW(v.resize(SIZE_MAX), std::length_error);
  EXPECT_EQ(as_std(v), (std::vector<char>{'a', 'b'}));
}

TEST(Vec, AtChecksTheIndex) {
  Vec<int> v{1, 2, 3};
  EXPECT_EQ(v.at(2), 3);
  EXPECT_THROW((void)v.at(3), std::out_of_range);
  EXPECT_THROW((void)Vec<int>{}.at(0), std::out_of_range);
}

TEST(Vec, ASpanViewsTheElementsInPlace) {
  Vec<int> v{4, 5, 6};
  const std::span<int> s(v);
  ASSERT_EQ(s.size(), 3u);
  s[1] = 50;
  EXPECT_EQ(v[1], 50);
  EXPECT_EQ(s.data(), v.data());
}

}  // namespace
}  // namespace feldane
