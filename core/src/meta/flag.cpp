#include "meta/flag.hpp"

#include "meta/from_meta_std.hpp"

namespace feldane::meta {

Result<Flag> FromMeta<Flag>::from_meta(const syntax::Meta& item) {
  if (item.kind == syntax::Meta::Kind::Path) return Flag::present(item.path.node_span());
  // Every other form fails exactly as the unit value fails on it.
  Result<Unit> unit = FromMeta<Unit>::from_meta(item);
  if (unit.ok()) return Flag::present(item.path.node_span());
  return std::move(unit).error();
}

}  // namespace feldane::meta
