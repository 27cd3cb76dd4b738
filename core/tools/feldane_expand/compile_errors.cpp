#include "feldane_expand/compile_errors.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "syntax/literal.hpp"

namespace feldane::tools {

namespace {

using syntax::TokenStream;
using syntax::TokenView;

bool path_sep_at(TokenView v, std::size_t i) {
  return i + 1 < v.size() && v[i].is_punct(':') && v[i].spacing == syntax::Spacing::Joint && v[i + 1].is_punct(':');
}

/// The invocation starting at `i`: its message and the index past it.
std::optional<std::pair<std::string, std::size_t>> invocation_at(TokenView v, std::size_t i) {
  // A path segment after `::` starts no invocation of its own.
  if (i > 0 && v[i - 1].is_punct(':')) return std::nullopt;
  std::size_t k = i;
  if (path_sep_at(v, k)) k += 2;
  if (k + 2 < v.size() && (v[k].is_ident("core") || v[k].is_ident("std")) && path_sep_at(v, k + 1)) {
    k += 3;
  } else if (k != i) {
    return std::nullopt;
  }
  if (k + 2 >= v.size() || !v[k].is_ident("compile_error") || !v[k + 1].is_punct('!') || !v[k + 2].is_open()) {
    return std::nullopt;
  }
  TokenView args = syntax::group_contents(v, k + 2);
  if (args.size() != 1 || !args[0].is_literal()) return std::nullopt;
  Optional<std::string> message = syntax::decode_string(args[0].text);
  if (!message) return std::nullopt;
  std::size_t end = syntax::next_tree(v, k + 2);
  // A trailing `;` belongs to the invocation.
  if (end < v.size() && v[end].is_punct(';')) ++end;
  return std::pair{*std::move(message), end};
}

}  // namespace

SplitExpansion split_compile_errors(TokenView expansion) { return split_compile_errors(TokenStream::from(expansion)); }

SplitExpansion split_compile_errors(TokenStream&& expansion) {
  SplitExpansion out;
  // The token ranges of the invocations, found on the whole stream first:
  // the code around them then closes up in place.
  std::vector<std::pair<std::size_t, std::size_t>> taken;
  const TokenView v = expansion.view();
  std::size_t i = 0;
  while (i < v.size()) {
    if (auto found = invocation_at(v, i)) {
      // From the first token of the path to the group of the message.
      syntax::Span span{v[i].span, v[i].span};
      for (std::size_t k = i; k < found->second; k = syntax::next_tree(v, k)) {
        if (v[k].is_open()) span.hi = v[k].span;
      }
      out.errors.push_back({std::move(found->first), span});
      taken.emplace_back(i, found->second);
      i = found->second;
      continue;
    }
    i = syntax::next_tree(v, i);
  }
  Vec<syntax::Token>& tokens = expansion.tokens;
  std::size_t kept = 0;
  std::size_t from = 0;
  for (const auto& [start, end] : taken) {
    // Whole trees move, so the extents inside them stay right.
    kept = static_cast<std::size_t>(std::copy(tokens.begin() + static_cast<std::ptrdiff_t>(from),
                                              tokens.begin() + static_cast<std::ptrdiff_t>(start),
                                              tokens.begin() + static_cast<std::ptrdiff_t>(kept)) -
                                    tokens.begin());
    from = end;
  }
  if (!taken.empty()) {
    tokens.erase(std::copy(tokens.begin() + static_cast<std::ptrdiff_t>(from), tokens.end(),
                           tokens.begin() + static_cast<std::ptrdiff_t>(kept)),
                 tokens.end());
  }
  out.code = std::move(expansion);
  return out;
}

}  // namespace feldane::tools
