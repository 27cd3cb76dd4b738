// What every attribute-reading generator takes from its `OuterFrom`: the
// trait base, the attribute names it reads, the forwarding of the others,
// `from_ident` and the `ident` magic field; the name of its method's
// parameter; and whether that parameter is the node or its attributes.
#pragma once

#include <string_view>

#include "codegen/attrs_field.hpp"
#include "codegen/trait_impl.hpp"
#include "meta/path_list.hpp"
#include "options/magic_field.hpp"
#include "options/outer_from.hpp"
#include "syntax/ast.hpp"
#include "syntax/builder.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

struct OuterParts {
  TraitImpl base_;
  const meta::PathList* attr_names_ = nullptr;
  ForwardAttrs forward_attrs_;
  bool from_ident = false;
  /// The user's `ident` magic field, nullptr when the struct lacks it.
  const options::MagicField* ident = nullptr;
  /// The generated method's parameter, `__di`, `__field`, ...
  std::string_view param;
  /// The parameter is the slice of attributes itself rather than a node
  /// with an `attrs` member.
  bool param_is_attrs = false;

  /// Borrows from `outer`, which must outlive this value. `param_text` is
  /// the name of the generated method's parameter.
  void take_outer(const options::OuterFrom& outer, std::string_view param_text) {
    param = param_text;
    base_ = TraitImpl::from_core(outer.container);
    attr_names_ = &outer.attributes;
    forward_attrs_ = as_forward_attrs(outer);
    from_ident = outer.from_ident;
    ident = outer.ident ? &*outer.ident : nullptr;
  }

  const TraitImpl& base() const { return base_; }
  const meta::PathList& attr_names() const { return *attr_names_; }
  const ForwardAttrs& forward_attrs() const { return forward_attrs_; }
  /// The declarations of the locals and the attribute loop
  /// (`attribute_extractor`) as a stream of their own.
  syntax::TokenStream extractor() const;
};

}  // namespace feldane::codegen
