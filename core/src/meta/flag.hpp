// A presence switch that remembers where it was written: `#[feldane(flatten)]`.
#pragma once

#include "base/optional.hpp"
#include "error/error.hpp"
#include "syntax/ast.hpp"

namespace feldane::meta {

class Flag {
 public:
  /// Not written.
  Flag() = default;
  /// Written, at `span`.
  static Flag present(syntax::Span span) {
    Flag f;
    f.span_ = span;
    return f;
  }

  bool is_present() const { return span_.has_value(); }
  /// Where the flag was written; the call site when it was not.
  syntax::Span span() const { return span_.value_or(syntax::Span::call_site()); }

 private:
  Optional<syntax::Span> span_;
};

}  // namespace feldane::meta
