#include "util/text_index.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace feldane::util {
namespace {

TEST(TextIndex, FindsEveryTextItWasGivenAndNoOther) {
  std::vector<std::string> texts;
  TextIndex index;
  auto key_of = [&texts](std::uint32_t at) -> std::string_view { return texts[at]; };
  EXPECT_EQ(index.find("a", key_of), TextIndex::kNone);

  // Growing from the smallest table many times over, with texts that
  // differ in one character and the empty text.
  texts.push_back("");
  for (int i = 0; i < 5000; ++i) texts.push_back("name" + std::to_string(i));
  for (std::uint32_t at = 0; at < texts.size(); ++at)
    EXPECT_EQ(index.find_or_add(texts[at], at, key_of), TextIndex::kNone);
  EXPECT_EQ(index.size(), texts.size());

  for (std::uint32_t at = 0; at < texts.size(); ++at) {
    ASSERT_EQ(index.find(texts[at], key_of), at);
    // A text already there answers its first position and adds nothing.
    ASSERT_EQ(index.find_or_add(texts[at], 7, key_of), at);
  }
  EXPECT_EQ(index.size(), texts.size());
  EXPECT_EQ(index.find("name5000", key_of), TextIndex::kNone);
  EXPECT_EQ(index.find("name", key_of), TextIndex::kNone);

  // A copy answers the same through the same list.
  const TextIndex copy = index;
  EXPECT_EQ(copy.find("name4321", key_of), 4322u);
}

TEST(TextIndex, ReserveKeepsWhatIsThere) {
  std::vector<std::string> texts = {"x", "y"};
  auto key_of = [&texts](std::uint32_t at) -> std::string_view { return texts[at]; };
  TextIndex index;
  index.find_or_add("x", 0, key_of);
  index.reserve(1000);
  index.find_or_add("y", 1, key_of);
  EXPECT_EQ(index.find("x", key_of), 0u);
  EXPECT_EQ(index.find("y", key_of), 1u);
  EXPECT_EQ(index.size(), 2u);
}

}  // namespace
}  // namespace feldane::util
