// The body of a deriving item, generic over the records it holds: the list
// of an enum's variants, or the fields of a struct with their style. The
// options readers fill it with field and variant options; code generation
// maps it into its own records.
#pragma once

#include <cstddef>
#include <utility>

#include "base/always_inline.hpp"
#include "base/expected.hpp"
#include "base/optional.hpp"
#include "base/vec.hpp"
#include "error/error.hpp"
#include "syntax/ast.hpp"

namespace feldane::ast {

/// How fields are written: `(A, B)`, `{ a: A }`, or not at all.
enum class Style { Tuple, Struct, Unit };

/// Named fields are `Struct`, unnamed ones `Tuple`, no fields `Unit`.
Style style_of(const syntax::Fields& fields);
inline bool is_unit(Style s) { return s == Style::Unit; }
inline bool is_struct(Style s) { return s == Style::Struct; }

template <class T>
struct Fields {
  Style style = Style::Unit;
  Vec<T> fields;  // in source order
  /// Where the fields stand in the source, when known; carried along by
  /// `map` and `as_ref`.
  Optional<syntax::Span> span;

  Fields(Style style, Vec<T> fields) : style(style), fields(std::move(fields)) {}

  /// The style of `fields` with no elements and no span, with room for as
  /// many elements as `fields` holds (each is read into one).
  static Fields empty_from(const syntax::Fields& fields) {
    Vec<T> elements;
    elements.reserve(fields.fields.size());
    return Fields(style_of(fields), std::move(elements));
  }

  FELDANE_ALWAYS_INLINE std::size_t len() const { return fields.size(); }
  FELDANE_ALWAYS_INLINE bool empty() const { return fields.empty(); }
  FELDANE_ALWAYS_INLINE auto begin() const { return fields.begin(); }
  FELDANE_ALWAYS_INLINE auto end() const { return fields.end(); }
  FELDANE_ALWAYS_INLINE auto begin() { return fields.begin(); }
  FELDANE_ALWAYS_INLINE auto end() { return fields.end(); }

  /// A tuple with exactly one element.
  FELDANE_ALWAYS_INLINE bool is_newtype() const { return style == Style::Tuple && fields.size() == 1; }
  FELDANE_ALWAYS_INLINE bool is_unit() const { return style == Style::Unit; }
  FELDANE_ALWAYS_INLINE bool is_struct() const { return style == Style::Struct; }

  /// Each element converted by `f`, in order; style and span kept.
  template <class Fn>
  auto map(Fn&& f) && -> Fields<decltype(f(std::declval<T&&>()))> {
    using U = decltype(f(std::declval<T&&>()));
    Vec<U> out;
    out.reserve(fields.size());
    for (T& x : fields) out.push_back(f(std::move(x)));
    Fields<U> r(style, std::move(out));
    r.span = span;
    return r;
  }

  /// A view of the elements by pointer; style and span kept.
  Fields<const T*> as_ref() const {
    Vec<const T*> out;
    out.reserve(fields.size());
    for (const T& x : fields) out.push_back(&x);
    Fields<const T*> r(style, std::move(out));
    r.span = span;
    return r;
  }
};

/// The body: `Enum` with its variants in source order, or `Struct` with its
/// fields.
template <class V, class F>
class Data {
 public:
  static Data Enum(Vec<V> variants) { return Data(true, std::move(variants), Fields<F>(Style::Unit, {})); }
  static Data Struct(Fields<F> fields) { return Data(false, {}, std::move(fields)); }

  /// The empty skeleton of `body`: an enum with no variants, or a struct
  /// body of the same style with no fields. A union is "Unions are not
  /// supported", without a span.
  static Result<Data> try_empty_from(const syntax::Data& body) {
    switch (body.kind) {
      case syntax::Data::Kind::Enum: {
        Vec<V> variants;
        variants.reserve(body.variants.size());
        return Enum(std::move(variants));
      }
      case syntax::Data::Kind::Struct:
        return Struct(Fields<F>::empty_from(body.fields));
      case syntax::Data::Kind::Union:
        break;
    }
    return Error::custom("Unions are not supported");
  }

  FELDANE_ALWAYS_INLINE bool is_enum() const { return is_enum_; }
  FELDANE_ALWAYS_INLINE bool is_struct() const { return !is_enum_; }

  /// The variants, or nullptr for a struct body.
  FELDANE_ALWAYS_INLINE const Vec<V>* as_enum() const { return is_enum_ ? &variants_ : nullptr; }
  FELDANE_ALWAYS_INLINE Vec<V>* as_enum() { return is_enum_ ? &variants_ : nullptr; }
  /// The fields, or nullptr for an enum body.
  FELDANE_ALWAYS_INLINE const Fields<F>* as_struct() const { return is_enum_ ? nullptr : &fields_; }
  FELDANE_ALWAYS_INLINE Fields<F>* as_struct() { return is_enum_ ? nullptr : &fields_; }

  /// A struct body that is unit, or a tuple with exactly one field.
  FELDANE_ALWAYS_INLINE bool is_unit() const { return is_struct() && as_struct()->is_unit(); }
  FELDANE_ALWAYS_INLINE bool is_newtype() const { return is_struct() && as_struct()->is_newtype(); }

  /// For `Enum`, each variant converted by `f` in order; a `Struct` passes
  /// through unchanged.
  template <class Fn>
  auto map_enum_variants(Fn&& f) && -> Data<decltype(f(std::declval<V&&>())), F> {
    using U = decltype(f(std::declval<V&&>()));
    if (auto* vs = as_enum()) {
      Vec<U> out;
      out.reserve(vs->size());
      for (V& v : *vs) out.push_back(f(std::move(v)));
      return Data<U, F>::Enum(std::move(out));
    }
    return Data<U, F>::Struct(std::move(*as_struct()));
  }

  /// For `Struct`, its fields mapped with `Fields::map`; an `Enum` passes
  /// through unchanged.
  template <class Fn>
  auto map_struct_fields(Fn&& f) && -> Data<V, decltype(f(std::declval<F&&>()))> {
    using U = decltype(f(std::declval<F&&>()));
    if (auto* fs = as_struct()) return Data<V, U>::Struct(std::move(*fs).map(std::forward<Fn>(f)));
    return Data<V, U>::Enum(std::move(*as_enum()));
  }

  /// A view by pointer: the variants, or the `as_ref` of the fields.
  Data<const V*, const F*> as_ref() const {
    if (const auto* vs = as_enum()) {
      Vec<const V*> out;
      out.reserve(vs->size());
      for (const V& v : *vs) out.push_back(&v);
      return Data<const V*, const F*>::Enum(std::move(out));
    }
    return Data<const V*, const F*>::Struct(as_struct()->as_ref());
  }

 private:
  Data(bool is_enum, Vec<V> variants, Fields<F> fields)
      : is_enum_(is_enum), variants_(std::move(variants)), fields_(std::move(fields)) {}

  // One of the two is in use; the other stays empty.
  bool is_enum_;
  Vec<V> variants_;
  Fields<F> fields_;
};

}  // namespace feldane::ast
