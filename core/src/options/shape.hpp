// The shapes a generated reader accepts, as written with `supports(...)`:
// `DataShape` for the fields of one variant (`named`, `unit`, ...) or, with
// a prefix, for one kind of input; `DeriveInputShapeSet` for whole inputs
// (`struct_named`, `enum_unit`, `any`, ...). Both turn themselves into the
// generated check.
#pragma once

#include <string_view>

#include "base/expected.hpp"
#include "error/error.hpp"
#include "syntax/ast.hpp"
#include "syntax/token.hpp"

namespace feldane::options {

class DataShape {
 public:
  /// No prefix, no shape accepted.
  DataShape() = default;
  /// No shape accepted; words carry `prefix` ("enum_", "struct_"), which
  /// must be static text.
  static DataShape new_(std::string_view prefix) {
    DataShape s;
    s.prefix_ = prefix;
    return s;
  }

  std::string_view prefix() const { return prefix_; }

  /// Accepts the shape the word names: the prefix (stripped as often as it
  /// repeats), then exactly one of newtype, named, tuple, unit, any. Any
  /// other word is "Unknown literal value `word`" of the whole word, without
  /// a span, with the did-you-mean hint among the prefixed shape words.
  Result<Unit> set_word(std::string_view word);

  /// The expression building the runtime's set:
  /// `::feldane::util::ShapeSet::new(::feldane::export::vec![...])` with the
  /// accepted shapes in the order Named, Tuple, Newtype, Unit (all of them
  /// for `any`). Every token at the call site.
  void to_tokens(syntax::TokenStream& out) const;

  bool newtype = false;
  bool named = false;
  bool tuple = false;
  bool unit = false;
  bool any = false;

 private:
  std::string_view prefix_;
};

struct DeriveInputShapeSet {
  DataShape enum_values = DataShape::new_("enum_");
  DataShape struct_values = DataShape::new_("struct_");
  /// `any`: every input is accepted and nothing is checked.
  bool any = false;

  /// The item `fn __validate_body(__body: &::feldane::export::syn::Data) ->
  /// ::feldane::Result<()>` (after `#[allow(unused_variables)]`) that checks
  /// an input's body against the set: an input kind with no accepted shape
  /// fails at once, an enum is checked variant by variant with every
  /// rejected variant reported, a struct once. Every token at the call site.
  void to_tokens(syntax::TokenStream& out) const;
};

/// The variant form: `supports(named, unit)`. Every bad item is reported: a
/// non-word item is "Unexpected meta-item format `non-word`" at the item,
/// an unknown word "Unknown literal value `...`" without a span of its own.
Result<Unit> read_variant_shapes(const syntax::Meta& item, DataShape& out);

/// The input form: `supports(struct_named, enum_any)`. The first bad item
/// ends the reading: a non-word item at the item, an unknown word at the
/// word.
Result<Unit> read_input_shapes(const syntax::Meta& item, DeriveInputShapeSet& out);

}  // namespace feldane::options
