#include "options/core.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "base/stop.hpp"
#include "meta/case_rule.hpp"
#include "meta/from_meta_std.hpp"
#include "options/parse_attribute.hpp"
#include "options/read_names.hpp"
#include "options/read_once.hpp"

namespace feldane::options {

Result<Core> Core::start(const syntax::DeriveInput& input) {
  auto data = ast::Data<InputVariant, InputField>::try_empty_from(input.data);
  if (!data.ok()) return std::move(data).error();
  Core core(input.ident, input.generics, std::move(data).value());
  core.rename_all = input.data.kind == syntax::Data::Kind::Enum ? util::CaseRule::SnakeCase : util::CaseRule::None;
  return core;
}

Result<Unit> Core::parse_nested(const syntax::Meta& item) {
  const std::string_view name = keyword_of(item);

  if (name == "default") return read_once(default_, item);
  if (name == "rename_all") {
    // Written twice, the later one wins.
    Result<util::CaseRule> value = meta::from_meta<util::CaseRule>(item);
    if (!value.ok()) return std::move(value).error();
    rename_all = value.value();
    return Unit{};
  }
  if (name == "map" || name == "and_then") return read_postfix_transform(post_transform, item);
  if (name == "bound") {
    // Written twice, the later one wins.
    auto value = meta::from_meta<std::optional<std::vector<syntax::WherePredicate>>>(item);
    if (!value.ok()) return std::move(value).error();
    bound = std::move(value).value();
    return Unit{};
  }
  if (name == "allow_unknown_fields") return read_once(allow_unknown_fields, item);
  return Error::unknown_field_path(item.path).with_span(item.node_span());
}

Result<Unit> Core::parse_field(const syntax::Field& field) {
  Result<InputField> record = InputField::from_field(field, this);
  if (!record.ok()) return std::move(record).error();
  ast::Fields<InputField>* fields = data.as_struct();
  if (fields == nullptr) stop("Core::parse_field should never be called for an enum");
  if (fields->is_unit()) stop("Core::parse_field should not be called on unit");
  fields->fields.push_back(std::move(record).value());
  return Unit{};
}

Result<Unit> Core::parse_variant(const syntax::Variant& variant) {
  Result<InputVariant> record = InputVariant::from_variant(variant, this);
  if (!record.ok()) return std::move(record).error();
  std::vector<InputVariant>* variants = data.as_enum();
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
  if (fields.style != ast::Style::Struct) return;
  ReadNames names("field", fields.len());
  for (const InputField& f : fields) {
    if (f.is_skipped() || f.flatten.is_present() || !f.rename) continue;
    names.add(*f.rename, f.ident.node_span(), f.aliases, errors);
  }
}

}  // namespace

void Core::validate_body(Accumulator& errors) const {
  if (const std::vector<InputVariant>* variants = data.as_enum()) {
    ReadNames names("variant", variants->size());
    for (const InputVariant& v : *variants) {
      check_unique_field_names(v.data, errors);
      if (v.is_skipped() || !v.rename) continue;
      names.add(*v.rename, v.ident.node_span(), v.aliases, errors);
    }
    return;
  }
  const ast::Fields<InputField>* fields = data.as_struct();
  if (fields == nullptr) return;
  check_unique_field_names(*fields, errors);
  std::vector<const meta::Flag*> flattened;
  for (const InputField& f : *fields) {
    if (f.flatten.is_present()) flattened.push_back(&f.flatten);
  }
  if (flattened.size() < 2) return;
  for (const meta::Flag* flag : flattened) {
    errors.push(Error::custom("`#[feldane(flatten)]` can only be applied to one field").with_span(flag->span()));
  }
}

}  // namespace feldane::options
