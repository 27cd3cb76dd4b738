// The method that every attribute-reading generator writes, and the pieces
// of it that some of them also use alone: the default that `from_ident`
// builds from the node's identifier, and the method of a newtype struct
// that hands the whole node to its inner type.
#pragma once

#include <string_view>

#include "codegen/outer_parts.hpp"
#include "codegen/trait_impl.hpp"
#include "options/magic_field.hpp"
#include "syntax/ast.hpp"
#include "syntax/builder.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

/// What sets one reader method apart from the others; the rest of it is
/// the same for every attribute-reading derive.
struct OuterMethod {
  /// `fn from_x(__x: &...) -> ::feldane::Result<Self>`, without the body.
  std::string_view signature;
  /// `from_ident`: the default is built from the node's identifier.
  bool from_ident = false;
  /// The struct literal names the deriving type rather than `Self`.
  bool names_type = false;
};

/// The generator's own parts of the method, each appended where
/// `outer_method` puts it; none by default.
class OuterMethodParts {
 public:
  /// Checks of the node itself (its shape), after the attribute loop and
  /// before the required fields.
  virtual void checks(syntax::TokenBuilder& b) const;
  /// The magic fields' members of the struct literal that come before the
  /// forwarded attributes, and those that come after them.
  virtual void members_before_attrs(syntax::TokenBuilder& b) const;
  virtual void members_after_attrs(syntax::TokenBuilder& b) const;

 protected:
  OuterMethodParts() = default;
  OuterMethodParts(const OuterMethodParts&) = default;
  OuterMethodParts& operator=(const OuterMethodParts&) = default;
  ~OuterMethodParts() = default;
};

/// Appends `signature { ... }` reading the node into the fields and the
/// magic fields: the accumulator, the attribute loop, the checks, the
/// required fields, the error check, the default, then the struct literal
/// and the container transform.
void outer_method(syntax::TokenBuilder& b, const OuterParts& parts, const OuterMethod& method,
                  const OuterMethodParts& own);

/// Appends `signature { ::feldane::export::Ok(Name(<trait>::<method>(<param>)?)) }`
/// and the container transform: the method of a newtype, which hands the
/// node to its inner type.
void newtype_method(syntax::TokenBuilder& b, const TraitImpl& base, std::string_view signature,
                    std::string_view trait_path, std::string_view method, std::string_view param);

/// Appends the impl block of `trait_path` (the used type parameters bound
/// by `trait_bound`, see `open_impl`) holding the method that
/// `outer_method` writes.
void outer_impl(syntax::TokenStream& out, const syntax::Path& trait_path, const syntax::Path& trait_bound,
                const OuterParts& parts, const OuterMethod& method, const OuterMethodParts& own);
/// The same holding the method that `newtype_method` writes.
void newtype_impl(syntax::TokenStream& out, const syntax::Path& trait_path, const syntax::Path& trait_bound,
                  const TraitImpl& base, std::string_view signature, std::string_view trait_text,
                  std::string_view method, std::string_view param);

/// With `from_ident`: `let __default: Self = ::feldane::export::From::from(
/// ::feldane::export::Clone::clone(&<param>.ident));`. Otherwise the
/// container default's declaration, if it has one.
void default_declaration(syntax::TokenBuilder& b, const TraitImpl& base, bool from_ident, std::string_view param);

/// A magic field's member of the struct literal: `name: <before>(<param>)
/// <after><last>,`. The value's tokens carry the span of the field's type,
/// `last` at its end and the others at its start, so that rustc reports a
/// field of the wrong type at the whole type (it spans an expression from
/// its first token to its last). The parameter keeps its own hygiene
/// (`TokenBuilder::text`), where the method declares it.
void magic_member(syntax::TokenBuilder& b, const options::MagicField& field, std::string_view before,
                  std::string_view param, std::string_view after, std::string_view last);
/// A magic field's member that calls a function on the parameter:
/// `name: <call>(<before>(<param>)<after>),`, the function's path at the
/// start of the field's type and the arguments at its end, for the same
/// reason.
void magic_call(syntax::TokenBuilder& b, const options::MagicField& field, std::string_view call,
                std::string_view before, std::string_view param, std::string_view after);
/// `name: { use ::feldane::export::Clone as _; (<param>)<member>.clone() },`:
/// a copy of the parameter's member, the block's tokens at the start of the
/// field's type and the call's parentheses and the closing brace at its
/// end, as `magic_member` places them.
void magic_clone(syntax::TokenBuilder& b, const options::MagicField& field, std::string_view param,
                 std::string_view member);

/// The container transform after the built value, when there is one.
void post_transform(syntax::TokenBuilder& b, const TraitImpl& base);

}  // namespace feldane::codegen
