/*
 * Writes the Rust method shared by the attribute-reading derives, and the impl block around it.
 * `outer_impl` opens the block, has `outer_method` fill it and closes it; `newtype_impl` does the
 * same with `newtype_method`. `outer_method` takes the common steps from the `TraitImpl` and the
 * generator's own from an `OuterMethodParts`, whose overrides write their members with the
 * `magic_*` helpers. Text is appended in the order the generated code runs, so moving a call here
 * reorders the generated method.
 */
#include "codegen/outer_body.hpp"

#include "codegen/extract_attribute.hpp"
#include "codegen/outer_from_impl.hpp"

namespace feldane::codegen {

using syntax::TokenBuilder;
using syntax::TokenStream;

void OuterMethodParts::checks(TokenBuilder&) const {}
void OuterMethodParts::members_before_attrs(TokenBuilder&) const {}
void OuterMethodParts::members_after_attrs(TokenBuilder&) const {}

void outer_method(TokenBuilder& b, const OuterParts& parts, const OuterMethod& method, const OuterMethodParts& own) {
  const TraitImpl& base = parts.base();
  b.at(syntax::kCallSite).text(method.signature).text("{");
  b.node(base.declare_errors());
  attribute_extractor(b, parts);
  b.at(syntax::kCallSite);
  own.checks(b);
  // Has to come before `check_errors`, so that a missing field is reported along with the errors
  // of the attributes and the shape.
  base.require_fields(b.stream());
  b.node(base.check_errors());
  // Declared ahead of the struct literal, whose initializers can then fall back on it.
  default_declaration(b.at(syntax::kCallSite), base, method.from_ident, parts.param);

  b.text("::feldane::export::Ok(");
  if (method.names_type) {
    b.ident(base.ident->text, base.ident->span);
  } else {
    b.text("Self");
  }
  b.text("{");
  own.members_before_attrs(b);
  append_optional(parts.forward_attrs().as_initializer(), b.stream());
  b.at(syntax::kCallSite);
  own.members_after_attrs(b);
  base.initializers(b.stream());
  b.at(syntax::kCallSite).text("})");
  post_transform(b, base);
  b.text("}");
}

void newtype_method(TokenBuilder& b, const TraitImpl& base, std::string_view signature, std::string_view trait_path,
                    std::string_view method, std::string_view param) {
  b.at(syntax::kCallSite).text(signature).text("{");
  b.text("::feldane::export::Ok(").ident(base.ident->text, base.ident->span).text("(");
  // The `?` sits inside `Ok(...)`, so a failure of the inner type returns before the container
  // transform is reached.
  b.text(trait_path).text("::").text(method).text("(").text(param).text(")?))");
  post_transform(b, base);
  b.text("}");
}

void outer_impl(TokenStream& out, const syntax::Path& trait_path, const syntax::Path& trait_bound,
                const OuterParts& parts, const OuterMethod& method, const OuterMethodParts& own) {
  TokenBuilder b(out);
  // `open_impl` ends with the block's `{`; the matching `}` is appended below, after the method.
  open_impl(parts.base(), trait_path, trait_bound, b);
  outer_method(b, parts, method, own);
  b.at(syntax::kCallSite).text("}");
  b.close();
}

void newtype_impl(TokenStream& out, const syntax::Path& trait_path, const syntax::Path& trait_bound,
                  const TraitImpl& base, std::string_view signature, std::string_view trait_text,
                  std::string_view method, std::string_view param) {
  TokenBuilder b(out);
  open_impl(base, trait_path, trait_bound, b);
  newtype_method(b, base, signature, trait_text, method, param);
  b.at(syntax::kCallSite).text("}");
  b.close();
}

void default_declaration(TokenBuilder& b, const TraitImpl& base, bool from_ident, std::string_view param) {
  // `from_ident` wins: the container default is then not declared. The deriving type needs `From`
  // of the node's `ident` type, which in syn is `Option<Ident>` for a field and `Ident` for a
  // variant.
  if (from_ident) {
    b.text("let __default: Self = ::feldane::export::From::from(::feldane::export::Clone::clone(&");
    b.text(param).text(".ident));");
  } else {
    base.fallback_decl(b.stream());
  }
}

// For a variant's `fields` this gives `fields:
// ::feldane::ast::Fields::try_from(&(__variant).fields)?,`. A parenthesis opened in `before` has
// to be closed in `after` or `last`.
void magic_member(TokenBuilder& b, const options::MagicField& field, std::string_view before, std::string_view param,
                  std::string_view after, std::string_view last) {
  b.ident(field.ident.text, field.ident.span).text(":");
  // The parameter sits in parentheses of the type's own span: rustc joins
  // an expression's span from its first token to its last only when both
  // are the user's.
  b.at(field.ty.lo).text(before).text("(").text(param).text(")").text(after);
  b.at(field.ty.hi).text(last);
  b.at(syntax::kCallSite).text(",");
}

void magic_call(TokenBuilder& b, const options::MagicField& field, std::string_view call, std::string_view before,
                std::string_view param, std::string_view after) {
  b.ident(field.ident.text, field.ident.span).text(":");
  // The call spans from its path to its closing parenthesis, which shares
  // the opening one's span.
  b.at(field.ty.lo).text(call);
  // `before` and `after` balance each other, and the outer pair is added here: for `bounds`,
  // `after` closes `into_iter(` and `clone(`, and the last `)` closes the `collect` call.
  b.at(field.ty.hi).text("(").text(before).text("(").text(param).text(")").text(after).text(")");
  b.at(syntax::kCallSite).text(",");
}

void magic_clone(TokenBuilder& b, const options::MagicField& field, std::string_view param, std::string_view member) {
  // The method call, with the trait brought in under no name, whatever the
  // user's crate has in scope: a field of another type than the member's
  // is reported as rustc reports a mismatched `clone()` of the member.
  b.ident(field.ident.text, field.ident.span).text(":");
  // The block keeps the `use` local to this one member.
  b.at(field.ty.lo).text("{ use ::feldane::export::Clone as _; (").text(param).text(")").text(member).text(".clone");
  b.at(field.ty.hi).text("() }");
  b.at(syntax::kCallSite).text(",");
}

void post_transform(TokenBuilder& b, const TraitImpl& base) {
  if (auto call = base.post_transform_call()) b.tokens(*call);
}

}  // namespace feldane::codegen
