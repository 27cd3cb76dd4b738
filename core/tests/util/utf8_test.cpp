/*
 * Compares the full output of decode_utf8 with the expected characters. A byte outside a
 * well-formed sequence becomes 0xDC00 plus its value, so 0x80 gives 0xDC80; well-formed UTF-8
 * cannot encode that range, so no real character collides with it.
 */
#include "util/utf8.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace feldane::util {
namespace {

TEST(Utf8, DecodesWellFormedAndEscapesIllFormedBytes) {
  struct Case {
    std::string_view text;
    Vec<char32_t> expected;
  };
  const Case cases[] = {
      {"", {}},
      {"aZ", {U'a', U'Z'}},
      {"\xC3\xA9", {0xE9}},                                    // é
      {"\xE2\x85\xAB", {0x216B}},                              // Ⅻ
      {"\xF0\x9F\x98\x80", {0x1F600}},                         // four bytes
      {"\x80", {0xDC80}},                                      // stray continuation
      {"\xC0\xAF", {0xDCC0, 0xDCAF}},                          // overlong
      {"\xED\xA0\x80", {0xDCED, 0xDCA0, 0xDC80}},              // surrogate
      {"\xF4\x90\x80\x80", {0xDCF4, 0xDC90, 0xDC80, 0xDC80}},  // past U+10FFFF
      {"\xE2\x85", {0xDCE2, 0xDC85}},                          // truncated at the end
      {"\xE2x", {0xDCE2, U'x'}},                               // truncated before ASCII
      {"\xFF", {0xDCFF}},
  };
  for (const auto& c : cases) {
    // Here testing means GoogleTest's namespace; including tsv_table.hpp would declare
    // feldane::testing, which hides it.
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(decode_utf8(c.text), c.expected);
  }
}

}  // namespace
}  // namespace feldane::util
