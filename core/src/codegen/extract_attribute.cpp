#include "codegen/extract_attribute.hpp"

#include <string>
#include <utility>

#include "base/vec.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

namespace {

/// `"a" | "b" => { ... }`: parses a listed attribute as a meta list and
/// reads its nested items; every failure is pushed and the loop goes on.
void read_arm(TokenBuilder& b, const OuterParts& parts) {
  const Vec<std::string> names = parts.attr_names().to_strings();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) b.text("|");
    b.str(names[i]);
  }
  b.text("=> { match ::feldane::util::parse_attribute_to_meta_list(__attr) {");
  b.text("::feldane::export::Ok(__data) => { match ::feldane::export::NestedMeta::parse_meta_list(__data.tokens) {");
  b.text("::feldane::export::Ok(ref __items) => { if __items.is_empty() { continue; }");
  parts.base().core_loop(b.stream());
  b.text("}");
  b.text("::feldane::export::Err(__err) => { __errors.push(::feldane::export::Into::into(__err)); }");
  b.text("} }");
  b.text("::feldane::export::Err(__err) => { __errors.push(__err); }");
  b.text("} }");
}

}  // namespace

void attribute_extractor(TokenBuilder& b, const OuterParts& parts) {
  const TraitImpl& base = parts.base();
  const meta::PathList& attr_names = parts.attr_names();
  const ForwardAttrs& forward_attrs = parts.forward_attrs();
  b.at(syntax::kCallSite);
  base.local_declarations(b.stream());
  append_optional(forward_attrs.as_declaration(), b.stream());

  const bool read = !attr_names.empty();
  if (read || forward_attrs.will_forward_any()) {
    // Both sides of the comparison are rendered by `path_to_string`, so a
    // listed name of several segments matches the attributes written so.
    b.text("for __attr in ");
    if (parts.param_is_attrs) {
      b.text(parts.param);
    } else {
      b.text("&").text(parts.param).text(".attrs");
    }
    b.text("{ match ::feldane::util::path_to_string(__attr.path()).as_str() {");
    if (read) read_arm(b, parts);
    b.node(forward_attrs.as_match_arms());
    b.text("} }");
  }

  append_optional(forward_attrs.as_value_populator(), b.stream());
}

TokenStream OuterParts::extractor() const {
  TokenBuilder b;
  attribute_extractor(b, *this);
  return std::move(b).finish();
}

}  // namespace feldane::codegen
