/*
 * Maps derive kinds to their names and back through one constant table, which each of the three
 * lookups scans from the front. A kind without a row gives nullopt when looked up by number or
 * name, and a fallback text when its name is asked for.
 */
#include <array>
#include <utility>

#include "derive/derive.hpp"

namespace feldane::derive {

namespace {

// The size is written out, so a new row needs a larger count to compile.
constexpr std::array<std::pair<DeriveKind, std::string_view>, 7> kDerives = {{
    {DeriveKind::FromMeta, "FromMeta"},
    {DeriveKind::FromMetaItem, "FromMetaItem"},
    {DeriveKind::FromAttributes, "FromAttributes"},
    {DeriveKind::FromDeriveInput, "FromDeriveInput"},
    {DeriveKind::FromField, "FromField"},
    {DeriveKind::FromTypeParam, "FromTypeParam"},
    {DeriveKind::FromVariant, "FromVariant"},
}};

}  // namespace

Optional<DeriveKind> derive_kind_from_number(std::uint32_t number) {
  for (const auto& [kind, name] : kDerives) {
    // The enum is widened to a number rather than the number cast to the enum, so an unknown
    // number never becomes a `DeriveKind`.
    if (static_cast<std::uint32_t>(kind) == number) return kind;
  }
  return std::nullopt;
}

Optional<DeriveKind> derive_kind_from_name(std::string_view wanted) {
  for (const auto& [kind, name] : kDerives) {
    if (name == wanted) return kind;
  }
  return std::nullopt;
}

std::string_view derive_name(DeriveKind wanted) {
  for (const auto& [kind, name] : kDerives) {
    if (kind == wanted) return name;
  }
  return "an unknown derive";
}

}  // namespace feldane::derive
