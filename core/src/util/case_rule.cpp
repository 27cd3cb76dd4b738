/*
 * Maps case rules to and from their names through one table, and respells names under a rule.
 * Fields are taken to be snake_case and variants PascalCase, so a rule that asks for that same
 * form returns the name as it is. The other results come from chaining small helpers: words are
 * joined or split first, then letter case or separators are changed.
 */
#include "util/case_rule.hpp"

#include <array>
#include <utility>

#include "util/unicode_uppercase.hpp"
#include "util/utf8.hpp"

namespace feldane::util {

namespace {

// `None` has no row, which is why the lookup by rule falls through to "none". A new rule needs a
// row here and a case in both `apply_to_` functions. Keep the array size equal to the row count: a
// spare element would pair an empty name with `None`.
constexpr std::array<std::pair<std::string_view, CaseRule>, 6> kNamed = {{
    {"lowercase", CaseRule::Lowercase},
    {"PascalCase", CaseRule::PascalCase},
    {"camelCase", CaseRule::CamelCase},
    {"snake_case", CaseRule::SnakeCase},
    {"SCREAMING_SNAKE_CASE", CaseRule::ScreamingSnakeCase},
    {"kebab-case", CaseRule::KebabCase},
}};

// Plain range tests do not depend on the locale.
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Case changes touch ASCII bytes only; the bytes of a multi-byte character
// are all >= 0x80 and pass through unchanged.
std::string ascii_uppercase(std::string s) {
  for (char& c : s) c = ascii_upper(c);
  return s;
}
std::string ascii_lowercase(std::string s) {
  for (char& c : s) c = ascii_lower(c);
  return s;
}

// Only the first byte changes: `HTTPServer` becomes `hTTPServer`.
std::string lower_first(std::string s) {
  if (!s.empty()) s[0] = ascii_lower(s[0]);
  return s;
}

std::string replace_underscores(std::string s) {
  for (char& c : s)
    if (c == '_') c = '-';
  return s;
}

// snake_case field -> PascalCase: underscores dropped, the first character
// and each one after an underscore uppercased.
std::string field_pascal(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  // Starting out true capitalizes the first word. Repeated and leading underscores merely set it
  // again, so `_foo__bar` gives `FooBar`.
  bool capitalize = true;
  for (std::size_t pos = 0; pos < name.size();) {
    // The loop advances by this length, so it must be at least 1.
    const std::size_t len = decode_utf8_at(name, pos).length;
    if (name[pos] == '_') {
      capitalize = true;
    } else {
      out += capitalize ? ascii_upper(name[pos]) : name[pos];
      out.append(name.substr(pos + 1, len - 1));
      capitalize = false;
    }
    pos += len;
  }
  return out;
}

// PascalCase variant -> snake_case: an underscore before every uppercase
// character but the first, everything ASCII-lowercased.
std::string variant_snake(std::string_view name) {
  std::string out;
  out.reserve(name.size() + name.size() / 2);
  for (std::size_t pos = 0; pos < name.size();) {
    const DecodedChar c = decode_utf8_at(name, pos);
    // Every uppercase character starts a word, so `HTTPServer` becomes `h_t_t_p_server`.
    if (pos > 0 && is_unicode_uppercase(c.value)) out += '_';
    out += ascii_lower(name[pos]);
    out.append(name.substr(pos + 1, c.length - 1));
    pos += c.length;
  }
  return out;
}

}  // namespace

Optional<CaseRule> case_rule_from_name(std::string_view name) {
  for (const auto& [text, rule] : kNamed)
    if (text == name) return rule;
  return std::nullopt;
}

std::string_view case_rule_name(CaseRule rule) {
  for (const auto& [text, r] : kNamed)
    if (r == rule) return text;
  return "none";
}

std::string apply_to_field(CaseRule rule, std::string_view name) {
  switch (rule) {
    case CaseRule::None:
    // Nothing is lowercased here: a field `fooBar` stays `fooBar`.
    case CaseRule::Lowercase:
    case CaseRule::SnakeCase:
      return std::string(name);
    case CaseRule::PascalCase:
      return field_pascal(name);
    case CaseRule::CamelCase:
      return lower_first(field_pascal(name));
    case CaseRule::ScreamingSnakeCase:
      return ascii_uppercase(std::string(name));
    case CaseRule::KebabCase:
      return replace_underscores(std::string(name));
  }
  return std::string(name);
}

std::string apply_to_variant(CaseRule rule, std::string_view name) {
  switch (rule) {
    case CaseRule::None:
    case CaseRule::PascalCase:
      return std::string(name);
    case CaseRule::Lowercase:
      return ascii_lowercase(std::string(name));
    case CaseRule::CamelCase:
      return lower_first(std::string(name));
    case CaseRule::SnakeCase:
      return variant_snake(name);
    case CaseRule::ScreamingSnakeCase:
      // Split before uppercasing, since the word breaks are found by case: `FooBar`, `foo_bar`,
      // `FOO_BAR`.
      return ascii_uppercase(variant_snake(name));
    case CaseRule::KebabCase:
      return replace_underscores(variant_snake(name));
  }
  return std::string(name);
}

}  // namespace feldane::util
