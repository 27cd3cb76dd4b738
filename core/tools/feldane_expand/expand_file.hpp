// What `feldane-expand FILE` does: expand every feldane derive in a Rust
// file and print the code it generates and the errors it reports.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "derive/derive.hpp"

namespace feldane::tools {

struct ExpandOptions {
  /// Pretty-print the generated code through rustfmt when it is installed.
  bool format = true;
  /// Only the expansions of these derives; every derive when empty.
  std::vector<derive::DeriveKind> derives;
  /// Only the expansions on the items of these names (written with or
  /// without `r#`), wherever they are in the file; every item when empty.
  std::vector<std::string> items;
};

/// Exit statuses of the tool.
inline constexpr int kExpandedCleanly = 0;
inline constexpr int kReportedErrors = 1;
inline constexpr int kBadInput = 2;

/// Expands the derives in `text`, the contents of the file `path`. Code goes
/// to `out`, one block per derive headed by a comment naming it; errors go
/// to `err` as "path:line:col: error: message". Only the derives that the
/// filters of `options` select are expanded; a file where they select none
/// is bad input. Returns one of the exit statuses above.
int expand_source(std::string_view path, std::string_view text, std::ostream& out, std::ostream& err,
                  const ExpandOptions& options);

/// Reads `path` and expands it as above; a file that cannot be read is
/// reported on `err` and gives kBadInput.
int expand_file(std::string_view path, std::ostream& out, std::ostream& err, const ExpandOptions& options);

}  // namespace feldane::tools
