// The start of every attribute-reading method: the field locals, then a loop
// over the node's attributes that reads those named with `attributes(...)`
// into the locals and forwards or skips the others. Each generator supplies
// its own parts; `ExtractAttribute` assembles them.
#pragma once

#include <optional>
#include <string_view>

#include "codegen/attrs_field.hpp"
#include "codegen/outer_body.hpp"
#include "meta/path_list.hpp"
#include "syntax/builder.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

/// The declarations and the attribute loop. `core_loop` reads one
/// attribute's `__items` into the locals; it is given exactly when
/// `attr_names` is not empty. Without names to read and nothing to forward
/// no loop is generated and the attributes are never looked at.
syntax::TokenStream attribute_extractor(syntax::TokenView local_declarations, const meta::PathList& attr_names,
                                        const ForwardAttrs& forward_attrs, syntax::TokenView attrs_accessor,
                                        const std::optional<syntax::TokenStream>& core_loop);

/// The attribute loop shared by the generators. A generator `G` derives from
/// `ExtractAttribute<G>` and provides `local_declarations()`,
/// `attr_names()`, `forward_attrs()`, `param`, `param_name()` and
/// `core_loop()`; it may shadow `attrs_accessor()`.
template <class Derived>
class ExtractAttribute {
 public:
  /// `&param.attrs`: the attributes of the node the method was given.
  syntax::TokenStream attrs_accessor() const {
    syntax::TokenBuilder b;
    b.text("&").tokens(self().param_name()).text(".attrs");
    return std::move(b).finish();
  }

  /// A method of this generator with `signature`: its parameter and its
  /// attribute loop set, the rest for the generator to fill.
  OuterMethod method(std::string_view signature) const {
    OuterMethod m;
    m.signature = signature;
    m.param = self().param;
    m.extractor = extractor();
    return m;
  }

  /// The declarations of the locals and the attribute loop.
  syntax::TokenStream extractor() const {
    const Derived& d = self();
    const meta::PathList& names = d.attr_names();
    std::optional<syntax::TokenStream> core_loop;
    if (!names.empty()) core_loop = d.core_loop();
    return attribute_extractor(d.local_declarations(), names, d.forward_attrs(), d.attrs_accessor(), core_loop);
  }

 private:
  const Derived& self() const { return static_cast<const Derived&>(*this); }
};

}  // namespace feldane::codegen
