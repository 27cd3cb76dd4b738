// Reads the shared case tables under testdata/: one case a line, columns
// separated by one tab, `#` lines and blank lines skipped.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace feldane::testing {

// The line number counts from 1 and includes skipped lines, so it matches the position in the
// file.
struct TsvRow {
  int line = 0;
  std::vector<std::string> columns;
};

// Problems become test failures, not exceptions. Rows of the wrong width are dropped, so callers
// may index up to the requested column count.
inline std::vector<TsvRow> read_tsv(const std::string& name, std::size_t columns) {
  const std::string path = std::string(FELDANE_TESTDATA_DIR) + "/" + name;
  std::ifstream in(path);
  std::vector<TsvRow> rows;
  if (!in) {
    ADD_FAILURE() << "cannot open " << path;
    return rows;
  }
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty() || text[0] == '#') continue;
    TsvRow row{line, {}};
    std::size_t start = 0;
    for (;;) {
      const std::size_t tab = text.find('\t', start);
      // Empty columns are kept: a trailing tab adds an empty last one.
      row.columns.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (row.columns.size() != columns) {
      ADD_FAILURE() << path << ":" << line << ": expected " << columns << " columns, got " << row.columns.size();
      continue;
    }
    rows.push_back(std::move(row));
  }
  // Without this, a test looping over an empty table would pass having checked nothing.
  if (rows.empty()) ADD_FAILURE() << path << " holds no cases";
  return rows;
}

/// `a|b|c` as a list; `-` is the empty list.
inline std::vector<std::string> split_bar(const std::string& text) {
  std::vector<std::string> out;
  // Elsewhere empty parts survive only before a bar: "a||b" has three parts, "a|" just one.
  if (text == "-") return out;
  std::stringstream ss(text);
  std::string part;
  while (std::getline(ss, part, '|')) out.push_back(part);
  return out;
}

}  // namespace feldane::testing
