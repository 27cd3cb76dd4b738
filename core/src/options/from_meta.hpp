// The options of the `FromMeta` derive: the core options plus `from_word` and
// `from_none`, the code that builds the value from a bare word or when the
// item is missing. The only derive that takes enums.
#pragma once

#include "base/expected.hpp"
#include "base/optional.hpp"
#include "base/optional_box.hpp"
#include "error/accumulator.hpp"
#include "error/error.hpp"
#include "meta/callable.hpp"
#include "meta/maybe_owned.hpp"
#include "options/core.hpp"
#include "options/keyword_list.hpp"
#include "syntax/ast.hpp"

namespace feldane::options {

struct FromMetaOptions {
  Core base;
  OptionalBox<meta::Callable> from_word_;  // keyword `from_word`; see from_word()
  OptionalBox<meta::Callable> from_none;

  explicit FromMetaOptions(Core base) : base(std::move(base)) {}

  /// Start values, then the container attributes and the body, whose errors
  /// come together (`parse_item`).
  static Result<FromMetaOptions> new_(const syntax::DeriveInput& input);

  /// Appends this record's keywords, then those it hands on, to `out`.
  void keywords(KeywordList& out);
  Result<Unit> parse_nested(const KeywordList& list, const syntax::Meta& item);
  Result<Unit> parse_field(const syntax::Field& field) { return base.parse_field(field); }
  Result<Unit> parse_variant(const syntax::Variant& variant) { return base.parse_variant(variant); }
  void validate_body(Accumulator& errors) const;

  /// The word handler to generate: the `from_word` keyword's callable, else,
  /// for an enum, a closure returning the first unit variant marked `word`
  /// (true), else nothing.
  Optional<meta::MaybeOwned<meta::Callable>> from_word() const;
};

}  // namespace feldane::options
