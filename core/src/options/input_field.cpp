/*
 * Reads one field's attributes into a record and then fills the gaps from its container.
 * `from_field` drives the order: attributes first, through `keywords` and `parse_nested`, and
 * inheritance last, so that a written option can be told from an inherited one. The conflict
 * checks around `flatten` depend on that order.
 */
#include "options/input_field.hpp"

#include <string>
#include <string_view>

#include "error/accumulator.hpp"
#include "options/core.hpp"
#include "options/parse_attribute.hpp"
#include "options/read_names.hpp"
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
  InputField record(std::move(ident), field.ty);
  // Set before the attributes are read, because `parse_nested` passes it on when a keyword is
  // unknown.
  if (parent != nullptr) record.keyword_place = {Place::Field, parent->derive, parent->data.is_enum()};
  Result<InputField> read = parse_attributes(std::move(record), field.attrs);
  // Without a parent nothing is inherited, so `rename` and `default_` stay absent unless they were
  // written.
  if (!read.ok() || parent == nullptr) return read;
  return std::move(read).value().with_inherited(*parent);
}

InputField InputField::with_inherited(const Core& parent) && {
  // A raw identifier is matched without its `r#`: a field `r#type` is
  // written `type = ...` in the attribute.
  if (!rename) rename = util::apply_to_field(parent.rename_all, ident.unraw());
  if (!default_) {
    // The container's default is asked first, so a skipped field under one gets `Inherit`, not
    // `Trait`.
    if (parent.default_) {
      default_ = DefaultExpression::Inherit();
    } else if (is_skipped()) {
      default_ = DefaultExpression::Trait(skip->span());
    }
  }
  return std::move(*this);
}

void InputField::keywords(KeywordList& out) {
  out.add(Keyword::name_text("rename", rename))
      .add(Keyword::alias("alias", aliases))
      .add(Keyword::default_expression("default", default_))
      .add(Keyword::callable("with", with))
      .add(Keyword::spanned_bool("skip", skip))
      .add(Keyword::transform("map", post_transform))
      .add(Keyword::transform("and_then", post_transform))
      .add(Keyword::boolean("multiple", multiple))
      .add(Keyword::flag("flatten", flatten));
}

Result<Unit> InputField::parse_nested(const KeywordList& list, const syntax::Meta& item) {
  const Keyword* keyword = list.find(keyword_of(item));
  if (keyword == nullptr) return unknown_keyword(list, item, keyword_place);
  if (Result<Unit> read = keyword->read(item); !read.ok()) return read;
  // The value is stored first; a conflict with `flatten` is reported after.
  const std::string_view name = keyword->name();
  // `flatten` came after the others, so everything already stored is checked and all conflicts are
  // reported together. `rename` holds only a written name at this point; `with_inherited` fills it
  // later, and running that earlier would make flattened fields conflict with a name nobody wrote.
  if (name == "flatten") {
    Accumulator conflicts;
    if (is_multiple()) conflicts.push(flatten_conflict("multiple", item));
    if (rename) conflicts.push(flatten_conflict("rename", item));
    if (with) conflicts.push(flatten_conflict("with", item));
    if (is_skipped()) conflicts.push(flatten_conflict("skip", item));
    if (!aliases.empty()) conflicts.push(flatten_conflict("alias", item));
    return std::move(conflicts).finish();
  }
  // The opposite order: `flatten` is already there and only the keyword just read can conflict.
  if (!flatten.is_present()) return Unit{};
  // `skip = false` and `multiple = false` pass, as they do in the other order. `default`, `map`
  // and `and_then` may be combined with `flatten`.
  const bool conflicts = name == "rename" || name == "alias" || name == "with" || (name == "skip" && is_skipped()) ||
                         (name == "multiple" && is_multiple());
  if (conflicts) return flatten_conflict(name, item);
  return Unit{};
}

}  // namespace feldane::options
