#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error/error.hpp"
#include "util/jaro_winkler.hpp"
#include "util/tsv_table.hpp"

namespace feldane {
namespace {

std::string suggested(std::string_view name, const std::vector<std::string>& candidates) {
  const Vec<std::string_view> views(candidates.begin(), candidates.end());
  const Optional<Suggestion> s = did_you_mean(name, views);
  return s ? s->candidate : "-";
}

TEST(DidYouMean, SharedTable) {
  for (const auto& row : testing::read_tsv("did_you_mean.tsv", 4)) {
    SCOPED_TRACE("did_you_mean.tsv:" + std::to_string(row.line));
    const std::vector<std::string> candidates = testing::split_bar(row.columns[1]);
    EXPECT_EQ(suggested(row.columns[0], candidates), row.columns[2]);
    // The same rule gives the hint of an unknown-field error, which lists
    // the candidates when none is close.
    const Vec<std::string_view> views(candidates.begin(), candidates.end());
    EXPECT_EQ(Error::unknown_field_with_alts(row.columns[0], views).kind().display(), row.columns[3]);
  }
}

TEST(DidYouMean, UnknownValuesFollowTheSharedTable) {
  for (const auto& row : testing::read_tsv("unknown_value.tsv", 3)) {
    SCOPED_TRACE("unknown_value.tsv:" + std::to_string(row.line));
    const std::vector<std::string> candidates = testing::split_bar(row.columns[1]);
    const Vec<std::string_view> views(candidates.begin(), candidates.end());
    EXPECT_EQ(Error::unknown_value_with_alts(row.columns[0], views).display(), row.columns[2]);
  }
}

TEST(DidYouMean, ThresholdTiesAndCase) {
  // The pair sits exactly on the threshold, which does not qualify.
  ASSERT_EQ(util::jaro_winkler("aaaa", "aabbba"), 0.8);
  struct Case {
    std::string name;
    std::vector<std::string> candidates;
    std::string expected;
  };
  const Case cases[] = {
      {"aaaa", {"aabbba"}, "-"},
      {"aaaa", {"aabbba", "aaab"}, "aaab"},
      {"foo", {"fob", "fod"}, "fob"},  // equally similar: the first wins
      {"foo", {"fod", "fob"}, "fod"},
      {"foo", {"fob", "foo", "fod"}, "fob"},  // the name itself is never suggested
      {"Rename", {"rename"}, "rename"},       // 0.889: differs in case only, still close
      {"RENAME", {"rename"}, "-"},            // no folding
      {" rename", {"rename"}, "rename"},
      {"", {"", "a"}, "-"},  // the empty name is not suggested for itself
      {"renam", {}, "-"},
  };
  for (const auto& c : cases) EXPECT_EQ(suggested(c.name, c.candidates), c.expected) << c.name;

  const auto s = did_you_mean("renam", {"default", "rename"});
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->similarity, util::jaro_winkler("renam", "rename"));
}

}  // namespace
}  // namespace feldane
