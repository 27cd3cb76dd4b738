#include "options/parse_attribute.hpp"

#include <string>

#include "syntax/printer.hpp"

namespace feldane::options {
namespace {

std::string render(const syntax::Meta& item) {
  syntax::TokenStream tokens;
  item.to_tokens(tokens);
  return syntax::print_tokens(tokens);
}

[[noreturn]] void stop_with(const std::string& rendering) { stop("Wasn't able to parse: `" + rendering + "`"); }

}  // namespace

bool is_helper_attribute(const syntax::Attribute& attr) { return attr.path().is_ident("feldane"); }

void stop_unparsable(const syntax::Meta& item) { stop_with(render(item)); }

void stop_unparsable(const meta::NestedMeta& item) { stop_with(item.debug()); }

Error unsupported_variant(const syntax::Variant& variant) {
  return Error::unsupported_format("enum variant").with_span(variant.node_span());
}

}  // namespace feldane::options
