// Wrapping a generated method in the impl block of the deriving type: the
// two attributes on the impl, the header with the trait bounds that the
// readable fields need, and the body.
#pragma once

#include <utility>

#include "codegen/trait_impl.hpp"
#include "syntax/ast.hpp"
#include "syntax/builder.hpp"
#include "syntax/token.hpp"
#include "util/ident_set.hpp"

namespace feldane::codegen {

/// `generics` with `bound` appended to the bounds of every type parameter in
/// `used`: to those of the first where predicate that bounds the parameter
/// itself (with a bound already), else to its inline bounds. Generics without any parameter come
/// back unchanged.
syntax::Generics compute_impl_bounds(const syntax::Path& bound, syntax::Generics generics,
                                     const util::IdentifierSet& used);

/// Parses a fixed path text such as "::feldane::FromMeta"; a text that does
/// not parse is an internal fault and stops.
syntax::Path fixed_path(std::string_view text);

/// Appends `#[automatically_derived] #[allow(clippy::manual_unwrap_or_default)]
/// impl<...> trait_path for Ident<...> where ... {` to `b`, bounding the used
/// type parameters by `trait_bound` (or, when the container gives its own
/// `bound`, adding those predicates to the where clause instead); the body
/// and the closing brace follow.
void open_impl(const TraitImpl& base, const syntax::Path& trait_path, const syntax::Path& trait_bound,
               syntax::TokenBuilder& b);
/// The whole impl block with `body` inside, appended to `out`.
void wrap_impl(const TraitImpl& base, const syntax::Path& trait_path, const syntax::Path& trait_bound,
               syntax::TokenStream body, syntax::TokenStream& out);

/// The impl wrapper shared by every generator. A generator `G` derives from
/// `OuterFromImpl<G>` and provides `trait_path()` and `base()`; it may
/// shadow `trait_bound()`.
template <class Derived>
class OuterFromImpl {
 public:
  /// The trait that inferred bounds require: by default the implemented one.
  syntax::Path trait_bound() const { return self().trait_path(); }

  /// Appends the impl block to `out`, its body written by `body(b)` into
  /// the builder `b` that appends to `out`.
  template <class Body>
  void wrap_with(syntax::TokenStream& out, Body&& body) const {
    const Derived& d = self();
    syntax::TokenBuilder b(out);
    open_impl(d.base(), d.trait_path(), d.trait_bound(), b);
    body(b);
    b.at(syntax::kCallSite).text("}");
    b.close();
  }

  /// Appends the finished impl block holding `body` to `out`.
  void wrap(syntax::TokenStream body, syntax::TokenStream& out) const {
    const Derived& d = self();
    wrap_impl(d.base(), d.trait_path(), d.trait_bound(), std::move(body), out);
  }

 private:
  const Derived& self() const { return static_cast<const Derived&>(*this); }
};

}  // namespace feldane::codegen
