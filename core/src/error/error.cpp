// Building errors, and moving them about: locations, spans, flattening.
#include "error/error.hpp"

#include "base/stop.hpp"
#include "syntax/literal.hpp"

namespace feldane {

namespace {

ErrorKind kind_with_text(ErrorKind::Tag tag, std::string_view text) {
  ErrorKind k;
  k.tag = tag;
  k.text = std::string(text);
  return k;
}

// Engages the optional payload together with the tag; `display` and `add_alts` reach the name and
// its candidates only through it.
ErrorKind unknown_field_kind(ErrorUnknownField payload) {
  ErrorKind k;
  k.tag = ErrorKind::Tag::UnknownField;
  k.unknown_field = std::move(payload);
  return k;
}

ErrorKind count_kind(ErrorKind::Tag tag, std::size_t count) {
  ErrorKind k;
  k.tag = tag;
  k.count = count;
  return k;
}

}  // namespace

std::string path_to_string(const syntax::Path& path) {
  std::string out;
  for (std::size_t i = 0; i < path.segments.size(); ++i) {
    if (i > 0) out += "::";
    out += path.segments[i].ident.text;
  }
  return out;
}

std::string path_as_written(const syntax::Path& path) {
  // Only this form keeps the leading colons: `::a::b` gives "::a::b" here and "a::b" from
  // `path_to_string`.
  return path.leading_colon ? "::" + path_to_string(path) : path_to_string(path);
}

Error Error::custom(std::string_view message) { return Error(kind_with_text(ErrorKind::Tag::Custom, message)); }

Error Error::duplicate_field(std::string_view name) {
  return Error(kind_with_text(ErrorKind::Tag::DuplicateField, name));
}

Error Error::duplicate_field_path(const syntax::Path& path) { return duplicate_field(path_to_string(path)); }

Error Error::missing_field(std::string_view name) { return Error(kind_with_text(ErrorKind::Tag::MissingField, name)); }

Error Error::unknown_field(std::string_view name) {
  return Error(unknown_field_kind(ErrorUnknownField(std::string(name))));
}

Error Error::unknown_field_path(const syntax::Path& path) { return unknown_field(path_to_string(path)); }

Error Error::unknown_field_with_alts(std::string_view name, const Vec<std::string_view>& alternates) {
  return Error(unknown_field_kind(ErrorUnknownField::with_alts(name, alternates)));
}

Error Error::unknown_field_path_with_alts(const syntax::Path& path, const Vec<std::string_view>& alternates) {
  return unknown_field_with_alts(path_to_string(path), alternates);
}

Error Error::unsupported_format(std::string_view format) {
  return Error(kind_with_text(ErrorKind::Tag::UnexpectedFormat, format));
}

Error Error::unsupported_shape(std::string_view observed) {
  return Error(kind_with_text(ErrorKind::Tag::UnsupportedShape, observed));
}

Error Error::unsupported_shape_with_expected(std::string_view observed, std::string_view expected) {
  ErrorKind k = kind_with_text(ErrorKind::Tag::UnsupportedShape, observed);
  // Kept in the kind, not in `suffix_`, so `ErrorKind::display` writes this expectation itself.
  k.expected = std::string(expected);
  return Error(std::move(k));
}

Error Error::unexpected_type(std::string_view type) {
  return Error(kind_with_text(ErrorKind::Tag::UnexpectedType, type));
}

Error Error::unexpected_lit_type(const syntax::Lit& lit) {
  // The span is set here already, so a `with_span` further out no longer moves the error away from
  // the literal.
  return unexpected_type(lit_kind_word(lit.kind)).with_span(lit.node_span());
}

Error Error::unexpected_expr_type(const syntax::Expr& expr) {
  return unexpected_type(expr.kind_word()).with_span(expr.node_span());
}

Error Error::unexpected_lit_suffix(const syntax::Lit& lit) {
  const std::string_view kind = lit_kind_word(lit.kind);
  // Of the words for the listed literal kinds only "int" starts with a vowel, hence "an int" but
  // "a string" or "a byte string".
  const std::string a_kind = (kind.starts_with('i') ? "an " : "a ") + std::string(kind);
  return custom("Unexpected suffix `" + std::string(syntax::literal_suffix(lit.repr)) + "` on " + a_kind)
      .expected(a_kind + " without a suffix")
      .with_span(lit.node_span());
}

Error Error::unknown_value(std::string_view value) {
  return Error(kind_with_text(ErrorKind::Tag::UnknownValue, value));
}

Error Error::unknown_value_with_alts(std::string_view value, const Vec<std::string_view>& alternates) {
  Error e = unknown_value(value);
  // Passing false lists the values as they were given, without `r#` on keywords.
  std::string hint = ErrorUnknownField::with_alts(value, alternates).hint(false);
  // A hint fills `suffix_`, so a later `expected` adds nothing. With an empty hint `suffix_` stays
  // unset and `expected` can still fill it.
  if (!hint.empty()) e.suffix_ = std::move(hint);
  return e;
}

Error Error::unknown_lit_str_value(const syntax::Lit& lit) {
  // Three attempts in order: the literal's string value, then decoding its source text, and last
  // the source text itself, so the message has something to show in each case.
  Optional<std::string> value = syntax::string_value(lit);
  if (!value) value = syntax::decode_string(lit.repr);
  return unknown_value(value ? *value : lit.repr).with_span(lit.node_span());
}

Error Error::too_few_items(std::size_t min) { return Error(count_kind(ErrorKind::Tag::TooFewItems, min)); }

Error Error::too_many_items(std::size_t max) { return Error(count_kind(ErrorKind::Tag::TooManyItems, max)); }

Error Error::multiple(Vec<Error> errors) {
  if (errors.empty()) stop("Can't deal with 0 errors");
  // The single error moves out whole, with its own locations, span and suffix. A Multiple built
  // below starts with none of these.
  if (errors.size() == 1) return std::move(errors.front());
  ErrorKind k;
  k.tag = ErrorKind::Tag::Multiple;
  k.errors = std::move(errors);
  return Error(std::move(k));
}

Error Error::from_parse(const syntax::ParseError& e) { return custom(e.message()).with_span(e.span()); }

// Needs at least one message, because `multiple` stops on an empty list.
Error Error::from_parse_errors(const syntax::ParseError& e) {
  Vec<Error> errors;
  errors.reserve(e.messages().size());
  for (const syntax::ParseMessage& m : e.messages()) errors.push_back(custom(m.message).with_span(m.span));
  return multiple(std::move(errors));
}

Error Error::at(std::string_view location) && {
  // Inserting at the front lets each reader add its own name while the error travels outwards:
  // `at("b")` followed by `at("a")` holds a, b and displays as "a/b".
  locations_.insert(locations_.begin(), std::string(location));
  return std::move(*this);
}

Error Error::prepend_at(Vec<std::string> path) && {
  if (!path.empty()) {
    // The outer path is extended by the existing locations and then takes their place: a path of
    // a, b before a location c gives a, b, c. The strings are moved, so `locations_` must be
    // replaced afterwards.
    path.reserve(path.size() + locations_.size());
    for (std::string& location : locations_) path.push_back(std::move(location));
    locations_ = std::move(path);
  }
  return std::move(*this);
}

Error Error::with_span(Span span) && {
  // The first span wins. Inner readers run first, so outer callers can offer a wider span as a
  // fallback without losing the precise one.
  if (!span_) span_ = span;
  return std::move(*this);
}

Error Error::expected(std::string_view what) && {
  // A suffix already set, be it a hint or an earlier expectation, is kept. A Multiple is skipped
  // because the sentence would belong to no particular member.
  if (!suffix_ && kind_.tag != ErrorKind::Tag::Multiple) suffix_ = ". Expected " + std::string(what) + ".";
  return std::move(*this);
}

std::size_t Error::len() const {
  if (kind_.tag != ErrorKind::Tag::Multiple) return 1;
  std::size_t n = 0;
  // Recursion counts leaves, not groups: a Multiple of one error and a Multiple of two gives 3.
  for (const Error& e : kind_.errors) n += e.len();
  return n;
}

Vec<Error> Error::into_vec() && {
  Vec<Error> out;
  if (kind_.tag != ErrorKind::Tag::Multiple) {
    out.push_back(std::move(*this));
    return out;
  }
  for (Error& member : kind_.errors) {
    // The group's locations go in front of the member's before the recursion, so they reach every
    // leaf below: a group at a, with a member group at b and a leaf at c, yields a leaf at a, b,
    // c. `locations_` is copied for each member, since the next one needs it too. The group's own
    // span and suffix are not handed down.
    Vec<Error> leaves = std::move(member).prepend_at(locations_).into_vec();
    out.reserve(out.size() + leaves.size());
    for (Error& leaf : leaves) out.push_back(std::move(leaf));
  }
  return out;
}

// Nested groups collapse into one level. The new Multiple has no locations of its own, as the
// leaves now carry the full paths; a single leaf comes back as a plain error.
Error Error::flatten() && { return multiple(std::move(*this).into_vec()); }

Vec<Error> Error::into_iter() && {
  // Opens one level only and, unlike `into_vec`, does not pass the group's locations to the
  // members.
  if (kind_.tag == ErrorKind::Tag::Multiple) return std::move(kind_.errors);
  Vec<Error> out;
  out.push_back(std::move(*this));
  return out;
}

std::string Error::message() const {
  std::string out = kind_.display();
  if (suffix_) out += *suffix_;
  return out;
}

std::string Error::display() const {
  std::string out = message();
  if (!locations_.empty()) {
    out += " at ";
    for (std::size_t i = 0; i < locations_.size(); ++i) {
      if (i > 0) out += '/';
      out += locations_[i];
    }
  }
  return out;
}

Error Error::add_sibling_alts_for_unknown_field(const Vec<std::string_view>& alternates) && {
  if (kind_.tag == ErrorKind::Tag::Multiple) {
    // Each member is consumed and assigned back in place, so order and count stay the same, and
    // nested groups are reached by recursion.
    for (Error& member : kind_.errors) member = std::move(member).add_sibling_alts_for_unknown_field(alternates);
  } else if (kind_.tag == ErrorKind::Tag::UnknownField && kind_.unknown_field) {
    kind_.unknown_field->add_alts(alternates);
  }
  return std::move(*this);
}

Error with_expected(Error error, std::string_view what) {
  switch (error.kind().tag) {
    case ErrorKind::Tag::UnexpectedType:
    case ErrorKind::Tag::UnexpectedFormat:
    case ErrorKind::Tag::UnknownValue:
      // `expected` still keeps a suffix that is already there, so an unknown value with its hint
      // passes through unchanged.
      return std::move(error).expected(what);
    default:
      return error;
  }
}

Error unknown_field_elsewhere(std::string_view name, std::string_view note) {
  // Built as a custom error, not as an UnknownField, so `add_sibling_alts_for_unknown_field`
  // leaves it alone and no suggestion is mixed in with the note.
  return Error::custom("Unknown field: `" + std::string(name) + "`. " + std::string(note));
}

}  // namespace feldane
