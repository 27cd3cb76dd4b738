/*
 * Renders stored paths as strings in a new vector per call; an empty list gives an empty one.
 */
#include "meta/path_list.hpp"

namespace feldane::meta {

Vec<std::string> PathList::to_strings() const {
  Vec<std::string> out;
  out.reserve(paths_.size());
  for (const syntax::Path& p : paths_) out.push_back(path_to_string(p));
  return out;
}

}  // namespace feldane::meta
