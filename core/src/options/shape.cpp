/*
 * Turns the words of a `supports(...)` list into flags, and the flags into Rust source for the
 * check. `read_variant_shapes` and `read_input_shapes` wrap their target in a reader whose `list`
 * fills a local set through `DataShape::set_word` and assigns it to the target on success, so a
 * failed read leaves the target as it was. Later `to_tokens` writes the flags out, the input set
 * placing its two `DataShape`s inside the generated function.
 */
#include "options/shape.hpp"

#include <string>

#include "base/vec.hpp"
#include "error/accumulator.hpp"
#include "meta/value_reader.hpp"
#include "syntax/builder.hpp"

namespace feldane::options {
namespace {

/// The identifier of the first segment of a word item, or nullptr for any
/// other item (a literal, a list, `name = value`).
const syntax::Ident* word_of(const meta::NestedMeta& item) {
  const syntax::Meta* m = item.as_meta();
  if (m == nullptr || m->kind != syntax::Meta::Kind::Path || m->path.segments.empty()) return nullptr;
  return &m->path.segments.front().ident;
}

/// An element of `supports(...)` that is no word: it says a shape word was
/// expected, `example` being one of the form read.
Error non_word(const meta::NestedMeta& item, std::string_view example) {
  return Error::unsupported_format("non-word")
      .expected("a shape word such as `" + std::string(example) + "`")
      .with_span(item.node_span());
}

// `set_word` puts its prefix before these to build the alternatives of its error, so they must
// stay the same words as it compares with.
constexpr std::string_view kShapeWords[] = {"newtype", "named", "tuple", "unit", "any"};

/// Every word of the input form.
Vec<std::string_view> input_shape_words() {
  return {"any",          "enum_newtype", "enum_named",  "enum_tuple", "enum_unit", "enum_any", "struct_newtype",
          "struct_named", "struct_tuple", "struct_unit", "struct_any"};
}

class VariantShapesReader final : public meta::ValueReader {
 public:
  explicit VariantShapesReader(DataShape& out) : out_(out) {}

 private:
  Result<Unit> list(std::span<const meta::NestedMeta> items) override {
    DataShape shape;
    Accumulator errors;
    for (const meta::NestedMeta& item : items) {
      const syntax::Ident* word = word_of(item);
      if (word == nullptr) {
        errors.push(non_word(item, "named"));
        continue;
      }
      // Errors are gathered and the loop goes on, so `named, foo, bar` reports both `foo` and
      // `bar`.
      errors.handle(shape.set_word(word->text));
    }
    Result<Unit> r = std::move(errors).finish();
    // This replaces the target whole, its prefix included; `shape` was built without one.
    if (r.ok()) out_ = shape;
    return r;
  }
  DataShape& out_;
};

class InputShapesReader final : public meta::ValueReader {
 public:
  explicit InputShapesReader(DeriveInputShapeSet& out) : out_(out) {}

 private:
  Result<Unit> list(std::span<const meta::NestedMeta> items) override {
    DeriveInputShapeSet set;
    for (const meta::NestedMeta& item : items) {
      const syntax::Ident* word = word_of(item);
      if (word == nullptr) return non_word(item, "struct_named");
      const std::string_view text = word->text;
      Result<Unit> read = Unit{};
      // A bare `any` sets the flag of the whole set, while `enum_any` goes on to `enum_values`. A
      // bare `named` fits no branch and is an error.
      if (text == "any") {
        set.any = true;
      } else if (text.starts_with("enum_")) {
        read = set.enum_values.set_word(text);
      } else if (text.starts_with("struct_")) {
        read = set.struct_values.set_word(text);
      } else {
        read = Error::unknown_value_with_alts(text, input_shape_words());
      }
      // `set_word` gives its error no span, so the word's own is added here for the three branches
      // alike.
      if (!read.ok()) return std::move(read).error().with_span(word->node_span());
    }
    out_ = set;
    return Unit{};
  }
  DeriveInputShapeSet& out_;
};

}  // namespace

Result<Unit> DataShape::set_word(std::string_view word) {
  std::string_view rest = word;
  // An empty prefix would match for ever without removing anything, so it skips the loop. With
  // `enum_`, the word `enum_named` leaves `named`.
  if (!prefix_.empty()) {
    while (rest.starts_with(prefix_)) rest.remove_prefix(prefix_.size());
  }
  if (rest == "newtype") {
    newtype = true;
  } else if (rest == "named") {
    named = true;
  } else if (rest == "tuple") {
    tuple = true;
  } else if (rest == "unit") {
    unit = true;
  } else if (rest == "any") {
    any = true;
  } else {
    // The alternatives are handed over as views, so `words` must own the joined strings until the
    // error is built.
    Vec<std::string> words;
    for (std::string_view shape : kShapeWords) words.push_back(std::string(prefix_) + std::string(shape));
    return Error::unknown_value_with_alts(word, Vec<std::string_view>(words.begin(), words.end()));
  }
  return Unit{};
}

void DataShape::to_tokens(syntax::TokenStream& out) const {
  syntax::TokenBuilder b(syntax::kCallSite);
  b.text("::feldane::util::ShapeSet::new(::feldane::export::vec![");
  const struct {
    bool selected;
    std::string_view path;
  } shapes[] = {
      {named, "::feldane::util::Shape::Named"},
      {tuple, "::feldane::util::Shape::Tuple"},
      {newtype, "::feldane::util::Shape::Newtype"},
      {unit, "::feldane::util::Shape::Unit"},
  };
  // A flag decides the comma, since an unselected shape writes nothing: `named` and `unit` give
  // `Named,Unit` with one comma.
  bool first = true;
  for (const auto& shape : shapes) {
    if (!shape.selected && !any) continue;
    if (!first) b.text(",");
    b.text(shape.path);
    first = false;
  }
  b.text("])");
  out.append(std::move(b).finish());
}

void DeriveInputShapeSet::to_tokens(syntax::TokenStream& out) const {
  syntax::TokenBuilder b(syntax::kCallSite);
  b.text(
      "#[allow(unused_variables)] fn __validate_body(__body: &::feldane::export::syn::Data) -> "
      "::feldane::Result<()> {");
  // This body does not use `__body`, which the `allow` above keeps from being warned about.
  if (any) {
    b.text("::feldane::export::Ok(())");
  } else {
    // The check itself is a runtime step, given the two sets.
    b.text("::feldane::export::check_body(__body, ").node(struct_values).text(", ").node(enum_values).text(")");
  }
  b.text("}");
  out.append(std::move(b).finish());
}

Result<Unit> read_variant_shapes(const syntax::Meta& item, DataShape& out) {
  return VariantShapesReader(out).read(item);
}

Result<Unit> read_input_shapes(const syntax::Meta& item, DeriveInputShapeSet& out) {
  return InputShapesReader(out).read(item);
}

}  // namespace feldane::options
