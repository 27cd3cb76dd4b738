/*
 * Turns the program's arguments into a run of the tool and an exit status. The C entry drops the
 * program name and calls run_command_line, which parses first and then reports a usage error,
 * prints the help or version, or passes the path and options to expand_file. Parsing writes
 * nothing itself: it hands errors back as text.
 */
#include "feldane_expand/command_line.hpp"

#include <cstdint>
#include <iostream>
#include <optional>
#include <vector>

// The version of the feldane workspace: cargo's build script passes its
// package version, the CMake build reads the same line of Cargo.toml.
#ifndef FELDANE_EXPAND_VERSION
#error "FELDANE_EXPAND_VERSION must name the tool's version (the build defines it)"
#endif

namespace feldane::tools {

namespace {

/// The derive named `name`, or the usage error naming the derives there are.
Expected<derive::DeriveKind, std::string> derive_named(std::string_view name) {
  if (auto kind = derive::derive_kind_from_name(name)) return *kind;
  std::string message = "`" + std::string(name) + "` is no feldane derive; the derives are";
  // Walks the derive numbers from 1 to the first unknown one, so they must stay contiguous: a gap
  // would cut the list short.
  for (std::uint32_t number = 1;; ++number) {
    auto kind = derive::derive_kind_from_number(number);
    if (!kind) break;
    message += number == 1 ? " " : ", ";
    message += derive::derive_name(*kind);
  }
  return message;
}

}  // namespace

std::string_view usage_text() {
  static constexpr std::string_view kText =
      "usage: feldane-expand [--raw] [--derive NAME]... [--item NAME]... FILE\n"
      "Prints what each feldane derive in the Rust file FILE expands to, formatted by rustfmt\n"
      "when it is on PATH (--raw: never), and the errors it reports as path:line:col.\n"
      "  --derive NAME  only the derives named NAME (FromMeta, FromDeriveInput, ...)\n"
      "  --item NAME    only the derives on the structs, enums and unions named NAME\n"
      "Both filters may be given more than once; a derive is shown when it passes both.\n"
      "  -V, --version  print the tool's version\n"
      "  -h, --help     print this text\n"
      "Exit status: 0 expanded cleanly, 1 errors reported, 2 bad input.\n";
  return kText;
}

// The macro must expand to a string literal, since it is joined to its neighbours at compile time.
std::string_view version_text() {
  static constexpr std::string_view kText = "feldane-expand " FELDANE_EXPAND_VERSION "\n";
  return kText;
}

Expected<CommandLine, std::string> parse_command_line(std::span<const std::string_view> args) {
  CommandLine line;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // A lone "-" counts as a file name, and so does whatever follows "--", which allows names that
    // begin with a dash.
    if (options_ended || !arg.starts_with("-") || arg == "-") {
      // An empty path means no file so far, so an empty argument is overlooked here and cannot
      // satisfy the check at the end.
      if (!line.path.empty()) return "more than one file given: `" + line.path + "` and `" + std::string(arg) + "`";
      line.path = arg;
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      // Parsing goes on after this, so a bad option later in the line is still an error.
      line.help = true;
      continue;
    }
    if (arg == "-V" || arg == "--version") {
      line.version = true;
      continue;
    }
    if (arg == "--raw") {
      line.options.format = false;
      continue;
    }
    // --derive NAME, --derive=NAME and the same for --item.
    std::string_view option = arg.substr(0, arg.find('='));
    // Without an "=" the option is the whole argument. "--raw=x" also ends up here and is refused,
    // as the test above matches "--raw" exactly.
    if (option != "--derive" && option != "--item") return "unknown option `" + std::string(arg) + "`";
    std::optional<std::string_view> value;
    // A shorter option means there was an "=". "--derive=" therefore yields an empty value,
    // refused below, and does not take the next argument.
    if (option.size() < arg.size()) {
      value = arg.substr(option.size() + 1);
    } else if (i + 1 < args.size()) {
      // Advancing the index consumes the value whatever it looks like: "--item --raw" filters on
      // an item named "--raw".
      value = args[++i];
    }
    if (!value || value->empty()) {
      return std::string(option) + (option == "--derive" ? " needs a derive name" : " needs an item name");
    }
    if (option == "--derive") {
      auto kind = derive_named(*value);
      if (!kind) return std::move(kind).error();
      line.options.derives.push_back(*kind);
    } else {
      line.options.items.emplace_back(*value);
    }
  }
  if (!line.help && !line.version && line.path.empty()) return std::string("no file given");
  return line;
}

int run_command_line(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  auto line = parse_command_line(args);
  if (!line) {
    std::string_view usage = usage_text();
    // Only the first line of the usage text is shown, with its newline.
    err << "error: " << line.error() << '\n' << usage.substr(0, usage.find('\n') + 1);
    return kBadInput;
  }
  // Help is tested before version, so it wins when both are given.
  if (line->help) {
    out << usage_text();
    return kExpandedCleanly;
  }
  if (line->version) {
    out << version_text();
    return kExpandedCleanly;
  }
  return expand_file(line->path, out, err, line->options);
}

}  // namespace feldane::tools

extern "C" int feldane_expand_tool_main(int argc, char** argv) {
  // The views point into argv, so nothing is copied until parsing stores a path or item name.
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  int status = feldane::tools::run_command_line(args, std::cout, std::cerr);
  std::cout.flush();
  std::cerr.flush();
  return status;
}
