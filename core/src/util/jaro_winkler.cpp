#include "util/jaro_winkler.hpp"

#include <cstddef>

#include "base/vec.hpp"
#include "util/utf8.hpp"

namespace feldane::util {

namespace {

double jaro_of(const Vec<char32_t>& a, const Vec<char32_t>& b) {
  if (a.empty() && b.empty()) return 1.0;
  if (a.empty() || b.empty()) return 0.0;

  // Two characters match when they are equal and no further apart than the
  // window; each character of `b` matches at most once.
  std::size_t window = (a.size() > b.size() ? a.size() : b.size()) / 2;
  window = window > 0 ? window - 1 : 0;

  Vec<bool> a_matched(a.size());
  Vec<bool> b_matched(b.size());
  std::size_t matches = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::size_t lo = i > window ? i - window : 0;
    const std::size_t hi = i + window + 1 < b.size() ? i + window + 1 : b.size();
    for (std::size_t j = lo; j < hi; ++j) {
      if (!b_matched[j] && a[i] == b[j]) {
        a_matched[i] = true;
        b_matched[j] = true;
        ++matches;
        break;
      }
    }
  }
  if (matches == 0) return 0.0;

  // Matched characters taken in order from both sides; every pair that
  // differs is half a transposition.
  std::size_t half_transpositions = 0;
  std::size_t j = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!a_matched[i]) continue;
    while (!b_matched[j]) ++j;
    if (a[i] != b[j]) ++half_transpositions;
    ++j;
  }
  const std::size_t transpositions = half_transpositions / 2;

  const double m = static_cast<double>(matches);
  return (m / static_cast<double>(a.size()) + m / static_cast<double>(b.size()) +
          static_cast<double>(matches - transpositions) / m) /
         3.0;
}

}  // namespace

double jaro(std::string_view a, std::string_view b) { return jaro_of(decode_utf8(a), decode_utf8(b)); }

double jaro_winkler(std::string_view a, std::string_view b) {
  const Vec<char32_t> da = decode_utf8(a);
  const Vec<char32_t> db = decode_utf8(b);
  const double sim = jaro_of(da, db);
  if (!(sim > 0.7)) return sim;
  std::size_t prefix = 0;
  while (prefix < 4 && prefix < da.size() && prefix < db.size() && da[prefix] == db[prefix]) ++prefix;
  return sim + 0.1 * static_cast<double>(prefix) * (1.0 - sim);
}

}  // namespace feldane::util
