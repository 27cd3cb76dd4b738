// Pretty-printing Rust code through rustfmt, when it is installed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace feldane::tools {

/// `code` formatted by `rustfmt --edition 2021 --emit stdout` (found on
/// PATH, run without a shell), or nullopt when rustfmt cannot be started,
/// fails or rejects the code.
std::optional<std::string> format_with_rustfmt(std::string_view code);

/// Runs `argv[0]` (searched on PATH) with `input` on its standard input and
/// returns its standard output if it exits with status 0. Standard error is
/// read and dropped.
std::optional<std::string> run_filter(const std::vector<std::string>& argv, std::string_view input);

}  // namespace feldane::tools
