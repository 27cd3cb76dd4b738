// Renaming rules for `rename_all`: how a field name (written in snake_case)
// or a variant name (written in PascalCase) is turned into the name that
// users write in attributes.
#pragma once

#include <string>
#include <string_view>

#include "base/optional.hpp"

namespace feldane::util {

enum class CaseRule { None, Lowercase, PascalCase, CamelCase, SnakeCase, ScreamingSnakeCase, KebabCase };

/// The rule named "lowercase", "PascalCase", "camelCase", "snake_case",
/// "SCREAMING_SNAKE_CASE" or "kebab-case" (exactly, case-sensitive).
/// `None` has no name: "none" and anything else give nullopt.
Optional<CaseRule> case_rule_from_name(std::string_view name);

/// The rule's name as `case_rule_from_name` accepts it ("none" for `None`).
std::string_view case_rule_name(CaseRule rule);

/// A field name under `rule`. Only ASCII letters change case.
std::string apply_to_field(CaseRule rule, std::string_view name);

/// A variant name under `rule`. Only ASCII letters change case; word breaks
/// for snake_case and its relatives fall before every character (but the
/// first) that is uppercase in the Unicode sense.
std::string apply_to_variant(CaseRule rule, std::string_view name);

}  // namespace feldane::util
