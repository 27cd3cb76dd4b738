// A value together with the span it was read from, so that later checks can
// point at the value the user wrote.
#pragma once

#include <utility>

#include "error/error.hpp"
#include "meta/from_meta.hpp"
#include "syntax/ast.hpp"

namespace feldane::meta {

template <class T>
class SpannedValue {
 public:
  /// `T`'s default value at the call site.
  SpannedValue() : value_(), span_(syntax::Span::call_site()) {}
  SpannedValue(T value, syntax::Span span) : value_(std::move(value)), span_(span) {}

  syntax::Span span() const { return span_; }
  const T& value() const { return value_; }
  T& value() { return value_; }
  const T& operator*() const { return value_; }
  T& operator*() { return value_; }
  const T* operator->() const { return &value_; }
  T* operator->() { return &value_; }

 private:
  T value_;
  syntax::Span span_;
};

/// `T` as `T` reads it, spanned by the form of the item: a word at its path,
/// a list at its contents, `name = value` at the value.
template <class T>
struct FromMeta<SpannedValue<T>> : FromMetaDefaults<SpannedValue<T>, FromMeta<SpannedValue<T>>> {
  static Result<SpannedValue<T>> from_meta(const syntax::Meta& item) {
    Result<T> r = FromMeta<T>::from_meta(item);
    if (!r.ok()) return std::move(r).error().with_span(item.node_span());
    syntax::Span span = item.node_span();
    switch (item.kind) {
      case syntax::Meta::Kind::Path:
        span = item.path.node_span();
        break;
      case syntax::Meta::Kind::List:
        span = item.list_contents_span();
        break;
      case syntax::Meta::Kind::NameValue:
        span = item.name_value().node_span();
        break;
    }
    return SpannedValue<T>(std::move(r).value(), span);
  }
};

}  // namespace feldane::meta
