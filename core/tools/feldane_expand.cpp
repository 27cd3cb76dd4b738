// feldane-expand FILE: prints what each feldane derive in a Rust file
// expands to, and the errors it reports, as the compiler would place them.
#include <iostream>
#include <string_view>

#include "feldane_expand/expand_file.hpp"

int main(int argc, char** argv) {
  using namespace feldane::tools;
  ExpandOptions options;
  std::string_view path;
  bool usage_error = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--raw") {
      options.format = false;
    } else if (arg == "-h" || arg == "--help") {
      std::cout << "usage: feldane-expand [--raw] FILE\n"
                   "Prints what each feldane derive in the Rust file FILE expands to, formatted by rustfmt\n"
                   "when it is on PATH (--raw: never), and the errors it reports as path:line:col.\n"
                   "Exit status: 0 expanded cleanly, 1 errors reported, 2 bad input.\n";
      return kExpandedCleanly;
    } else if (path.empty() && !arg.starts_with("-")) {
      path = arg;
    } else {
      usage_error = true;
    }
  }
  if (usage_error || path.empty()) {
    std::cerr << "usage: feldane-expand [--raw] FILE\n";
    return kBadInput;
  }
  return expand_file(path, std::cout, std::cerr, options);
}
