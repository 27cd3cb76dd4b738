// The did-you-mean rule for unknown names.
#include "error/error.hpp"
#include "util/jaro_winkler.hpp"

namespace feldane {

std::optional<Suggestion> did_you_mean(std::string_view name, const std::vector<std::string_view>& alternates) {
  std::optional<Suggestion> best;
  for (std::string_view candidate : alternates) {
    const double similarity = util::jaro_winkler(name, candidate);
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
