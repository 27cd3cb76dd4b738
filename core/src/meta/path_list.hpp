// A list of paths, written as `name(A, b::C)`.
#pragma once

#include <span>
#include <string>

#include "base/vec.hpp"
#include "error/error.hpp"
#include "syntax/ast.hpp"

namespace feldane::meta {

class PathList {
 public:
  PathList() = default;
  explicit PathList(Vec<syntax::Path> paths) : paths_(std::move(paths)) {}

  const Vec<syntax::Path>& paths() const { return paths_; }
  const Vec<syntax::Path>& operator*() const { return paths_; }
  const Vec<syntax::Path>* operator->() const { return &paths_; }
  std::size_t size() const { return paths_.size(); }
  bool empty() const { return paths_.empty(); }
  auto begin() const { return paths_.begin(); }
  auto end() const { return paths_.end(); }

  /// `path_to_string` of each path, in order.
  Vec<std::string> to_strings() const;

 private:
  Vec<syntax::Path> paths_;
};

}  // namespace feldane::meta
