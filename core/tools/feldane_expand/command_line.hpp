// The command line of feldane-expand: its options, its usage text, and the
// entry that both the CMake-built tool and the cargo-built one run.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "base/expected.hpp"
#include "feldane_expand/expand_file.hpp"

namespace feldane::tools {

/// What a command line asks for.
struct CommandLine {
  /// The file to expand; empty when `help` or `version` is set.
  std::string path;
  ExpandOptions options;
  /// `-h` or `--help`: print the usage text and nothing else.
  bool help = false;
  /// `-V` or `--version`: print the version line and nothing else.
  bool version = false;
};

/// The usage text printed by `--help`.
std::string_view usage_text();

/// The line printed by `--version`: "feldane-expand " and the version of the
/// feldane packages the tool was built from.
std::string_view version_text();

/// Reads the arguments that follow the program name. A usage error gives
/// its message ("unknown option `--x`", ...).
Expected<CommandLine, std::string> parse_command_line(std::span<const std::string_view> args);

/// Runs the tool on the arguments that follow the program name: usage errors
/// go to `err` with the usage line and give kBadInput; otherwise the file is
/// expanded as `expand_file` does. Returns the exit status.
int run_command_line(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace feldane::tools

/// `main` of feldane-expand: runs the tool on the program's arguments with
/// the standard streams, flushed on return. The cargo-built tool's Rust
/// `main` calls this.
extern "C" int feldane_expand_tool_main(int argc, char** argv);
