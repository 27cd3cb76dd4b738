/*
 * Walks a syntax tree recursively and gathers the members of `type_set` it mentions. Each overload
 * for a composite node passes its parts to the overloads for those parts and unites their answers,
 * until the `Ident` overload compares a name with the declared ones. `options` and `type_set` go
 * down unchanged, and here only the `Type` overload reads a switch from the options. The results
 * point into `type_set`, so that set must outlive them and keep its members.
 */
#include "usage/type_params.hpp"

#include <string>

#include "base/stop.hpp"
#include "syntax/dump.hpp"

namespace feldane::usage {

namespace {

/// Merges `right` into `acc`.
void add(IdentifierRefSet& acc, const IdentifierRefSet& right) { acc.union_in_place(right); }

}  // namespace

IdentifierRefSet uses_type_params(const syntax::Ident& ident, const Options&, const IdentifierSet& type_set) {
  IdentifierRefSet out;
  // The declared set is a type's own parameters: a handful at most, so a
  // scan beats hashing the candidate.
  for (const syntax::Ident& declared : type_set) {
    if (declared.text == ident.text) {
      // Insert the declared identifier, not `ident`: the result must stay valid when the syntax
      // node is gone. Texts in `type_set` are distinct, so the first match is the only one.
      out.insert(&declared);
      break;
    }
  }
  return out;
}

IdentifierRefSet uses_type_params(const syntax::Path& path, const Options& options, const IdentifierSet& type_set) {
  IdentifierRefSet out;
  // `front()` below needs at least one segment.
  if (path.segments.empty()) return out;
  // Only a relative path can start with a type parameter; `::T` names a crate.
  if (!path.leading_colon) out = uses_type_params(path.segments.front().ident, options, type_set);
  // Arguments count in every segment, also after a leading `::`. With `T` declared, `::a::B<T>`
  // gives `T` through its arguments and `T::Item` through its first segment, while `a::T` gives
  // nothing.
  for (const syntax::PathSegment& segment : path.segments)
    add(out, uses_type_params(segment.arguments, options, type_set));
  return out;
}

IdentifierRefSet uses_type_params(const syntax::PathArguments& args, const Options& options,
                                  const IdentifierSet& type_set) {
  switch (args.kind) {
    case syntax::PathArguments::Kind::None:
      return IdentifierRefSet{};
    case syntax::PathArguments::Kind::AngleBracketed:
      return uses_type_params(args.angle, options, type_set);
    case syntax::PathArguments::Kind::Parenthesized:
      return uses_type_params(args.paren, options, type_set);
  }
  return IdentifierRefSet{};
}

IdentifierRefSet uses_type_params(const syntax::AngleBracketedArgs& args, const Options& options,
                                  const IdentifierSet& type_set) {
  return collect_type_params(args.args, options, type_set);
}

IdentifierRefSet uses_type_params(const syntax::ParenthesizedArgs& args, const Options& options,
                                  const IdentifierSet& type_set) {
  // Inputs go in before the output, and a set iterates in insertion order, so `Fn(A) -> B` lists
  // `A` before `B`.
  IdentifierRefSet out = collect_type_params(args.inputs, options, type_set);
  add(out, uses_type_params(args.output, options, type_set));
  return out;
}

IdentifierRefSet uses_type_params(const syntax::GenericArgument& arg, const Options& options,
                                  const IdentifierSet& type_set) {
  using Kind = syntax::GenericArgument::Kind;
  switch (arg.kind) {
    case Kind::Type:
    // For `Item = T` only the type on the right is searched; the name `Item` is not compared with
    // the declared parameters.
    case Kind::AssocType:
      return uses_type_params(arg.ty, options, type_set);
    // `Item: Trait<T>` mentions `T` through its bounds.
    case Kind::Constraint:
      return collect_type_params(arg.bounds, options, type_set);
    case Kind::Lifetime:
    // Const expressions are not searched, so a parameter named only inside one is not reported.
    case Kind::Const:
    case Kind::AssocConst:
      return IdentifierRefSet{};
  }
  return IdentifierRefSet{};
}

IdentifierRefSet uses_type_params(const syntax::QSelf& qself, const Options& options, const IdentifierSet& type_set) {
  return uses_type_params(qself.ty, options, type_set);
}

IdentifierRefSet uses_type_params(const syntax::Type& ty, const Options& options, const IdentifierSet& type_set) {
  using Kind = syntax::Type::Kind;
  switch (ty.kind) {
    case Kind::Path: {
      IdentifierRefSet out = uses_type_params(ty.path, options, type_set);
      // With the path `Trait<U>::Assoc` and the qualified-self type `T`, both declared, bound
      // inference yields only `U`, while a full declaration yields `U`, then `T`.
      if (options.include_type_path_qself()) add(out, uses_type_params(ty.qself, options, type_set));
      return out;
    }
    case Kind::Array:  // the length expression is not looked at
    case Kind::Slice:
    case Kind::Ptr:
    case Kind::Reference:
    case Kind::Paren:
    case Kind::Group:
      // These kinds wrap one type; without it there is nothing to mention, and `elem()` is not
      // called.
      if (ty.elems.empty()) return IdentifierRefSet{};
      return uses_type_params(ty.elem(), options, type_set);
    case Kind::Tuple:
      return collect_type_params(ty.elems, options, type_set);
    case Kind::BareFn: {
      IdentifierRefSet out = collect_type_params(ty.bare_fn->inputs, options, type_set);
      add(out, uses_type_params(ty.bare_fn->output, options, type_set));
      return out;
    }
    case Kind::ImplTrait:
    case Kind::TraitObject:
      return collect_type_params(ty.bounds, options, type_set);
    case Kind::Infer:
    case Kind::Never:
    // Whatever a macro or verbatim type contains is not searched, so a parameter named there is
    // not reported.
    case Kind::Macro:
    case Kind::Verbatim:
      return IdentifierRefSet{};
  }
  return IdentifierRefSet{};
}

IdentifierRefSet uses_type_params(const syntax::TypeParamBound& bound, const Options& options,
                                  const IdentifierSet& type_set) {
  using Kind = syntax::TypeParamBound::Kind;
  switch (bound.kind) {
    case Kind::Trait:
      return uses_type_params(bound.path, options, type_set);
    case Kind::Lifetime:
      return IdentifierRefSet{};
    case Kind::Verbatim:
      break;
  }
  // No return follows, so `stop` must not come back to this function.
  stop("Unknown feldane::syntax::TypeParamBound: Verbatim(" + syntax::debug_bound(bound) + ")");
}

// Only the argument's type is searched, never a name it may carry.
IdentifierRefSet uses_type_params(const syntax::BareFnArg& arg, const Options& options, const IdentifierSet& type_set) {
  return uses_type_params(arg.ty, options, type_set);
}

}  // namespace feldane::usage
