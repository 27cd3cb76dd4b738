// Pieces shared by the methods of the attribute-reading generators: the
// default that `from_ident` builds from the node's identifier, and the
// method of a newtype struct that hands the whole node to its inner type.
#pragma once

#include <string_view>

#include "codegen/trait_impl.hpp"
#include "syntax/builder.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

/// With `from_ident`: `let __default: Self =
/// ::feldane::export::From::from(<param>.ident.clone());`. Otherwise the
/// container default's declaration, if it has one.
void default_declaration(syntax::TokenBuilder& b, const TraitImpl& base, bool from_ident, std::string_view param);

/// `::feldane::export::Ok(Name(<trait>::<method>(<param>)?))` and the
/// container transform: the body of a newtype's delegating method.
void newtype_delegation(syntax::TokenBuilder& b, const TraitImpl& base, std::string_view trait_path,
                        std::string_view method, std::string_view param);

/// The container transform after the built value, when there is one.
void post_transform(syntax::TokenBuilder& b, const TraitImpl& base);

}  // namespace feldane::codegen
