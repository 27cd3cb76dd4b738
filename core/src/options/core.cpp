/*
 * Collects the options shared by the derives: `start` makes a record with an empty body,
 * `keywords` and `parse_nested` fill in the container options, and `parse_field` or
 * `parse_variant` append to the body one element at a time. Container attributes have to be read
 * before the body, because each element is built with this record as its parent. `validate_body`
 * comes last, since it compares siblings with one another.
 */
#include "options/core.hpp"

#include <string>
#include <string_view>

#include "base/stop.hpp"
#include "base/vec.hpp"
#include "options/parse_attribute.hpp"
#include "options/read_names.hpp"

namespace feldane::options {

Result<Core> Core::start(const syntax::DeriveInput& input) {
  auto data = ast::Data<InputVariant, InputField>::try_empty_from(input.data);
  if (!data.ok()) return std::move(data).error();
  Core core(input.ident, input.generics, std::move(data).value());
  // This is a start value: a `rename_all` keyword read afterwards overwrites it.
  core.rename_all = input.data.kind == syntax::Data::Kind::Enum ? util::CaseRule::SnakeCase : util::CaseRule::None;
  return core;
}

// Ties each keyword to the member that receives its value, so this record must stay where it is
// while `out` is in use. `map` and `and_then` share one slot, as a record holds a single
// transform.
void Core::keywords(KeywordList& out) {
  // `rename_all` and `bound` written twice: the later one wins.
  out.add(Keyword::default_expression("default", default_))
      .add(Keyword::case_rule("rename_all", rename_all))
      .add(Keyword::transform("map", post_transform))
      .add(Keyword::transform("and_then", post_transform))
      .add(Keyword::where_predicates("bound", bound))
      .add(Keyword::boolean("allow_unknown_fields", allow_unknown_fields));
}

Result<Unit> Core::parse_nested(const KeywordList& list, const syntax::Meta& item) {
  return read_keyword(list, item, place());
}

Result<Unit> Core::parse_field(const syntax::Field& field) {
  Result<InputField> record = InputField::from_field(field, this);
  if (!record.ok()) return std::move(record).error();
  ast::Fields<InputField>* fields = data.as_struct();
  // Both stops guard against a caller's mistake, not against user input: a field may be appended
  // only to a struct body whose style can hold fields.
  if (fields == nullptr) stop("Core::parse_field should never be called for an enum");
  if (fields->is_unit()) stop("Core::parse_field should not be called on unit");
  fields->fields.push_back(std::move(record).value());
  return Unit{};
}

Result<Unit> Core::parse_variant(const syntax::Variant& variant) {
  Result<InputVariant> record = InputVariant::from_variant(variant, this);
  if (!record.ok()) return std::move(record).error();
  Vec<InputVariant>* variants = data.as_enum();
  if (variants == nullptr) stop("Core::parse_variant should never be called for a struct");
  variants->push_back(std::move(record).value());
  return Unit{};
}

namespace {

/// Two readable fields of one set of named fields matched under the same
/// name (or alias) would leave the later one unreachable: the generated
/// reader would give every such item to the first. Each repeat is an error
/// at the later name.
void check_unique_field_names(const ast::Fields<InputField>& fields, Accumulator& errors) {
  // Fields of other styles have no names that could collide.
  if (fields.style != ast::Style::Struct) return;
  ReadNames names("field", fields.len());
  for (const InputField& f : fields) {
    // These fields are not matched under a name of their own, so they neither claim one nor clash
    // with one.
    if (f.is_skipped() || f.flatten.is_present() || !f.rename) continue;
    names.add(*f.rename, f.ident.node_span(), f.aliases, errors);
  }
}

}  // namespace

// Names are compared per scope. In an enum, `A { x }` and `B { x }` do not clash, because each
// variant's fields get a fresh set, while the variant names share one set across the enum.
void Core::validate_body(Accumulator& errors) const {
  if (const Vec<InputVariant>* variants = data.as_enum()) {
    ReadNames names("variant", variants->size());
    for (const InputVariant& v : *variants) {
      // Runs before the skip test, so the fields of a skipped variant are checked too.
      check_unique_field_names(v.data, errors);
      if (v.is_skipped() || !v.rename) continue;
      names.add(*v.rename, v.ident.node_span(), v.aliases, errors);
    }
    return;
  }
  const ast::Fields<InputField>* fields = data.as_struct();
  if (fields == nullptr) return;
  check_unique_field_names(*fields, errors);
  Vec<const meta::Flag*> flattened;
  for (const InputField& f : *fields) {
    if (f.flatten.is_present()) flattened.push_back(&f.flatten);
  }
  if (flattened.size() < 2) return;
  // Once there are two, every flattened field is reported, the first included: three flattened
  // fields give three errors, each at its own flag.
  for (const meta::Flag* flag : flattened) {
    errors.push(Error::custom("`#[feldane(flatten)]` can only be applied to one field").with_span(flag->span()));
  }
}

}  // namespace feldane::options
