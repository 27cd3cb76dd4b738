#include "codegen/extract_attribute.hpp"

#include <string>
#include <vector>

#include "base/stop.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

namespace {

/// `"a" | "b" => { ... }`: parses a listed attribute as a meta list and
/// reads its nested items; every failure is pushed and the loop goes on.
void read_arm(TokenBuilder& b, const meta::PathList& attr_names, const TokenStream& core_loop) {
  const std::vector<std::string> names = attr_names.to_strings();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) b.text("|");
    b.str(names[i]);
  }
  b.text("=> { match ::feldane::util::parse_attribute_to_meta_list(__attr) {");
  b.text("::feldane::export::Ok(__data) => { match ::feldane::export::NestedMeta::parse_meta_list(__data.tokens) {");
  b.text("::feldane::export::Ok(ref __items) => { if __items.is_empty() { continue; }");
  b.tokens(core_loop);
  b.text("}");
  b.text("::feldane::export::Err(__err) => { __errors.push(::feldane::export::Into::into(__err)); }");
  b.text("} }");
  b.text("::feldane::export::Err(__err) => { __errors.push(__err); }");
  b.text("} }");
}

}  // namespace

TokenStream attribute_extractor(syntax::TokenView local_declarations, const meta::PathList& attr_names,
                                const ForwardAttrs& forward_attrs, syntax::TokenView attrs_accessor,
                                const std::optional<TokenStream>& core_loop) {
  TokenBuilder b;
  b.tokens(local_declarations);
  {
    TokenStream declaration;
    append_optional(forward_attrs.as_declaration(), declaration);
    b.tokens(declaration);
  }

  const bool read = !attr_names.empty();
  if (read && !core_loop) stop("internal error: attribute names to read without a core loop");
  if (read || forward_attrs.will_forward_any()) {
    // Both sides of the comparison are rendered by `path_to_string`, so a
    // listed name of several segments matches the attributes written so.
    b.text("for __attr in ").tokens(attrs_accessor);
    b.text("{ match ::feldane::util::path_to_string(__attr.path()).as_str() {");
    if (read) read_arm(b, attr_names, *core_loop);
    b.node(forward_attrs.as_match_arms());
    b.text("} }");
  }

  TokenStream populator;
  append_optional(forward_attrs.as_value_populator(), populator);
  b.tokens(populator);
  return std::move(b).finish();
}

}  // namespace feldane::codegen
