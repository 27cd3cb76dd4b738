// The did-you-mean rule for unknown names.
#include <array>

#include "error/error.hpp"
#include "util/jaro_winkler.hpp"
#include "util/raw_name.hpp"

namespace feldane {

Optional<Suggestion> did_you_mean(std::string_view name, const Vec<std::string_view>& alternates) {
  // Names are compared without their raw prefixes, and the name itself,
  // however it was spelled, is never suggested.
  const std::string key = util::unraw_name(name);
  Optional<Suggestion> best;
  for (std::string_view candidate : alternates) {
    const std::string candidate_key = util::unraw_name(candidate);
    if (candidate_key == key) continue;
    const double similarity = util::jaro_winkler(key, candidate_key);
    if (!(similarity > 0.8)) continue;
    // Only a strictly better candidate replaces: among equals the first wins.
    if (!best || similarity > best->similarity) best = Suggestion{similarity, std::string(candidate)};
  }
  return best;
}

ErrorUnknownField ErrorUnknownField::with_alts(std::string_view name, const Vec<std::string_view>& alternates) {
  ErrorUnknownField field(std::string(name), did_you_mean(name, alternates));
  field.alternates.assign(alternates.begin(), alternates.end());
  return field;
}

void ErrorUnknownField::add_alts(const Vec<std::string_view>& more) {
  Optional<Suggestion> sibling = did_you_mean(name, more);
  if (sibling && (!suggestion || sibling->similarity > suggestion->similarity)) suggestion = std::move(sibling);
  alternates.insert(alternates.end(), more.begin(), more.end());
}

std::string written_name(std::string_view name) {
  // `self`, `Self`, `super` and `crate` cannot be raw; `_` is no name.
  static constexpr std::array<std::string_view, 47> kRawKeywords = {
      "abstract", "as",      "async",  "await",   "become", "box",   "break", "const", "continue", "do",
      "dyn",      "else",    "enum",   "extern",  "false",  "final", "fn",    "for",   "if",       "impl",
      "in",       "let",     "loop",   "macro",   "match",  "mod",   "move",  "mut",   "override", "priv",
      "pub",      "ref",     "return", "static",  "struct", "trait", "true",  "try",   "type",     "typeof",
      "unsafe",   "unsized", "use",    "virtual", "where",  "while", "yield",
  };
  for (std::string_view keyword : kRawKeywords)
    if (keyword == name) return "r#" + std::string(name);
  return std::string(name);
}

}  // namespace feldane
