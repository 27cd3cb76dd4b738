#include "options/forward_attrs.hpp"

namespace feldane::meta {

Result<options::ForwardAttrsFilter> FromMeta<options::ForwardAttrsFilter>::from_list(
    std::span<const NestedMeta> items) {
  Result<PathList> paths = FromMeta<PathList>::from_list(items);
  if (!paths.ok()) return std::move(paths).error();
  return options::ForwardAttrsFilter::Only(std::move(paths).value());
}

}  // namespace feldane::meta
