/*
 * Runs unraw_name on the first column of raw_names.tsv and expects the second column, row by row.
 */
#include "util/raw_name.hpp"

#include <gtest/gtest.h>

#include <string>

#include "util/tsv_table.hpp"

namespace feldane::util {
namespace {

TEST(RawName, SharedTable) {
  for (const auto& row : testing::read_tsv("raw_names.tsv", 2)) {
    SCOPED_TRACE("raw_names.tsv:" + std::to_string(row.line));
    EXPECT_EQ(unraw_name(row.columns[0]), row.columns[1]);
  }
}

}  // namespace
}  // namespace feldane::util
