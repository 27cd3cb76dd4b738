// Building token streams for generated code: fixed texts are lexed with a
// chosen span; syntax nodes are appended with their own spans. A fixed text
// may open a delimiter that a later text closes; `finish` (or `close`, for a
// builder that appends to a stream of its caller) balances what was built.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "base/always_inline.hpp"
#include "syntax/token.hpp"

namespace feldane::syntax {

/// Whether `name`, written in a fixed text of generated code, is one of the
/// names that code binds for itself: every identifier with two leading
/// underscores (`__errors`, `__items`, `__di`, ...) and the closure and
/// method parameters `e`, `expr` and `lit`. Generated code names nothing
/// else so.
bool is_generated_binding(std::string_view name);

class TokenBuilder {
 public:
  explicit TokenBuilder(SpanHandle span = kCallSite) : out_(&own_), span_(span) {}
  /// A builder that appends to the end of `out` rather than to a stream of
  /// its own; `close` balances what it appended.
  explicit TokenBuilder(TokenStream& out, SpanHandle span = kCallSite) : out_(&out), start_(out.size()), span_(span) {}
  TokenBuilder(const TokenBuilder&) = delete;
  TokenBuilder& operator=(const TokenBuilder&) = delete;

  /// The span given to fixed texts from now on.
  TokenBuilder& at(SpanHandle span) {
    span_ = span;
    return *this;
  }
  SpanHandle current_span() const { return span_; }

  /// Appends the tokens of the Rust fragment `fixed_text`, every one at the
  /// current span. The text is a constant of the engine, in static storage
  /// (the tokens view it); one that does not lex is an internal fault and
  /// stops. The names the text binds or uses as generated bindings
  /// (`is_generated_binding`) get the current span with mixed-site hygiene,
  /// so that each one meets its own declaration and no name of the user's.
  TokenBuilder& text(std::string_view fixed_text);
  TokenBuilder& ident(std::string_view name, SpanHandle span);
  /// The generated local that holds what was read for the user's field
  /// `name`: `__field_name` (a raw identifier's `r#` left out) at `span`.
  /// The field's own name would not do: a field may be named like a unit
  /// variant or a constant in scope (`None`), which a `let` cannot bind. No
  /// other generated name begins so and two fields cannot share a local, so
  /// the local keeps the field's own span, hygiene included: rustc then
  /// reports what it says about the local's expression where it did before
  /// (a field without `Default` at its `default`), which it cannot do for a
  /// span joined from tokens of two hygienes.
  TokenBuilder& field_local(std::string_view name, SpanHandle span);
  /// A string literal whose value is `value`.
  TokenBuilder& str(std::string_view value, SpanHandle span);
  TokenBuilder& str(std::string_view value) { return str(value, span_); }
  /// A string literal for each of `values`, at the current span, with a
  /// comma between two: the elements of a slice of names.
  TokenBuilder& strs(std::span<const std::string_view> values);
  /// An unsuffixed integer literal.
  TokenBuilder& integer(std::uint64_t value, SpanHandle span);
  /// Appends whole token trees, spans kept.
  TokenBuilder& tokens(TokenView v);
  /// The same, the trees moved rather than copied.
  TokenBuilder& tokens(TokenStream&& s);
  /// Appends any node with a `to_tokens(TokenStream&)` member.
  template <class Node>
  FELDANE_ALWAYS_INLINE TokenBuilder& node(const Node& n) {
    n.to_tokens(*out_);
    return *this;
  }
  /// The stream appended to, for writers that take a `TokenStream&`.
  FELDANE_ALWAYS_INLINE TokenStream& stream() { return *out_; }

  /// The balanced stream. Unbalanced delimiters are an internal fault and
  /// stop.
  TokenStream finish() &&;
  /// Balances what this builder appended to its caller's stream.
  void close();

 private:
  TokenStream own_;
  TokenStream* out_;
  std::size_t start_ = 0;
  SpanHandle span_;
};

}  // namespace feldane::syntax
