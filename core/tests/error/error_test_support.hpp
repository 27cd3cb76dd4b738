// Small helpers shared by the error tests.
#pragma once

#include <string>
#include <vector>

#include "error/error.hpp"

namespace feldane::testing {

/// A path built by hand, segment by segment (no parser involved).
inline syntax::Path hand_path(std::vector<std::string> idents, bool leading_colon = false) {
  syntax::Path p;
  p.leading_colon = leading_colon;
  for (auto& i : idents) p.segments.push_back(syntax::PathSegment{syntax::Ident{std::move(i), 0}, {}});
  return p;
}

/// The display of every error, in order.
inline std::vector<std::string> displays(const Vec<Error>& errors) {
  std::vector<std::string> out;
  for (const Error& e : errors) out.push_back(e.display());
  return out;
}

}  // namespace feldane::testing
