#include "options/input_field.hpp"

#include <string>
#include <string_view>

#include "error/accumulator.hpp"
#include "meta/from_meta_std.hpp"
#include "options/core.hpp"
#include "options/parse_attribute.hpp"
#include "options/read_names.hpp"
#include "options/read_once.hpp"
#include "util/case_rule.hpp"
#include "util/raw_name.hpp"

namespace feldane::options {
namespace {

Error flatten_conflict(std::string_view other, const syntax::Meta& item) {
  return Error::custom("`flatten` and `" + std::string(other) + "` cannot be used together")
      .with_span(item.node_span());
}

}  // namespace

Result<InputField> InputField::from_field(const syntax::Field& field, const Core* parent) {
  syntax::Ident ident = field.ident ? *field.ident : syntax::Ident{"__unnamed", syntax::kCallSite};
  Result<InputField> read = parse_attributes(InputField(std::move(ident), field.ty), field.attrs);
  if (!read.ok() || parent == nullptr) return read;
  return std::move(read).value().with_inherited(*parent);
}

InputField InputField::with_inherited(const Core& parent) && {
  // A raw identifier is matched without its `r#`: a field `r#type` is
  // written `type = ...` in the attribute.
  if (!rename) rename = util::apply_to_field(parent.rename_all, ident.unraw());
  if (!default_) {
    if (parent.default_) {
      default_ = DefaultExpression::Inherit();
    } else if (is_skipped()) {
      default_ = DefaultExpression::Trait(skip->span());
    }
  }
  return std::move(*this);
}

Result<Unit> InputField::parse_nested(const syntax::Meta& item) {
  const std::string_view name = keyword_of(item);
  auto duplicate = [&] { return Error::duplicate_field_path(item.path).with_span(item.node_span()); };

  if (name == "rename") {
    if (Result<Unit> read = read_once(rename, item); !read.ok()) return read;
    *rename = util::unraw_name(*rename);
    if (flatten.is_present()) return flatten_conflict("rename", item);
    return Unit{};
  }
  if (name == "alias") {
    Result<Unit> read = read_alias(aliases, item);
    if (!read.ok()) return read;
    if (flatten.is_present()) return flatten_conflict("alias", item);
    return Unit{};
  }
  if (name == "default") return read_once(default_, item);
  if (name == "with") {
    if (Result<Unit> read = read_once(with, item); !read.ok()) return read;
    if (flatten.is_present()) return flatten_conflict("with", item);
    return Unit{};
  }
  if (name == "skip") {
    if (Result<Unit> read = read_once(skip, item); !read.ok()) return read;
    if (is_skipped() && flatten.is_present()) return flatten_conflict("skip", item);
    return Unit{};
  }
  if (name == "map" || name == "and_then") return read_postfix_transform(post_transform, item);
  if (name == "multiple") {
    if (Result<Unit> read = read_once(multiple, item); !read.ok()) return read;
    if (is_multiple() && flatten.is_present()) return flatten_conflict("multiple", item);
    return Unit{};
  }
  if (name == "flatten") {
    if (flatten.is_present()) return duplicate();
    Result<meta::Flag> value = meta::from_meta<meta::Flag>(item);
    if (!value.ok()) return std::move(value).error();
    flatten = std::move(value).value();
    Accumulator conflicts;
    if (is_multiple()) conflicts.push(flatten_conflict("multiple", item));
    if (rename) conflicts.push(flatten_conflict("rename", item));
    if (with) conflicts.push(flatten_conflict("with", item));
    if (is_skipped()) conflicts.push(flatten_conflict("skip", item));
    if (!aliases.empty()) conflicts.push(flatten_conflict("alias", item));
    return std::move(conflicts).finish();
  }
  return Error::unknown_field_path(item.path).with_span(item.node_span());
}

}  // namespace feldane::options
