// A list of paths, written as `name(A, b::C)`.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "error/error.hpp"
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

}  // namespace feldane::meta
