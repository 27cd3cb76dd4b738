// Why type-parameter usage is collected, and the switches that follow from it.
#pragma once

#include "base/always_inline.hpp"

namespace feldane::usage {

enum class Purpose {
  /// Inferring the bounds of a generated impl: only what a reader of the
  /// field's value needs counts.
  BoundInference,
  /// Every mention in a declaration, the qualified-self type of a path
  /// included.
  FullDeclaration,
};

struct Options {
  Purpose purpose = Purpose::BoundInference;

  constexpr Options() = default;
  constexpr Options(Purpose p) : purpose(p) {}

  /// Whether the `T` of `<T as Trait>::Assoc` counts as a mention.
  FELDANE_ALWAYS_INLINE constexpr bool include_type_path_qself() const { return purpose == Purpose::FullDeclaration; }
};

}  // namespace feldane::usage
