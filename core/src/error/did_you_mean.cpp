// The did-you-mean rule for unknown names.
#include "error/error.hpp"
#include "util/jaro_winkler.hpp"
#include "util/raw_name.hpp"

namespace feldane {

std::optional<Suggestion> did_you_mean(std::string_view name, const std::vector<std::string_view>& alternates) {
  // Names are compared without their raw prefixes, and the name itself,
  // however it was spelled, is never suggested.
  const std::string key = util::unraw_name(name);
  std::optional<Suggestion> best;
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

ErrorUnknownField ErrorUnknownField::with_alts(std::string_view name, const std::vector<std::string_view>& alternates) {
  return ErrorUnknownField(std::string(name), did_you_mean(name, alternates));
}

}  // namespace feldane
