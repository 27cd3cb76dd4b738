// Text renderings of parsed nodes: a line-oriented description of a whole
// derive input, for comparing the parser against another one, and short
// renderings of single nodes for messages.
#pragma once

#include <string>

#include "syntax/ast.hpp"

namespace feldane::syntax {

/// One line per node of interest, nested nodes indented by two spaces: the
/// item, its attributes, visibility, generic parameters, where predicates,
/// and every field and variant with their attributes, visibility, types and
/// discriminants. Types are described down to their leaves. Token
/// sequences are written with `canonical_tokens`.
std::string debug_dump(const DeriveInput& input);

/// A meta item as written (printed tokens), e.g. `feldane = "x"`.
std::string debug_meta(const Meta& meta);
/// A literal as written.
std::string debug_lit(const Lit& lit);
/// A trait bound or lifetime bound as written.
std::string debug_bound(const TypeParamBound& bound);

}  // namespace feldane::syntax
