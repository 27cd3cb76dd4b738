#include "options/parse_attribute.hpp"

#include <string>

#include "syntax/dump.hpp"

namespace feldane::options {
namespace {

[[noreturn]] void stop_with(const std::string& rendering) { stop("Wasn't able to parse: `" + rendering + "`"); }

}  // namespace

std::string_view keyword_of(const syntax::Meta& item) {
  const syntax::Ident* keyword = item.path.get_ident();
  return keyword != nullptr ? keyword->unraw() : std::string_view();
}

bool is_helper_attribute(const syntax::Attribute& attr) { return attr.path().is_ident("feldane"); }

void stop_unparsable(const syntax::Meta& item) { stop_with(syntax::debug_meta(item)); }

void stop_unparsable(const meta::NestedMeta& item) { stop_with(item.debug()); }

Error unsupported_variant(const syntax::Variant& variant) {
  return Error::unsupported_format("enum variant").with_span(variant.node_span());
}

}  // namespace feldane::options
