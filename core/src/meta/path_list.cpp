#include "meta/path_list.hpp"

namespace feldane::meta {

std::vector<std::string> PathList::to_strings() const {
  std::vector<std::string> out;
  out.reserve(paths_.size());
  for (const syntax::Path& p : paths_) out.push_back(path_to_string(p));
  return out;
}

Result<PathList> FromMeta<PathList>::from_list(std::span<const NestedMeta> items) {
  std::vector<syntax::Path> paths;
  for (const NestedMeta& item : items) {
    const syntax::Meta* m = item.as_meta();
    if (m == nullptr || m->kind != syntax::Meta::Kind::Path) {
      return Error::unexpected_type("non-word").with_span(item.node_span());
    }
    paths.push_back(m->path);
  }
  return PathList(std::move(paths));
}

}  // namespace feldane::meta
