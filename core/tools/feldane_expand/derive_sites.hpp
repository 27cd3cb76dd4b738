// Finding the items of a file that derive one of feldane's derives, as the
// compiler would hand them to each derive.
#pragma once

#include <string>
#include <vector>

#include "derive/derive.hpp"
#include "syntax/token.hpp"

namespace feldane::tools {

/// One derive named in a `#[derive(...)]` list.
struct DeriveRequest {
  derive::DeriveKind kind;
  /// The first token of the derive's path as written (`FromMeta`,
  /// `feldane` of `feldane::FromMeta`, `::` of `::feldane::FromMeta`): the
  /// compiler's call site of the derive, where it reports the errors that
  /// carry no span of their own.
  syntax::SpanHandle call_site = syntax::kCallSite;
};

/// A struct, enum or union with at least one feldane derive.
struct DeriveSite {
  /// The item's name.
  std::string name;
  /// The item as a derive receives it: its attributes without the
  /// `#[derive(...)]` ones, then the item itself.
  syntax::TokenStream item;
  std::vector<DeriveRequest> derives;
};

/// Every item in `file` (and in the `mod x { ... }` bodies inside it,
/// however deep) whose `#[derive(...)]` lists name a feldane derive, written
/// `FromMeta`, `feldane::FromMeta` or `::feldane::FromMeta`, in file order.
std::vector<DeriveSite> find_derive_sites(syntax::TokenView file);

}  // namespace feldane::tools
