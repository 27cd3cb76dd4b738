#include "feldane_expand/expand_file.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace feldane::tools {
namespace {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

ToolRun expand(std::string_view text) {
  std::ostringstream out, err;
  int status = expand_source("src/lib.rs", text, out, err, ExpandOptions{.format = false});
  return {status, out.str(), err.str()};
}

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

TEST(ExpandFile, AParseErrorPointsAtTheOffendingToken) {
  ToolRun r = expand("#[derive(FromField)]\nstruct S { a: }\n");
  EXPECT_EQ(r.status, kReportedErrors);
  EXPECT_EQ(r.err.rfind("src/lib.rs:2:15: error: ", 0), 0u) << r.err;
}

// Items that rustc rejects before a derive runs are rejected here too, not
// expanded into code that does not parse.
TEST(ExpandFile, ALifetimeAloneIsNoFieldType) {
  ToolRun r = expand("#[derive(FromMeta)]\nstruct S<'a> {\n    a: 'a,\n}\n");
  EXPECT_EQ(r.status, kReportedErrors);
  EXPECT_EQ(r.err, "src/lib.rs:3:8: error: at least one trait is required for an object type\n");
  EXPECT_EQ(r.out.find("impl"), std::string::npos) << r.out;
}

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
