/*
 * Takes source text through lexing, derive search, encoding and the C entry, and aborts through
 * fail at the first answer that breaks a rule. Each derive request is handled by itself, so an
 * item with two derives is encoded and checked once for each.
 */
#include "fuzz/support/expand_text.hpp"

#include <string>

#include "bridge/c_api.h"
#include "bridge/wire.hpp"
#include "feldane_expand/compile_errors.hpp"
#include "feldane_expand/derive_sites.hpp"
#include "feldane_expand/source.hpp"
#include "fuzz/support/answer.hpp"

namespace feldane::fuzz {

void expand_text(std::string_view text, int runs, bool must_fail) {
  auto source = tools::lex_source(text);
  if (!source) return;
  for (const tools::DeriveSite& site : tools::find_derive_sites(source->tokens)) {
    for (const tools::DeriveRequest& request : site.derives) {
      auto input = bridge::encode_wire(site.item, source->span_count());
      if (!input) fail("lexed tokens do not encode", input.error());
      const auto kind = static_cast<std::uint32_t>(request.kind);
      const std::string derive = "#[derive(" + std::string(derive::derive_name(request.kind)) + ")] on " + site.name;
      Answer first = call_expand(kind, *input);
      if (auto fault = answer_fault(first, source->span_count(), Input::WellFormed)) {
        fail(derive + ": " + *fault, text);
      }
      // The first call above is run 0, so `runs` of 1 adds no repeat and 2 adds one.
      for (int run = 1; run < runs; ++run) {
        if (call_expand(kind, *input) != first) fail(derive + ": expands differently on another run", text);
      }
      if (first.status != FELDANE_OK) continue;
      // No test is needed here: answer_fault has already decoded these same bytes when the status
      // is FELDANE_OK.
      auto tokens = bridge::decode_wire(first.bytes);
      const tools::SplitExpansion split = tools::split_compile_errors(tokens->tokens);
      for (const tools::CompileError& e : split.errors) {
        if (e.message.empty()) fail(derive + ": a compile error without a message", text);
      }
      // Both halves are needed: an empty expansion has no code, yet it lacks the error that must
      // be there.
      if (must_fail && (split.errors.empty() || !split.code.empty())) {
        fail(derive + ": an item with a misspelt keyword expands to code", text);
      }
    }
  }
}

}  // namespace feldane::fuzz
