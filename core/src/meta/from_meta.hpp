// Reading a value from one meta item. `FromMeta<T>` is specialised for
// every readable type; a specialisation derives from
// `FromMetaDefaults<T, FromMeta<T>>` and defines only the hooks for the forms
// it accepts. The defaults dispatch on the form of the item and reject every
// form nobody accepted with an error naming it. Dispatch is static: a hook
// defined in the specialisation hides the default of the same name.
//
//   from_meta(meta)   word -> from_word(), list -> from_list(items),
//                     `name = expr` -> from_expr(expr)
//   from_expr(expr)   invisible group -> from_expr(inner),
//                     literal -> from_value(lit), else "Unexpected type `kind`"
//   from_value(lit)   string -> from_string, char -> from_char,
//                     bool -> from_bool, else "Unexpected type `kind`"
//
// Span rule: each wrapper (from_meta, from_expr, from_value) gives an error
// that has no span yet the span of the node it was handed; an error that
// already has one keeps it, so the innermost reader that knows a span wins.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/expected.hpp"
#include "error/error.hpp"
#include "meta/nested_meta.hpp"
#include "syntax/ast.hpp"
#include "syntax/literal.hpp"

namespace feldane::meta {

template <class T>
struct FromMeta;

template <class T, class Self>
struct FromMetaDefaults {
  static Result<T> from_meta(const syntax::Meta& item) {
    Result<T> r = dispatch_meta(item);
    if (r.ok()) return r;
    return std::move(r).error().with_span(item.node_span());
  }

  /// A fallback for a field that did not appear; none by default.
  static std::optional<T> from_none() { return std::nullopt; }

  static Result<T> from_word() { return Error::unsupported_format("word"); }

  static Result<T> from_list(std::span<const NestedMeta>) { return Error::unsupported_format("list"); }

  static Result<T> from_expr(const syntax::Expr& expr) {
    Result<T> r = dispatch_expr(expr);
    if (r.ok()) return r;
    return std::move(r).error().with_span(expr.node_span());
  }

  static Result<T> from_value(const syntax::Lit& lit) {
    Result<T> r = dispatch_lit(lit);
    if (r.ok()) return r;
    return std::move(r).error().with_span(lit.node_span());
  }

  static Result<T> from_string(std::string_view) { return Error::unexpected_type("string"); }
  static Result<T> from_char(char32_t) { return Error::unexpected_type("char"); }
  static Result<T> from_bool(bool) { return Error::unexpected_type("bool"); }

 private:
  static Result<T> dispatch_meta(const syntax::Meta& item) {
    switch (item.kind) {
      case syntax::Meta::Kind::Path:
        return Self::from_word();
      case syntax::Meta::Kind::List: {
        auto items = parse_meta_list(item.list_tokens, item.close_span);
        // A list that does not split is reported as the splitter says, at
        // its own span; nothing more is attached.
        if (!items.ok()) return Result<T>(Error::from_parse(items.error()));
        return Self::from_list(std::span<const NestedMeta>(items.value()));
      }
      case syntax::Meta::Kind::NameValue:
        return Self::from_expr(item.name_value());
    }
    return Error::unsupported_format("word");  // not reached: every kind handled above
  }

  static Result<T> dispatch_expr(const syntax::Expr& expr) {
    if (expr.kind == syntax::Expr::Kind::Group && expr.inner) return Self::from_expr(**expr.inner);
    if (expr.kind == syntax::Expr::Kind::Lit && expr.lit) return Self::from_value(*expr.lit);
    return Error::unexpected_expr_type(expr);
  }

  static Result<T> dispatch_lit(const syntax::Lit& lit) {
    switch (lit.kind) {
      case syntax::LitKind::Str:
        if (auto s = syntax::string_value(lit)) return Self::from_string(*s);
        break;
      case syntax::LitKind::Char:
        if (auto c = syntax::decode_char(lit.repr)) return Self::from_char(static_cast<char32_t>(*c));
        break;
      case syntax::LitKind::Bool:
        return Self::from_bool(lit.repr == "true");
      default:
        break;
    }
    return Error::unexpected_lit_type(lit);
  }
};

/// Reads a `T` from `item` through `FromMeta<T>`.
template <class T>
Result<T> from_meta(const syntax::Meta& item) {
  return FromMeta<T>::from_meta(item);
}

}  // namespace feldane::meta
