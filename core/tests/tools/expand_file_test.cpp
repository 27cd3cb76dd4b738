/*
 * Checks expansion from source text to generated code, diagnostics and exit status. Most tests go
 * through `expand`, which names the text `src/lib.rs`, turns formatting off and captures both
 * streams; the last two call `expand_file` to cover reading from disk. The statuses tell apart a
 * clean expansion, errors reported by derives, and input that gave nothing to expand. Replaced
 * derive `FromMetaItem` serves throughout as a derive that reliably reports an error.
 */
#include "feldane_expand/expand_file.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace feldane::tools {
namespace {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

ToolRun expand(std::string_view text, ExpandOptions options = {}) {
  // Overrides whatever the caller passed, so the expected texts are those of the unformatted
  // output.
  options.format = false;
  std::ostringstream out, err;
  int status = expand_source("src/lib.rs", text, out, err, options);
  return {status, out.str(), err.str()};
}

// A derive that only reports an error still gets its header in the output, while the message goes
// to the error stream. Printed columns count from 1: four spaces, `#[derive(` and `Debug, ` take
// 20 characters, so the name is at column 21.
TEST(ExpandFile, ReportsErrorsWhereTheCompilerWould) {
  ToolRun r = expand(
      "mod m {\n"
      "    #[derive(Debug, FromMetaItem)]\n"
      "    struct Old(u8);\n"
      "}\n");
  EXPECT_EQ(r.status, kReportedErrors);
  EXPECT_EQ(r.out, "// #[derive(FromMetaItem)] on `Old` at src/lib.rs:2:21\n");
  EXPECT_EQ(r.err, "src/lib.rs:2:21: error: feldane::FromMetaItem has been replaced by feldane::FromMeta\n");
}

TEST(ExpandFile, AnErrorWithoutSpanIsAtTheStartOfTheDerivesPath) {
  // The positions rustc reports for these derives: the first token of the
  // path as written in the derive list.
  ToolRun r = expand(
      "#[derive(feldane::FromMetaItem)]\n"
      "struct A;\n"
      "#[derive(Debug, ::feldane::FromMetaItem)]\n"
      "struct B;\n"
      "#[derive(\n"
      "    feldane\n"
      "        :: FromMetaItem\n"
      ")]\n"
      "struct C;\n");
  EXPECT_EQ(r.status, kReportedErrors);
  EXPECT_EQ(r.out,
            "// #[derive(FromMetaItem)] on `A` at src/lib.rs:1:10\n\n"
            "// #[derive(FromMetaItem)] on `B` at src/lib.rs:3:17\n\n"
            "// #[derive(FromMetaItem)] on `C` at src/lib.rs:6:5\n");
  const std::string message = ": error: feldane::FromMetaItem has been replaced by feldane::FromMeta\n";
  EXPECT_EQ(r.err, "src/lib.rs:1:10" + message + "src/lib.rs:3:17" + message + "src/lib.rs:6:5" + message);
}

TEST(ExpandFile, AParseErrorPointsAtTheOffendingToken) {
  ToolRun r = expand("#[derive(FromField)]\nstruct S { a: }\n");
  EXPECT_EQ(r.status, kReportedErrors);
  // Searching with `rfind` from position 0 can match only at the start, which makes this a prefix
  // test; the wording after `error: ` is left open. Column 15 is the `}` found where a type should
  // be.
  EXPECT_EQ(r.err.rfind("src/lib.rs:2:15: error: ", 0), 0u) << r.err;
}

// Items that rustc rejects before a derive runs are rejected here too, not
// expanded into code that does not parse.
TEST(ExpandFile, ALifetimeAloneIsNoFieldType) {
  ToolRun r = expand("#[derive(FromMeta)]\nstruct S<'a> {\n    a: 'a,\n}\n");
  EXPECT_EQ(r.status, kReportedErrors);
  EXPECT_EQ(r.err, "src/lib.rs:3:8: error: at least one trait is required for an object type\n");
  // Only the absence of an `impl` is checked, as the output may still hold the header.
  EXPECT_EQ(r.out.find("impl"), std::string::npos) << r.out;
}

// Checks the header and one fragment of the generated code, so other changes to what the derive
// generates don't break this test.
TEST(ExpandFile, PrintsTheGeneratedCode) {
  ToolRun r = expand("#[derive(FromMeta)]\nstruct Opts {\n    verbose: bool,\n}\n");
  EXPECT_EQ(r.status, kExpandedCleanly) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.rfind("// #[derive(FromMeta)] on `Opts` at src/lib.rs:1:10\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("FromMeta for Opts"), std::string::npos) << r.out;
}

// The compiler drops a byte order mark and a `#!` first line before it
// lexes a file; what follows keeps its line numbers.
TEST(ExpandFile, SkipsAByteOrderMarkAndAShebangLine) {
  struct Case {
    std::string_view text;
    std::string_view header;
  };
  // The derive opens this text, so the header's line number is one more than the number of
  // newlines in the prefix, and its column stays 10. With a byte order mark alone it is still
  // 1:10, which shows that the mark takes up no column.
  const std::string_view item = "#[derive(FromMeta)]\nstruct S { a: u8 }\n";
  const Case cases[] = {
      {"\xEF\xBB\xBF", "src/lib.rs:1:10"},
      {"#!/usr/bin/env rust-script\n", "src/lib.rs:2:10"},
      {"\xEF\xBB\xBF#!/usr/bin/env rust-script\n", "src/lib.rs:2:10"},
      {"#!\n", "src/lib.rs:2:10"},
      // An inner attribute is no shebang, even with a comment after `#!`.
      {"#![allow(dead_code)]\n", "src/lib.rs:2:10"},
      {"#! /* a\n comment */ [allow(dead_code)]\n", "src/lib.rs:3:10"},
  };
  for (const Case& c : cases) {
    ToolRun r = expand(std::string(c.text) + std::string(item));
    EXPECT_EQ(r.status, kExpandedCleanly) << c.text << " gave " << r.err;
    EXPECT_EQ(r.out.rfind("// #[derive(FromMeta)] on `S` at " + std::string(c.header) + "\n", 0), 0u)
        << c.text << " gave " << r.out;
  }
}

// All of these end with the bad-input status and no output, whether the text fails to lex or just
// holds no feldane derive. For lexing failures only the file and line are compared; the two
// messages about missing derives are given in full.
TEST(ExpandFile, BadInputGetsAClearMessageAndStatus) {
  struct Case {
    std::string_view text;
    std::string_view err;
  };
  const Case cases[] = {
      {"struct A {\n  a: \"unterminated\n}\n", "src/lib.rs:2:"},
      {"struct A { a: u8 ]\n", "src/lib.rs:1:"},
      {"#[derive(Debug)] struct A;\n", "error: no feldane derive found in src/lib.rs\n"},
      {"", "error: no feldane derive found in src/lib.rs\n"},
  };
  for (const Case& c : cases) {
    ToolRun r = expand(c.text);
    EXPECT_EQ(r.status, kBadInput) << c.text;
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.text << " gave " << r.err;
    EXPECT_EQ(r.out, "") << c.text;
  }
}

// The headers of the expansions in `out`, one a line.
std::string headers(const std::string& out) {
  // Drops the generated code and the blank lines between expansions, so the filter tests compare
  // only which derives ran and in what order.
  std::string found;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("// #[derive(")) found += line + "\n";
  }
  return found;
}

// An empty filter lets everything through. Names within one filter are alternatives, while the two
// filters must both match: FromMeta with A selects one of A's two derives in the outer scope and
// leaves out the FromMetaItem one in `m`. Output keeps source order even when the items are given
// as B, A.
TEST(ExpandFile, FiltersSelectDerivesAndItems) {
  using derive::DeriveKind;
  const std::string_view text =
      "#[derive(FromMeta, FromField)]\n"
      "struct A { a: u8 }\n"
      "mod m {\n"
      "    #[derive(FromMeta)]\n"
      "    struct r#B { b: u8 }\n"
      "    #[derive(FromMetaItem)]\n"
      "    struct A(u8);\n"
      "}\n";
  const std::string a_meta = "// #[derive(FromMeta)] on `A` at src/lib.rs:1:10\n";
  const std::string a_field = "// #[derive(FromField)] on `A` at src/lib.rs:1:20\n";
  const std::string b_meta = "// #[derive(FromMeta)] on `r#B` at src/lib.rs:4:14\n";
  const std::string m_a_item = "// #[derive(FromMetaItem)] on `A` at src/lib.rs:6:14\n";
  struct Case {
    std::vector<DeriveKind> derives;
    std::vector<std::string> items;
    std::string headers;
    int status;
  };
  // The status depends on the derives that were selected: whenever FromMetaItem is among them it
  // is `kReportedErrors`, and filtering it out gives `kExpandedCleanly`.
  const Case cases[] = {
      {{}, {}, a_meta + a_field + b_meta + m_a_item, kReportedErrors},
      {{DeriveKind::FromMeta}, {}, a_meta + b_meta, kExpandedCleanly},
      {{DeriveKind::FromField, DeriveKind::FromMetaItem}, {}, a_field + m_a_item, kReportedErrors},
      // An item name matches the items of that name in every module.
      {{}, {"A"}, a_meta + a_field + m_a_item, kReportedErrors},
      // A raw identifier matches with or without its r#.
      {{}, {"B"}, b_meta, kExpandedCleanly},
      {{}, {"r#B"}, b_meta, kExpandedCleanly},
      {{}, {"B", "A"}, a_meta + a_field + b_meta + m_a_item, kReportedErrors},
      {{DeriveKind::FromMeta}, {"A"}, a_meta, kExpandedCleanly},
  };
  for (const Case& c : cases) {
    ToolRun r = expand(text, {.derives = c.derives, .items = c.items});
    EXPECT_EQ(headers(r.out), c.headers) << r.out;
    EXPECT_EQ(r.status, c.status) << r.err;
  }
}

// The message repeats the filters as options, derives before items, with the option name written
// again for each value.
TEST(ExpandFile, FiltersThatSelectNothingAreBadInput) {
  using derive::DeriveKind;
  const std::string_view text = "#[derive(FromMeta)]\nstruct A { a: u8 }\n";
  struct Case {
    std::vector<DeriveKind> derives;
    std::vector<std::string> items;
    std::string_view err;
  };
  const Case cases[] = {
      {{}, {"Missing"}, "error: no feldane derive in src/lib.rs matches --item Missing\n"},
      {{DeriveKind::FromField}, {}, "error: no feldane derive in src/lib.rs matches --derive FromField\n"},
      {{DeriveKind::FromField},
       {"A", "B"},
       "error: no feldane derive in src/lib.rs matches --derive FromField --item A --item B\n"},
  };
  for (const Case& c : cases) {
    ToolRun r = expand(text, {.derives = c.derives, .items = c.items});
    EXPECT_EQ(r.status, kBadInput);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

// `expand_file` lets the file's text go once it is lexed, before any derive
// runs: every derive's output and messages are still those of the text
// (and the sanitized build sees no use of the released text).
TEST(ExpandFile, AFileExpandsAsItsTextDoes) {
  using derive::DeriveKind;
  const std::string text =
      "#[derive(FromMeta, FromField)]\n"
      "struct A { #[feldane(default)] a: Option<u8> }\n"
      "#[derive(FromMeta)]\n"
      "struct B { b: u8, c: Vec<String> }\n"
      "#[derive(FromMeta)]\n"
      "enum C { X, #[feldane(rename = \"y\")] Y(u8) }\n";
  const std::string path = testing::TempDir() + "expand_file_text.rs";
  {
    // Binary mode keeps the bytes on disk equal to `text`, with no newline translation on any
    // platform.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    std::fclose(file);
  }
  const ExpandOptions cases[] = {
      {.format = false, .derives = {}, .items = {}},
      {.format = false, .derives = {DeriveKind::FromMeta}, .items = {}},
      {.format = false, .derives = {}, .items = {"A"}},
      {.format = false, .derives = {}, .items = {"B", "A"}},
  };
  for (const ExpandOptions& options : cases) {
    std::ostringstream file_out, file_err, text_out, text_err;
    // The text is expanded under the file's own path because headers and messages contain it. Each
    // call has its own pair of streams, so the order in which the two arguments are evaluated
    // doesn't matter.
    EXPECT_EQ(expand_file(path, file_out, file_err, options), expand_source(path, text, text_out, text_err, options));
    EXPECT_EQ(file_out.str(), text_out.str());
    EXPECT_EQ(file_err.str(), text_err.str());
    // Without this, two expansions that both printed nothing would pass as equal.
    EXPECT_NE(text_out.str(), "");
  }
  std::remove(path.c_str());
}

// A directory can be opened for reading on Linux and fails only when it is read, so the second
// case covers a read error and the first an open error. Both give the system's error text after
// the path.
TEST(ExpandFile, UnreadableFilesAreReported) {
  struct Case {
    std::string_view path;
    std::string_view err;
  };
  const Case cases[] = {
      {"/nonexistent/file.rs", "error: cannot read /nonexistent/file.rs: No such file or directory\n"},
      {"/", "error: cannot read /: Is a directory\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(expand_file(c.path, out, err, {}), kBadInput);
    EXPECT_EQ(err.str(), c.err);
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace feldane::tools
