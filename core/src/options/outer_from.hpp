// The options shared by the derives that read the attributes of a syntax
// node (FromDeriveInput, FromField, FromVariant, FromTypeParam,
// FromAttributes): the core options plus the names of the attributes to
// read, which attributes to forward, `from_ident`, and the magic fields
// `ident` and `attrs`. None of them takes variants: each variant of an enum
// is "Unexpected meta-item format `enum variant`".
#pragma once

#include <utility>

#include "base/expected.hpp"
#include "base/optional.hpp"
#include "error/accumulator.hpp"
#include "error/error.hpp"
#include "meta/path_list.hpp"
#include "options/core.hpp"
#include "options/forward_attrs.hpp"
#include "options/forwarded_field.hpp"
#include "options/keyword_list.hpp"
#include "options/magic_field.hpp"
#include "options/parse_attribute.hpp"
#include "syntax/ast.hpp"

namespace feldane::options {

struct OuterFrom {
  /// The user's field named `ident` (its own name and span), which receives
  /// the node's identifier.
  Optional<MagicField> ident;
  /// The user's field named `attrs`, which receives the forwarded attributes.
  Optional<ForwardedField> attrs;
  Core container;
  /// Keyword `attributes(...)`: the attributes the generated code reads.
  meta::PathList attributes;
  /// Keyword `forward_attrs`: absent when not written.
  Optional<ForwardAttrsFilter> forward_attrs;
  /// Keyword `from_ident`, which also makes the container default `Trait`.
  bool from_ident = false;

  explicit OuterFrom(Core container) : container(std::move(container)) {}

  /// `Core::start` (a union is "Unions are not supported"), nothing else set.
  static Result<OuterFrom> start(const syntax::DeriveInput& input);

  /// `attributes`, `forward_attrs` (each written twice: the later wins) and
  /// `from_ident`; everything else goes to the core options.
  Result<Unit> parse_nested(const KeywordList& list, const syntax::Meta& item);
  /// Appends `attributes`, `forward_attrs`, `from_ident` and the core
  /// keywords to `out`.
  void keywords(KeywordList& out);
  /// A field named `ident` is held by name, its attributes unread but for a
  /// `default`, which is an error (`check_magic_field`); `attrs`
  /// becomes a forwarded field; any other field is an option field.
  Result<Unit> parse_field(const syntax::Field& field);
  /// The core checks, then: an `attrs` field needs `forward_attrs`.
  void validate_body(Accumulator& errors) const;
};

/// Builds a record that holds an `OuterFrom` (and is constructible from
/// one, and names its derive as `kDerive`): the start values, then the
/// container attributes and the body (`parse_item`).
template <class Record>
Result<Record> read_outer_options(const syntax::DeriveInput& input) {
  Result<OuterFrom> base = OuterFrom::start(input);
  if (!base.ok()) return std::move(base).error();
  if constexpr (requires { Record::kDerive; }) base.value().container.derive = Record::kDerive;
  return parse_item(Record(std::move(base).value()), input);
}

}  // namespace feldane::options
