/*
 * Looks through the helper attributes of a magic field for `default` and reports each one found.
 * Errors are gathered rather than returned at the first, so several come back together.
 */
#include "options/magic_field.hpp"

#include <string>

#include "error/accumulator.hpp"
#include "meta/nested_meta.hpp"
#include "options/parse_attribute.hpp"

namespace feldane::options {

Error default_on_magic_field(std::string_view name, const syntax::Meta& item) {
  return Error::custom("`default` cannot be used on the magic field `" + std::string(name) +
                       "`, which is always filled from the input")
      .with_span(item.node_span());
}

Result<Unit> check_magic_field(const syntax::Field& field) {
  // An unnamed field gives an empty name. The view points into `field`, which outlives it here.
  const std::string_view name = field.ident ? std::string_view(field.ident->text) : std::string_view();
  Accumulator errors;
  for (const syntax::Attribute& attr : field.attrs) {
    // Attributes of another form or with unreadable items are passed over silently, not reported.
    if (!is_helper_attribute(attr) || attr.meta.kind != syntax::Meta::Kind::List) continue;
    auto items = meta::parse_meta_list(attr.meta.list_tokens, attr.meta.close_span);
    if (!items.ok()) continue;
    for (const meta::NestedMeta& item : items.value()) {
      const syntax::Meta* m = item.as_meta();
      // `as_meta` gives null for an item that is a bare literal, hence the test before the keyword
      // is taken.
      if (m != nullptr && keyword_of(*m) == "default") errors.push(default_on_magic_field(name, *m));
    }
  }
  return std::move(errors).finish();
}

}  // namespace feldane::options
