// What every attribute-reading generator takes from its `OuterFrom`: the
// trait base, the attribute names it reads, the forwarding of the others,
// `from_ident` and the `ident` magic field; and the accessors that the
// attribute loop asks of a generator.
#pragma once

#include "codegen/attrs_field.hpp"
#include "codegen/trait_impl.hpp"
#include "meta/path_list.hpp"
#include "options/outer_from.hpp"
#include "syntax/ast.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

struct OuterParts {
  TraitImpl base_;
  const meta::PathList* attr_names_ = nullptr;
  ForwardAttrs forward_attrs_;
  bool from_ident = false;
  /// The user's `ident` magic field, nullptr when the struct lacks it.
  const syntax::Ident* ident = nullptr;

  /// Borrows from `outer`, which must outlive this value.
  void take_outer(const options::OuterFrom& outer) {
    base_ = TraitImpl::from_core(outer.container);
    attr_names_ = &outer.attributes;
    forward_attrs_ = as_forward_attrs(outer);
    from_ident = outer.from_ident;
    ident = outer.ident ? &*outer.ident : nullptr;
  }

  const TraitImpl& base() const { return base_; }
  syntax::TokenStream local_declarations() const { return base_.local_declarations(); }
  const meta::PathList& attr_names() const { return *attr_names_; }
  const ForwardAttrs& forward_attrs() const { return forward_attrs_; }
  syntax::TokenStream core_loop() const { return base_.core_loop(); }
};

}  // namespace feldane::codegen
