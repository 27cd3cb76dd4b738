// Which of a type's declared type parameters a syntax node mentions, for
// inferring the bounds of a generated impl. Every node kind answers
// `uses_type_params(node, options, type_set)`: the members of `type_set` that
// the node mentions, as references into `type_set`.
#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

#include "base/always_inline.hpp"
#include "base/box.hpp"
#include "base/optional.hpp"
#include "base/optional_box.hpp"
#include "base/vec.hpp"
#include "syntax/ast.hpp"
#include "usage/options.hpp"
#include "util/ident_set.hpp"

namespace feldane::usage {

using util::IdentifierRefSet;
using util::IdentifierSet;
/// Adds every element of `right` to `left` and returns `left`.
using util::union_in_place;

IdentifierRefSet uses_type_params(const syntax::Ident& ident, const Options& options, const IdentifierSet& type_set);
IdentifierRefSet uses_type_params(const syntax::Path& path, const Options& options, const IdentifierSet& type_set);
IdentifierRefSet uses_type_params(const syntax::PathArguments& args, const Options& options,
                                  const IdentifierSet& type_set);
IdentifierRefSet uses_type_params(const syntax::AngleBracketedArgs& args, const Options& options,
                                  const IdentifierSet& type_set);
IdentifierRefSet uses_type_params(const syntax::ParenthesizedArgs& args, const Options& options,
                                  const IdentifierSet& type_set);
IdentifierRefSet uses_type_params(const syntax::GenericArgument& arg, const Options& options,
                                  const IdentifierSet& type_set);
IdentifierRefSet uses_type_params(const syntax::QSelf& qself, const Options& options, const IdentifierSet& type_set);
IdentifierRefSet uses_type_params(const syntax::Type& ty, const Options& options, const IdentifierSet& type_set);
/// Stops for a bound that is neither a trait bound nor a lifetime.
IdentifierRefSet uses_type_params(const syntax::TypeParamBound& bound, const Options& options,
                                  const IdentifierSet& type_set);
IdentifierRefSet uses_type_params(const syntax::BareFnArg& arg, const Options& options, const IdentifierSet& type_set);

template <class T>
FELDANE_ALWAYS_INLINE IdentifierRefSet uses_type_params(const Box<T>& node, const Options& options,
                                                        const IdentifierSet& type_set) {
  return uses_type_params(*node, options, type_set);
}

/// An optional node contributes what it holds, or nothing.
template <class T>
FELDANE_ALWAYS_INLINE IdentifierRefSet uses_type_params(const Optional<T>& node, const Options& options,
                                                        const IdentifierSet& type_set) {
  if (!node) return IdentifierRefSet{};
  return uses_type_params(*node, options, type_set);
}
template <class T>
FELDANE_ALWAYS_INLINE IdentifierRefSet uses_type_params(const OptionalBox<T>& node, const Options& options,
                                                        const IdentifierSet& type_set) {
  if (!node) return IdentifierRefSet{};
  return uses_type_params(*node, options, type_set);
}

namespace detail {

template <class T>
FELDANE_ALWAYS_INLINE const T& deref(const T& node) {
  return node;
}
template <class T>
FELDANE_ALWAYS_INLINE const T& deref(const T* node) {
  return *node;
}

}  // namespace detail

/// A node kind that can answer the usage question.
template <class T>
concept UsesTypeParams = requires(const T& node, const Options& options, const IdentifierSet& type_set) {
  { uses_type_params(node, options, type_set) } -> std::same_as<IdentifierRefSet>;
};

/// A sequence of nodes (or of pointers to nodes).
template <class R>
concept CollectTypeParams = requires(R& nodes) {
  nodes.begin() != nodes.end();
  requires UsesTypeParams<std::remove_cvref_t<decltype(detail::deref(*nodes.begin()))>>;
};

/// The union of what every element of `nodes` mentions.
template <CollectTypeParams R>
IdentifierRefSet collect_type_params(R&& nodes, const Options& options, const IdentifierSet& type_set) {
  IdentifierRefSet out;
  out.reserve(type_set.size());
  for (auto&& node : nodes)
    out = union_in_place(std::move(out), uses_type_params(detail::deref(node), options, type_set));
  return out;
}

/// As `collect_type_params`, as copies of the identifiers.
template <CollectTypeParams R>
IdentifierSet collect_type_params_cloned(R&& nodes, const Options& options, const IdentifierSet& type_set) {
  IdentifierSet out;
  for (const syntax::Ident* ident : collect_type_params(std::forward<R>(nodes), options, type_set)) out.insert(*ident);
  return out;
}

/// A list of nodes contributes the union of its elements.
template <UsesTypeParams T>
IdentifierRefSet uses_type_params(const Vec<T>& nodes, const Options& options, const IdentifierSet& type_set) {
  return collect_type_params(nodes, options, type_set);
}

}  // namespace feldane::usage
