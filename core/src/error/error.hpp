// The engine's error value: what went wrong (a kind with a fixed message),
// where it points (an optional span), and through which nested fields it was
// reached (a path of locations). One Error can hold many.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "base/expected.hpp"
#include "base/optional.hpp"
#include "base/vec.hpp"
#include "syntax/ast.hpp"
#include "syntax/parse_error.hpp"
#include "syntax/token.hpp"

namespace feldane {

using syntax::Span;

class Error;

/// The did-you-mean candidate: its Jaro–Winkler similarity and its text.
struct Suggestion {
  double similarity = 0;
  std::string candidate;
};

/// Payload of an unknown-field error.
struct ErrorUnknownField {
  std::string name;
  Optional<Suggestion> suggestion;
  /// The names that would have been accepted, as they were offered.
  Vec<std::string> alternates;

  ErrorUnknownField(std::string name, Optional<Suggestion> suggestion = std::nullopt)
      : name(std::move(name)), suggestion(std::move(suggestion)) {}
  static ErrorUnknownField with_alts(std::string_view name, const Vec<std::string_view>& alternates);
  /// Offers further candidates: the best replaces the suggestion only when
  /// strictly more similar, and all of them join the accepted names.
  void add_alts(const Vec<std::string_view>& more);
  /// "Unknown field: `name`" and, with a suggestion, ". Did you mean `x`?";
  /// without one, ". Available values: `a`, `b`" with every accepted name
  /// as a user writes it (`r#as` for a keyword), sorted by that text and
  /// each once, the name itself left out; with no accepted names, nothing
  /// more.
  std::string display() const;
  /// The part after the name: the suggestion or the accepted names, each
  /// written as a user writes a name when `names` (`r#as`), else as given
  /// (values); empty with neither.
  std::string hint(bool names) const;
};

/// A name as a user writes it: a keyword that can be raw gets `r#` (`as`
/// gives `r#as`); any other name, and one already raw, stays as it is.
std::string written_name(std::string_view name);

/// The best candidate above 0.8 similarity to `name`; the first of equals
/// wins. Case-sensitive, nothing trimmed. Both sides are compared without
/// the `r#` of raw identifiers, and a candidate that is `name` itself (`as`
/// for `r#as`) is never suggested.
Optional<Suggestion> did_you_mean(std::string_view name, const Vec<std::string_view>& alternates);

class ErrorKind {
 public:
  enum class Tag {
    Custom,
    DuplicateField,
    MissingField,
    UnsupportedShape,
    UnknownField,
    UnexpectedFormat,
    UnexpectedType,
    UnknownValue,
    TooFewItems,
    TooManyItems,
    Multiple,
  };

  // Each kind's payload; only the members of `tag` are meaningful.
  Tag tag = Tag::Custom;
  std::string text;  // Custom, Duplicate/MissingField, UnsupportedShape (observed), formats, types, values
  Optional<std::string> expected;             // UnsupportedShape
  Optional<ErrorUnknownField> unknown_field;  // UnknownField
  std::size_t count = 0;                      // TooFew/TooManyItems
  Vec<Error> errors;                          // Multiple

  /// The kind's display text (Multiple: see Error::display).
  std::string display() const;
};

class Error {
 public:
  // Constructors: empty locations, no span unless said otherwise.
  static Error custom(std::string_view message);
  static Error duplicate_field(std::string_view name);
  static Error duplicate_field_path(const syntax::Path& path);
  static Error missing_field(std::string_view name);
  static Error unknown_field(std::string_view name);
  static Error unknown_field_path(const syntax::Path& path);
  static Error unknown_field_with_alts(std::string_view name, const Vec<std::string_view>& alternates);
  static Error unknown_field_path_with_alts(const syntax::Path& path, const Vec<std::string_view>& alternates);
  static Error unsupported_format(std::string_view format);
  static Error unsupported_shape(std::string_view observed);
  static Error unsupported_shape_with_expected(std::string_view observed, std::string_view expected);
  static Error unexpected_type(std::string_view type);
  static Error unexpected_lit_type(const syntax::Lit& lit);     // span: the literal
  static Error unexpected_expr_type(const syntax::Expr& expr);  // span: the expression
  /// A literal whose suffix no reader takes, at the literal: "Unexpected
  /// suffix `y` on a string. Expected a string without a suffix."
  static Error unexpected_lit_suffix(const syntax::Lit& lit);
  static Error unknown_value(std::string_view value);
  /// `unknown_value` with the hint an unknown field gets: ". Did you mean
  /// `y`?", or the values it could have been (as given, sorted).
  static Error unknown_value_with_alts(std::string_view value, const Vec<std::string_view>& alternates);
  /// `unknown_value` of a string literal's decoded value, at the literal.
  /// A literal that does not decode as a string gives its source text.
  static Error unknown_lit_str_value(const syntax::Lit& lit);
  static Error too_few_items(std::size_t min);
  static Error too_many_items(std::size_t max);
  /// One error comes back unchanged; two or more become one Multiple.
  /// Zero stops with "Can't deal with 0 errors".
  static Error multiple(Vec<Error> errors);
  /// A parser error: its (first) message and span. Use `from_parse_errors`
  /// to keep every message.
  static Error from_parse(const syntax::ParseError& e);
  /// Every message of a parser error, each a custom error at its span, in
  /// order (one message gives one error, several a Multiple).
  static Error from_parse_errors(const syntax::ParseError& e);

  const ErrorKind& kind() const { return kind_; }
  const Vec<std::string>& locations() const { return locations_; }

  /// Puts `location` in front of the location path.
  Error at(std::string_view location) &&;
  /// Puts `path` in front of the location path (unchanged if empty).
  Error prepend_at(Vec<std::string> path) &&;
  /// Sets the span if the error has none; an existing span is kept.
  Error with_span(Span span) &&;
  /// Says what was expected instead: the message gains ". Expected " +
  /// `what` + "." after the kind's text ("Unexpected type `lit`. Expected a
  /// path or a closure."). Set once, by the innermost reader; a Multiple is
  /// left as it is.
  Error expected(std::string_view what) &&;
  template <class Node>
  Error with_span_of(const Node& node) && {
    return std::move(*this).with_span(node.node_span());
  }
  bool has_span() const { return span_.has_value(); }
  Optional<Span> explicit_span() const { return span_; }
  /// The explicit span, else the call site.
  Span span() const { return span_.value_or(Span::call_site()); }

  /// Number of single errors inside (Multiple counts its leaves).
  std::size_t len() const;
  /// The single errors, each with the full location path.
  Vec<Error> into_vec() &&;
  Error flatten() &&;
  /// Multiple: its members as they are; otherwise the error itself.
  Vec<Error> into_iter() &&;

  /// The kind's text and what was expected, without the locations.
  std::string message() const;
  /// `message` and, with locations, " at " and the locations joined with
  /// "/".
  std::string display() const;

  /// One compile error per single error: at its explicit span with the
  /// kind's text alone, or at the call site with the full display.
  syntax::TokenStream write_errors() &&;
  /// The messages `write_errors` writes, in order, each with its span.
  /// Stops with "feldane::Error can never be empty" should an error hold no
  /// single error.
  syntax::ParseError into_parse_error() &&;

  /// Add the names of a flattened field's siblings as did-you-mean
  /// candidates to every unknown-field error inside (Multiple members
  /// included). The best sibling is chosen by `did_you_mean` and replaces an
  /// existing suggestion only when it is strictly more similar, so a name
  /// suggested by the inner reader wins ties. Locations, spans and every
  /// other error are left as they are.
  Error add_sibling_alts_for_unknown_field(const Vec<std::string_view>& alternates) &&;

 private:
  explicit Error(ErrorKind kind) : kind_(std::move(kind)) {}
  Vec<std::string> locations_;
  ErrorKind kind_;
  Optional<Span> span_;
  // Written after the kind's text: what was expected, or a hint.
  Optional<std::string> suffix_;
};

/// A value or an Error.
template <class T>
using Result = Expected<T, Error>;

/// The word naming a literal's kind in "Unexpected type `...`" messages.
std::string_view lit_kind_word(syntax::LitKind kind);

/// `path_to_string`: the segments' identifiers joined with "::"; a leading
/// "::" and generic arguments are not written.
std::string path_to_string(const syntax::Path& path);

/// A path named as the user wrote it: `path_to_string` with its leading
/// "::", so that a keyword written `::default`, which is no keyword, is not
/// reported as `default`.
std::string path_as_written(const syntax::Path& path);

/// The compile-error invocation for one message at `span`:
/// `::core::compile_error! { "message" }`, its first tokens at `span.lo` and
/// its last at `span.hi`.
void write_compile_error(syntax::TokenStream& out, std::string_view message, Span span);

/// What a reader expected, added to an error that says a value was of the
/// wrong form: "Unexpected type `int`. Expected a string.", "Unexpected
/// meta-item format `word`. Expected a path.", "Unknown literal value
/// `1abc`. Expected a path." (`what` is "a string", "a path or a closure",
/// ...). An error that already says more (an unknown value with its hint,
/// one that says what was expected) and every other kind of error is
/// returned unchanged.
Error with_expected(Error error, std::string_view what);

/// A keyword written where it is not read: "Unknown field: `skip`. " and
/// the note that says where it belongs ("`skip` is a field option").
Error unknown_field_elsewhere(std::string_view name, std::string_view note);

}  // namespace feldane
