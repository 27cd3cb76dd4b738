// Checking that generated tokens form Rust items of the kinds the engine
// writes, with the engine's own parser for every type, expression, path,
// generics list and where clause in them.
#pragma once

#include <optional>
#include <string>

#include "syntax/token.hpp"

namespace feldane::fuzz {

/// Nullopt when `tokens` is a sequence of items: outer attributes, then an
/// `impl` block (of a trait or inherent) whose members are functions and
/// constants, a function, a constant, or a macro invocation such as
/// `::core::compile_error! { "..." }`. Function bodies are read statement by
/// statement (`let`, items, expressions), and so are the blocks and match
/// arms of the block-like expressions (`if`, `match`, `for`, ...) that
/// start a statement, an initializer or an arm. Otherwise, what is wrong
/// and where.
std::optional<std::string> check_items(syntax::TokenView tokens);

}  // namespace feldane::fuzz
