/*
 * Copies the name segment by segment, dropping a single leading `r#` from each.
 */
#include "util/raw_name.hpp"

namespace feldane::util {

std::string unraw_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (;;) {
    const std::size_t end = name.find("::");
    // Without a further `::`, `end` is npos and `substr` takes the rest.
    std::string_view segment = name.substr(0, end);
    if (segment.starts_with("r#")) segment.remove_prefix(2);
    out.append(segment);
    if (end == std::string_view::npos) return out;
    out.append("::");
    name.remove_prefix(end + 2);
  }
}

}  // namespace feldane::util
