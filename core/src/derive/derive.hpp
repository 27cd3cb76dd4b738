// The derives of feldane and their drivers. `expand` is what the macro
// crate runs for each derive: it parses the item and hands it to the
// derive's driver; each driver turns a parsed item into the generated
// implementation or into compile errors.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/optional.hpp"
#include "syntax/ast.hpp"
#include "syntax/token.hpp"

namespace feldane::derive {

/// The seven derives, numbered in the order of the macro crate's table.
enum class DeriveKind : std::uint32_t {
  FromMeta = 1,
  FromMetaItem = 2,
  FromAttributes = 3,
  FromDeriveInput = 4,
  FromField = 5,
  FromTypeParam = 6,
  FromVariant = 7,
};

/// The derive numbered `number`, if there is one.
Optional<DeriveKind> derive_kind_from_number(std::uint32_t number);
/// The derive named `name` ("FromMeta", ...), if there is one.
Optional<DeriveKind> derive_kind_from_name(std::string_view name);
/// The derive's name as users write it ("FromMeta", ...).
std::string_view derive_name(DeriveKind kind);

/// The tokens that `#[derive(kind)]` on `item` expands to. `item` is the
/// whole item as the compiler hands it over. `FromMetaItem` reads nothing and
/// answers with its one error; every other derive parses `item` (a parse
/// failure gives the parser's messages as compile errors) and runs its
/// driver. Stops propagate.
syntax::TokenStream expand(DeriveKind kind, syntax::TokenView item);
/// The same for an item the caller hands over: its tokens are parsed where
/// they are, without a copy.
syntax::TokenStream expand(DeriveKind kind, syntax::TokenStream&& item);

// The drivers: the implementation of the derive's trait for `input`, or the
// compile errors of what is wrong with it.
syntax::TokenStream from_meta(const syntax::DeriveInput& input);
syntax::TokenStream from_attributes(const syntax::DeriveInput& input);
syntax::TokenStream from_derive_input(const syntax::DeriveInput& input);
syntax::TokenStream from_field(const syntax::DeriveInput& input);
syntax::TokenStream from_type_param(const syntax::DeriveInput& input);
syntax::TokenStream from_variant(const syntax::DeriveInput& input);

}  // namespace feldane::derive
