// A list of paths, written as `name(A, b::C)`.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "error/error.hpp"
#include "meta/from_meta.hpp"
#include "syntax/ast.hpp"

namespace feldane::meta {

class PathList {
 public:
  PathList() = default;
  explicit PathList(std::vector<syntax::Path> paths) : paths_(std::move(paths)) {}

  const std::vector<syntax::Path>& paths() const { return paths_; }
  const std::vector<syntax::Path>& operator*() const { return paths_; }
  const std::vector<syntax::Path>* operator->() const { return &paths_; }
  std::size_t size() const { return paths_.size(); }
  bool empty() const { return paths_.empty(); }
  auto begin() const { return paths_.begin(); }
  auto end() const { return paths_.end(); }

  /// `path_to_string` of each path, in order.
  std::vector<std::string> to_strings() const;

 private:
  std::vector<syntax::Path> paths_;
};

/// Every element must be a bare path; the first one that is not (a literal,
/// a list, `name = value`) ends the reading with "Unexpected type
/// `non-word`" at that element.
template <>
struct FromMeta<PathList> : FromMetaDefaults<PathList, FromMeta<PathList>> {
  static Result<PathList> from_list(std::span<const NestedMeta> items);
};

}  // namespace feldane::meta
