#include "util/jaro_winkler.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace feldane::util {
namespace {

struct SimilarityCase {
  std::string_view a;
  std::string_view b;
  double jaro;
  double jaro_winkler;
};

// Expected values are those of the Rust runtime's similarity function
// (printed in their shortest round-trip form), so equality is exact.
constexpr SimilarityCase kCases[] = {
    {"MARTHA", "MARHTA", 0.9444444444444445, 0.9611111111111111},  // one transposition
    {"DIXON", "DICKSONX", 0.7666666666666666, 0.8133333333333332},
    {"JELLYFISH", "SMELLYFISH", 0.8962962962962964, 0.8962962962962964},  // no common prefix
    {"renam", "rename", 0.9444444444444445, 0.9666666666666667},
    {"renam", "default", 0.5619047619047619, 0.5619047619047619},
    {"Rename", "rename", 0.888888888888889, 0.888888888888889},  // case-sensitive, no prefix
    {"", "", 1.0, 1.0},
    {"", "a", 0.0, 0.0},
    {"a", "", 0.0, 0.0},
    {"a", "a", 1.0, 1.0},
    {"a", "b", 0.0, 0.0},
    {"abc", "xyz", 0.0, 0.0},
    {"ab", "ba", 0.0, 0.0},    // outside the match window
    {"xab", "abx", 0.0, 0.0},  // likewise
    {"foo", "fo", 0.8888888888888888, 0.9111111111111111},
    {"foo", "fooo", 0.9166666666666666, 0.9416666666666667},
    {"abcdxyz", "abcdzyx", 0.9523809523809524, 0.9714285714285714},
    {"abcdefgh", "abcdefgx", 0.9166666666666666, 0.95},        // prefix counted up to four
    {"abcd", "abxy", 0.6666666666666666, 0.6666666666666666},  // no boost at or below 0.7
    {"café", "cafe", 0.8333333333333334, 0.8833333333333334},  // by character, not by byte
    {"éa", "ea", 0.6666666666666666, 0.6666666666666666},
};

TEST(JaroWinkler, MatchesReferenceValues) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    EXPECT_EQ(jaro(c.a, c.b), c.jaro);
    EXPECT_EQ(jaro_winkler(c.a, c.b), c.jaro_winkler);
    EXPECT_EQ(jaro_winkler(c.b, c.a), c.jaro_winkler);
  }
}

TEST(JaroWinkler, IllFormedBytesCompareAsThemselves) {
  // A stray continuation byte is one character of its own: equal bytes
  // match, and it never equals a well-formed character.
  EXPECT_EQ(jaro_winkler("a\x80", "a\x80"), 1.0);
  EXPECT_EQ(jaro_winkler("\x80", "\xC2\x80"), 0.0);
  EXPECT_EQ(jaro_winkler("ab\xE2\x82", "ab"), jaro_winkler("abcd", "ab"));  // truncated sequence: two characters
}

}  // namespace
}  // namespace feldane::util
