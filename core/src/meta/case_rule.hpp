// FromMeta for the case rule of `rename_all`.
#pragma once

#include <string_view>

#include "meta/from_meta.hpp"
#include "util/case_rule.hpp"

namespace feldane::meta {

/// `x = "..."` naming one of "lowercase", "PascalCase", "camelCase",
/// "snake_case", "SCREAMING_SNAKE_CASE", "kebab-case" exactly. Any other
/// text, "none" included, is an unknown value.
template <>
struct FromMeta<util::CaseRule> : FromMetaDefaults<util::CaseRule, FromMeta<util::CaseRule>> {
  static Result<util::CaseRule> from_string(std::string_view value);
};

}  // namespace feldane::meta
