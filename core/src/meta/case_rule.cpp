#include "meta/case_rule.hpp"

namespace feldane::meta {

Result<util::CaseRule> FromMeta<util::CaseRule>::from_string(std::string_view value) {
  std::optional<util::CaseRule> rule = util::case_rule_from_name(value);
  // `None` is the absence of a rule and has no name users may write.
  if (!rule || *rule == util::CaseRule::None) return Error::unknown_value(value);
  return *rule;
}

}  // namespace feldane::meta
