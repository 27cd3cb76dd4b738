// How generated code produces a value that the input does not supply: the
// expression of a field or container default, and the declaration of the
// container default that inherited field defaults read from.
#pragma once

#include <cstdint>

#include "syntax/ast.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

struct DefaultDeclaration;

class DefaultExpression {
 public:
  enum class Kind : std::uint8_t { Inherit, Explicit, Trait };

  /// The field `field` of the container default `__default`.
  static DefaultExpression inherit(const syntax::Ident& field) {
    return DefaultExpression(Kind::Inherit, &field, nullptr, {});
  }
  /// A call of `path` with no arguments.
  static DefaultExpression explicit_path(const syntax::Path& path) {
    return DefaultExpression(Kind::Explicit, nullptr, &path, {});
  }
  /// The type's `Default` value, reported at `span` when the type has none.
  static DefaultExpression trait(syntax::Span span) { return DefaultExpression(Kind::Trait, nullptr, nullptr, span); }

  Kind kind() const { return kind_; }
  /// Inherit: the field's identifier.
  const syntax::Ident& field() const { return *field_; }
  /// Explicit: the called path.
  const syntax::Path& path() const { return *path_; }
  /// Trait: where a missing `Default` is reported.
  syntax::Span span() const { return kind_ == Kind::Trait ? span_ : syntax::Span(); }

  /// Where the tokens around this expression point: the path for
  /// `Explicit`, the stored span for `Trait`, the call site for `Inherit`.
  syntax::SpanHandle anchor() const;

  void to_tokens(syntax::TokenStream& out) const;
  DefaultDeclaration as_declaration() const;

 private:
  DefaultExpression(Kind kind, const syntax::Ident* field, const syntax::Path* path, syntax::Span span) : kind_(kind) {
    switch (kind) {
      case Kind::Inherit:
        field_ = field;
        break;
      case Kind::Explicit:
        path_ = path;
        break;
      case Kind::Trait:
        span_ = span;
        break;
    }
  }

  // The one of them that `kind_` names: every field of a wide struct holds
  // one of these while its impl is written.
  union {
    const syntax::Ident* field_;  // Inherit
    const syntax::Path* path_;    // Explicit
    syntax::Span span_;           // Trait
  };
  Kind kind_;
};

/// `let __default: Self = <expression>;`
struct DefaultDeclaration {
  const DefaultExpression* expression;
  void to_tokens(syntax::TokenStream& out) const;
};

}  // namespace feldane::codegen
