// The value of `forward_attrs`: which of a node's attributes the generated
// reader hands to the user's `attrs` field unread.
#pragma once

#include <utility>

#include "base/expected.hpp"
#include "error/error.hpp"
#include "meta/path_list.hpp"
#include "syntax/ast.hpp"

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

/// A word is `All`; a list is `Only` of its paths (each element must be a
/// bare path); `name = value` is rejected as every reader rejects a form it
/// does not take.
Result<Unit> read_forward_attrs(const syntax::Meta& item, ForwardAttrsFilter& out);

}  // namespace feldane::options
