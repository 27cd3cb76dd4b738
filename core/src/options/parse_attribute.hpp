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

/// Reads one helper attribute into `target`: every nested meta item is
/// handed to `target.parse_nested` (through the record's keyword table,
/// built once for the attribute, when it has one), and all their errors
/// come back together. Tokens that do not split into nested items fail
/// alone, before any item is read.
template <ParseAttribute T>
Result<Unit> parse_attr(const syntax::Attribute& attr, T& target) {
  const syntax::Meta& m = attr.meta;
  if (m.kind != syntax::Meta::Kind::List) stop_unparsable(m);
  auto items = meta::parse_meta_list(m.list_tokens, m.close_span);
  if (!items.ok()) return Error::from_parse(items.error());
  // The keywords point at `target`'s members, which stay where they are.
  KeywordList list;
  if constexpr (ParseKeywords<T>) target.keywords(list);
  Accumulator errors;
  for (const meta::NestedMeta& item : items.value()) {
    const syntax::Meta* nested = item.as_meta();
    if (nested == nullptr) stop_unparsable(item);  // a stop outranks what was collected
    if constexpr (ParseKeywords<T>) {
      errors.handle(target.parse_nested(std::as_const(list), *nested));
    } else {
      errors.handle(target.parse_nested(*nested));
    }
  }
  return std::move(errors).finish();
}

/// Reads every helper attribute among `attrs`, in order, into `target`,
/// pushing every problem into `errors`; other attributes are skipped.
template <ParseAttribute T>
void read_attributes(T& target, std::span<const syntax::Attribute> attrs, Accumulator& errors) {
  for (const syntax::Attribute& attr : attrs) {
    if (!is_helper_attribute(attr)) continue;
    errors.handle(parse_attr(attr, target));
  }
}

/// Reads every helper attribute among `attrs` into `target`. Returns the
/// filled record, or an Error of every problem in all the attributes.
template <ParseAttribute T>
Result<T> parse_attributes(T target, std::span<const syntax::Attribute> attrs) {
  Accumulator errors;
  read_attributes(target, attrs, errors);
  return std::move(errors).finish_with(std::move(target));
}

/// Reads the fields (struct) or variants (enum) of `body` into `target` in
/// source order, pushing every problem into `errors`.
template <ParseData T>
void read_body(T& target, const syntax::Data& body, Accumulator& errors) {
  switch (body.kind) {
    case syntax::Data::Kind::Struct:
      for (const syntax::Field& field : body.fields.fields) errors.handle(target.parse_field(field));
      break;
    case syntax::Data::Kind::Enum:
      for (const syntax::Variant& variant : body.variants) {
        if constexpr (requires { target.parse_variant(variant); }) {
          errors.handle(target.parse_variant(variant));
        } else {
          errors.push(unsupported_variant(variant));
        }
      }
      break;
    case syntax::Data::Kind::Union:
      stop("internal error: entered unreachable code");
  }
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
template <class T>
requires ParseAttribute<T> && ParseData<T> Result<T> parse_item(T target, const syntax::DeriveInput& input) {
  Accumulator errors;
  read_attributes(target, input.attrs, errors);
  const bool container_read = errors.size() == 0;
  read_body(target, input.data, errors);
  if (container_read) std::as_const(target).validate_body(errors);
  return std::move(errors).finish_with(std::move(target));
}

}  // namespace feldane::options
