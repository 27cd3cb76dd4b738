// The value of `forward_attrs`: which of a node's attributes the generated
// reader hands to the user's `attrs` field unread.
#pragma once

#include <span>
#include <utility>

#include "base/expected.hpp"
#include "error/error.hpp"
#include "meta/from_meta.hpp"
#include "meta/nested_meta.hpp"
#include "meta/path_list.hpp"

namespace feldane::options {

struct ForwardAttrsFilter {
  enum class Kind { All, Only };

  Kind kind = Kind::All;
  meta::PathList paths;  // Only: the names of the attributes to forward

  /// Every attribute (`forward_attrs` as a bare word).
  static ForwardAttrsFilter All() { return ForwardAttrsFilter{Kind::All, {}}; }
  /// The attributes whose path is in `paths` (`forward_attrs(a, b::c)`).
  static ForwardAttrsFilter Only(meta::PathList paths) { return ForwardAttrsFilter{Kind::Only, std::move(paths)}; }

  bool is_all() const { return kind == Kind::All; }
  bool is_only() const { return kind == Kind::Only; }
  /// Nothing can be forwarded: `Only` with no names.
  bool is_empty() const { return kind == Kind::Only && paths.empty(); }
};

}  // namespace feldane::options

namespace feldane::meta {

/// A word is `All`; a list is `Only` of its paths (each element must be a
/// bare path); `name = value` is rejected by the defaults.
template <>
struct FromMeta<options::ForwardAttrsFilter>
    : FromMetaDefaults<options::ForwardAttrsFilter, FromMeta<options::ForwardAttrsFilter>> {
  static Result<options::ForwardAttrsFilter> from_word() { return options::ForwardAttrsFilter::All(); }
  static Result<options::ForwardAttrsFilter> from_list(std::span<const NestedMeta> items);
};

}  // namespace feldane::meta
