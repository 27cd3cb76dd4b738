/*
 * Checks how command-line arguments become a file path and expansion options, and what the tool
 * prints and returns for them. The first two tests stop at `parse_command_line` and compare its
 * fields or its error text. The later ones go through `run_tool`, which runs the whole command on
 * string streams and hands back the status and both texts for exact comparison. The expected
 * version is read from the workspace manifest at run time, so a version bump there needs no edit
 * here.
 */
#include "feldane_expand/command_line.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace feldane::tools {
namespace {

using derive::DeriveKind;

Expected<CommandLine, std::string> parse(std::vector<std::string_view> args) { return parse_command_line(args); }

// Options may stand before or after the file, `--name value` and `--name=value` mean the same, and
// repeated options add up in the order given. Formatting is on unless `--raw` turns it off.
TEST(CommandLine, ReadsTheFileAndTheOptions) {
  struct Case {
    std::vector<std::string_view> args;
    std::string path;
    bool format;
    std::vector<DeriveKind> derives;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {{"a.rs"}, "a.rs", true, {}, {}},
      {{"--raw", "a.rs"}, "a.rs", false, {}, {}},
      {{"a.rs", "--raw"}, "a.rs", false, {}, {}},
      {{"--derive", "FromField", "a.rs", "--derive=FromMeta"},
       "a.rs",
       true,
       {DeriveKind::FromField, DeriveKind::FromMeta},
       {}},
      {{"--item", "Opts", "--item=r#Other", "a.rs"}, "a.rs", true, {}, {"Opts", "r#Other"}},
      // An option's value is taken as it is, even when it looks like a file.
      {{"--item", "a.rs", "b.rs"}, "b.rs", true, {}, {"a.rs"}},
      // After `--`, and for `-` alone, every argument is a file.
      {{"--", "--raw"}, "--raw", true, {}, {}},
      {{"-"}, "-", true, {}, {}},
  };
  for (const Case& c : cases) {
    auto line = parse(c.args);
    ASSERT_TRUE(line) << c.args.front() << ": " << line.error();
    EXPECT_EQ(line->path, c.path);
    EXPECT_FALSE(line->help);
    EXPECT_EQ(line->options.format, c.format);
    EXPECT_EQ(line->options.derives, c.derives);
    EXPECT_EQ(line->options.items, c.items);
  }
}

// `--raw` takes no value, so `--raw=yes` is quoted whole as an unknown option. An empty value
// after `--derive=` counts as a missing one. Derive names must be bare: `feldane::FromMeta` is
// refused here, although a source file may write that path.
TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  const Case cases[] = {
      {{}, "no file given"},
      {{"--raw"}, "no file given"},
      {{"a.rs", "b.rs"}, "more than one file given: `a.rs` and `b.rs`"},
      {{"--verbose", "a.rs"}, "unknown option `--verbose`"},
      {{"--raw=yes", "a.rs"}, "unknown option `--raw=yes`"},
      {{"a.rs", "--derive"}, "--derive needs a derive name"},
      {{"--derive=", "a.rs"}, "--derive needs a derive name"},
      {{"a.rs", "--item"}, "--item needs an item name"},
      {{"--derive", "FromMta", "a.rs"},
       "`FromMta` is no feldane derive; the derives are FromMeta, FromMetaItem, FromAttributes, FromDeriveInput, "
       "FromField, FromTypeParam, FromVariant"},
      {{"--derive", "feldane::FromMeta", "a.rs"},
       "`feldane::FromMeta` is no feldane derive; the derives are FromMeta, FromMetaItem, FromAttributes, "
       "FromDeriveInput, FromField, FromTypeParam, FromVariant"},
  };
  for (const Case& c : cases) {
    auto line = parse(c.args);
    // Prints the expected error, not the arguments: the first case has none, and `front()` on an
    // empty vector is undefined.
    ASSERT_FALSE(line) << c.error;
    EXPECT_EQ(line.error(), c.error);
  }
}

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

ToolRun run_tool(std::vector<std::string_view> args) {
  std::ostringstream out, err;
  int status = run_command_line(args, out, err);
  return {status, out.str(), err.str()};
}

TEST(CommandLine, HelpPrintsTheUsageText) {
  for (std::string_view flag : {"-h", "--help"}) {
    ToolRun r = run_tool({flag});
    EXPECT_EQ(r.status, kExpandedCleanly);
    EXPECT_EQ(r.out, usage_text());
    EXPECT_EQ(r.err, "");
  }
}

/// The version of the workspace manifest's `[workspace.package]`, the one
/// cargo builds every package with.
std::string workspace_version() {
  std::ifstream manifest(FELDANE_TESTDATA_DIR "/../Cargo.toml");
  // Not an ASSERT, since gtest's fatal assertions need a function that returns void. The failure
  // is recorded and the scan then finds no lines.
  EXPECT_TRUE(manifest) << "cannot read the workspace's Cargo.toml";
  std::string line;
  bool in_package = false;
  while (std::getline(manifest, line)) {
    // Each table header resets the flag, so a `version` key in another table is passed over. The
    // header must fill the whole line to match.
    if (line.starts_with("[")) in_package = line == "[workspace.package]";
    const std::string_view key = "version = \"";
    if (in_package && line.starts_with(key) && line.ends_with('"')) {
      // For `version = "1.2.3"`, 17 characters long, the key takes 11 and the closing quote 1,
      // which leaves 5 characters from offset 11: `1.2.3`.
      return line.substr(key.size(), line.size() - key.size() - 1);
    }
  }
  ADD_FAILURE() << "no version in [workspace.package]";
  return "";
}

TEST(CommandLine, VersionPrintsTheVersionCargoBuildsWith) {
  const std::string expected = "feldane-expand " + workspace_version() + "\n";
  // The first element spells out its type because the list's element type can't be deduced from a
  // nested brace list. The last case shows that a version request needs no file and may follow
  // another option.
  for (std::vector<std::string_view> args :
       {std::vector<std::string_view>{"-V"}, {"--version"}, {"--raw", "--version"}}) {
    ToolRun r = run_tool(args);
    EXPECT_EQ(r.status, kExpandedCleanly);
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
  }
}

TEST(CommandLine, AUsageErrorIsBadInputWithTheUsageLine) {
  ToolRun r = run_tool({"--item"});
  EXPECT_EQ(r.status, kBadInput);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "error: --item needs an item name\n"
            "usage: feldane-expand [--raw] [--derive NAME]... [--item NAME]... FILE\n");
}

// A file that can't be read gives the same status as a usage error, but its message comes without
// the usage line.
TEST(CommandLine, RunsTheToolOnTheFile) {
  ToolRun r = run_tool({"--raw", "/nonexistent/file.rs"});
  EXPECT_EQ(r.status, kBadInput);
  EXPECT_EQ(r.err, "error: cannot read /nonexistent/file.rs: No such file or directory\n");
}

}  // namespace
}  // namespace feldane::tools
