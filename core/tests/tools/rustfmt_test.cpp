/*
 * Checks piping text through a child process and, on top of that, formatting code with rustfmt. A
 * successful run gives the child's output, which may be empty; a failed one gives `nullopt`.
 */
#include "feldane_expand/rustfmt.hpp"

#include <gtest/gtest.h>

#include <string>

namespace feldane::tools {
namespace {

TEST(RunFilter, PassesLargeInputsThroughWithoutDeadlock) {
  std::string big;
  // Four MiB is far more than a pipe holds: writing everything before reading would block, as
  // `cat` stops once its own output pipe is full.
  for (int i = 0; big.size() < 4 * 1024 * 1024; ++i) big += "line " + std::to_string(i) + "\n";
  EXPECT_EQ(run_filter({"cat"}, big), big);
  EXPECT_EQ(run_filter({"cat"}, ""), "");
}

TEST(RunFilter, FailuresGiveNothing) {
  EXPECT_EQ(run_filter({"false"}, "x"), std::nullopt);
  EXPECT_EQ(run_filter({"feldane-no-such-program"}, "x"), std::nullopt);
  EXPECT_EQ(run_filter({}, "x"), std::nullopt);
}

// Writing to a pipe whose reader has gone raises SIGPIPE, which by default ends the process. Early
// exit with status 0 counts as success, so the output so far is kept.
TEST(RunFilter, AChildThatStopsReadingDoesNotKillUs) {
  std::string big(8 * 1024 * 1024, 'x');
  EXPECT_EQ(run_filter({"true"}, big), "");
  EXPECT_EQ(run_filter({"head", "-c", "3"}, big), "xxx");
}

TEST(Rustfmt, FormatsCodeOrSaysItCouldNot) {
  if (!run_filter({"rustfmt", "--version"}, "")) GTEST_SKIP() << "rustfmt is not installed";
  EXPECT_EQ(format_with_rustfmt("struct A{a:u8}"), "struct A {\n    a: u8,\n}\n");
  EXPECT_EQ(format_with_rustfmt("struct A{"), std::nullopt);
}

}  // namespace
}  // namespace feldane::tools
