// The shared reading machinery of every options record: which attributes are
// read (`#[feldane(...)]` only), in which order the attributes, their nested
// items, the fields and the variants are visited, and how errors are
// collected so that one run reports every problem of a stage.
//
// A record that reads helper attributes through a table of keywords has
//   void keywords(KeywordList& out);
//   Result<Unit> parse_nested(const KeywordList& list, const syntax::Meta& item);
// (the table, bound to the record's members, is built once per attribute
// and each item read through it, with whatever checks the record adds); a
// record without a table has
//   Result<Unit> parse_nested(const syntax::Meta& item);
// one that reads a body also has
//   Result<Unit> parse_field(const syntax::Field& field);
//   void validate_body(Accumulator& errors) const;
// and, if it takes variants,
//   Result<Unit> parse_variant(const syntax::Variant& variant);
// (without one, each variant is "Unexpected meta-item format `enum
// variant`" at the variant).
#pragma once

#include <concepts>
#include <span>
#include <string_view>
#include <utility>

#include "base/always_inline.hpp"
#include "base/expected.hpp"
#include "base/stop.hpp"
#include "error/accumulator.hpp"
#include "error/error.hpp"
#include "meta/nested_meta.hpp"
#include "options/keyword_list.hpp"
#include "syntax/ast.hpp"

namespace feldane::options {

template <class T>
concept ParseKeywords = requires(T& t, KeywordList& out, const KeywordList& list, const syntax::Meta& m) {
  t.keywords(out);
  { t.parse_nested(list, m) } -> std::same_as<Result<Unit>>;
};

template <class T>
concept ParseAttribute = ParseKeywords<T> || requires(T& t, const syntax::Meta& m) {
  { t.parse_nested(m) } -> std::same_as<Result<Unit>>;
};

template <class T>
concept ParseData = requires(T& t, const T& ct, const syntax::Field& f, Accumulator& acc) {
  { t.parse_field(f) } -> std::same_as<Result<Unit>>;
  {ct.validate_body(acc)};
};

/// The keyword `item` names: the text of its path when that is a single
/// identifier, without the `r#` of a raw identifier (macros that cannot
/// parse `as` as a path hand it over as `r#as`), else "".
std::string_view keyword_of(const syntax::Meta& item);

/// The path of the helper attribute, compared structurally: exactly the one
/// identifier `feldane`, no leading `::`, no arguments.
bool is_helper_attribute(const syntax::Attribute& attr);

/// The stop of a helper attribute that is not a list (`#[feldane]`,
/// `#[feldane = ..]`): "Wasn't able to parse: `...`".
[[noreturn]] void stop_unparsable(const syntax::Meta& item);
/// The same stop for a literal standing alone in the list.
[[noreturn]] void stop_unparsable(const meta::NestedMeta& item);

/// What a record without variants says about each variant.
Error unsupported_variant(const syntax::Variant& variant);

/// A record as the reading loops below see it: its reading members, each
/// called through a function on the record's address, so that the loops
/// are compiled once rather than once per record type.
struct RecordReader {
  void* target;
  /// Fills the record's keyword table; nullptr for a record without one.
  void (*keywords)(void* target, KeywordList& out);
  Result<Unit> (*parse_nested)(void* target, const KeywordList& list, const syntax::Meta& item);
};

/// The same for the members that read a body.
struct BodyReader {
  void* target;
  Result<Unit> (*parse_field)(void* target, const syntax::Field& field);
  /// nullptr for a record that takes no variants.
  Result<Unit> (*parse_variant)(void* target, const syntax::Variant& variant);
  void (*validate_body)(const void* target, Accumulator& errors);
};

namespace detail {

/// The functions of `RecordReader` and `BodyReader` for records of type
/// `T`: plain functions rather than lambdas, which the engine's build
/// (at levels that inline nothing) would emit three times each, as the
/// lambda, its static invoker and its conversion to a function pointer.
template <class T>
struct ReaderFunctions {
  static void keywords(void* t, KeywordList& out) { static_cast<T*>(t)->keywords(out); }
  static Result<Unit> parse_nested_listed(void* t, const KeywordList& list, const syntax::Meta& item) {
    return static_cast<T*>(t)->parse_nested(list, item);
  }
  static Result<Unit> parse_nested(void* t, const KeywordList&, const syntax::Meta& item) {
    return static_cast<T*>(t)->parse_nested(item);
  }
  static Result<Unit> parse_field(void* t, const syntax::Field& field) {
    return static_cast<T*>(t)->parse_field(field);
  }
  static Result<Unit> parse_variant(void* t, const syntax::Variant& variant) {
    return static_cast<T*>(t)->parse_variant(variant);
  }
  static void validate_body(const void* t, Accumulator& errors) { static_cast<const T*>(t)->validate_body(errors); }
};

}  // namespace detail

template <ParseAttribute T>
FELDANE_ALWAYS_INLINE RecordReader record_reader(T& target) {
  using F = detail::ReaderFunctions<T>;
  if constexpr (ParseKeywords<T>) {
    return {&target, &F::keywords, &F::parse_nested_listed};
  } else {
    return {&target, nullptr, &F::parse_nested};
  }
}

template <ParseData T>
FELDANE_ALWAYS_INLINE BodyReader body_reader(T& target) {
  using F = detail::ReaderFunctions<T>;
  if constexpr (requires(const syntax::Variant& variant) { target.parse_variant(variant); }) {
    return {&target, &F::parse_field, &F::parse_variant, &F::validate_body};
  } else {
    return {&target, &F::parse_field, nullptr, &F::validate_body};
  }
}

/// Reads one helper attribute into the record: every nested meta item is
/// handed to its `parse_nested` (through the record's keyword table, built
/// once for the attribute, when it has one), and all their errors come back
/// together. Tokens that do not split into nested items fail alone, before
/// any item is read.
Result<Unit> parse_attr(const syntax::Attribute& attr, const RecordReader& record);
template <ParseAttribute T>
Result<Unit> parse_attr(const syntax::Attribute& attr, T& target) {
  return parse_attr(attr, record_reader(target));
}

/// Reads every helper attribute among `attrs`, in order, into the record,
/// pushing every problem into `errors`; other attributes are skipped.
void read_attributes(const RecordReader& record, std::span<const syntax::Attribute> attrs, Accumulator& errors);
template <ParseAttribute T>
void read_attributes(T& target, std::span<const syntax::Attribute> attrs, Accumulator& errors) {
  read_attributes(record_reader(target), attrs, errors);
}

/// Reads every helper attribute among `attrs` into `target`. Returns the
/// filled record, or an Error of every problem in all the attributes.
template <ParseAttribute T>
Result<T> parse_attributes(T target, std::span<const syntax::Attribute> attrs) {
  Accumulator errors;
  read_attributes(target, attrs, errors);
  return std::move(errors).finish_with(std::move(target));
}

/// Reads the fields (struct) or variants (enum) of `body` into the record
/// in source order, pushing every problem into `errors`.
void read_body(const BodyReader& record, const syntax::Data& body, Accumulator& errors);
template <ParseData T>
void read_body(T& target, const syntax::Data& body, Accumulator& errors) {
  read_body(body_reader(target), body, errors);
}

/// Reads the fields or variants of `body`, then runs `validate_body`, even
/// when some failed. Returns the filled record, or an Error of every problem
/// of the body.
template <ParseData T>
Result<T> parse_body(T target, const syntax::Data& body) {
  Accumulator errors;
  read_body(target, body, errors);
  std::as_const(target).validate_body(errors);
  return std::move(errors).finish_with(std::move(target));
}

/// Reads the deriving item into `target`: its container attributes, then
/// its fields or variants. Errors of both come together, in source order.
/// After a failed container attribute the fields and variants are still
/// read, each on its own, but the checks over the whole body are not run:
/// they rest on container options that did not read.
void read_item(const RecordReader& record, const BodyReader& body, const syntax::DeriveInput& input,
               Accumulator& errors);
template <class T>
requires ParseAttribute<T> && ParseData<T> Result<T> parse_item(T target, const syntax::DeriveInput& input) {
  Accumulator errors;
  read_item(record_reader(target), body_reader(target), input, errors);
  return std::move(errors).finish_with(std::move(target));
}

}  // namespace feldane::options
