/*
 * Walks the helper attributes and the body of a deriving item and hands each piece to a record
 * through function pointers. `read_item` drives the order: attributes, then fields or variants,
 * then the checks over the whole body. Ordinary problems go into an accumulator so that reading
 * continues, while malformed helper attributes end the run through `stop`.
 */
#include "options/parse_attribute.hpp"

#include <string>

#include "syntax/dump.hpp"

namespace feldane::options {
namespace {

[[noreturn]] void stop_with(const std::string& rendering) { stop("Wasn't able to parse: `" + rendering + "`"); }

}  // namespace

std::string_view keyword_of(const syntax::Meta& item) {
  const syntax::Ident* keyword = item.path.get_ident();
  // A path of several segments gives the empty string, which matches no keyword.
  return keyword != nullptr ? keyword->unraw() : std::string_view();
}

bool is_helper_attribute(const syntax::Attribute& attr) { return attr.path().is_ident("feldane"); }

void stop_unparsable(const syntax::Meta& item) { stop_with(syntax::debug_meta(item)); }

void stop_unparsable(const meta::NestedMeta& item) { stop_with(item.debug()); }

Error unsupported_variant(const syntax::Variant& variant) {
  return Error::unsupported_format("enum variant").with_span(variant.node_span());
}

Result<Unit> parse_attr(const syntax::Attribute& attr, const RecordReader& record) {
  const syntax::Meta& m = attr.meta;
  // Both `#[feldane]` and `#[feldane = ..]` end here, before the keyword table is built.
  if (m.kind != syntax::Meta::Kind::List) stop_unparsable(m);
  auto items = meta::parse_meta_list(m.list_tokens, m.close_span);
  if (!items.ok()) return Error::from_parse(items.error());
  // The keywords point at the record's members, which stay where they are.
  KeywordList list;
  // A record without a table leaves `list` empty, and its `parse_nested` wrapper ignores it.
  if (record.keywords != nullptr) record.keywords(record.target, list);
  Accumulator errors;
  for (const meta::NestedMeta& item : items.value()) {
    const syntax::Meta* nested = item.as_meta();
    if (nested == nullptr) stop_unparsable(item);  // a stop outranks what was collected
    errors.handle(record.parse_nested(record.target, list, *nested));
  }
  return std::move(errors).finish();
}

void read_attributes(const RecordReader& record, std::span<const syntax::Attribute> attrs, Accumulator& errors) {
  for (const syntax::Attribute& attr : attrs) {
    if (!is_helper_attribute(attr)) continue;
    errors.handle(parse_attr(attr, record));
  }
}

void read_body(const BodyReader& record, const syntax::Data& body, Accumulator& errors) {
  switch (body.kind) {
    case syntax::Data::Kind::Struct:
      for (const syntax::Field& field : body.fields.fields) errors.handle(record.parse_field(record.target, field));
      break;
    case syntax::Data::Kind::Enum:
      for (const syntax::Variant& variant : body.variants) {
        if (record.parse_variant != nullptr) {
          errors.handle(record.parse_variant(record.target, variant));
        } else {
          // One error per variant: an enum of three variants gives three, each at its own variant.
          errors.push(unsupported_variant(variant));
        }
      }
      break;
    case syntax::Data::Kind::Union:
      // A union has to be refused before the body is read, as it stops the run here.
      stop("internal error: entered unreachable code");
  }
}

void read_item(const RecordReader& record, const BodyReader& body, const syntax::DeriveInput& input,
               Accumulator& errors) {
  read_attributes(record, input.attrs, errors);
  // This counts all errors in the accumulator, so `errors` must be empty on entry. An error left
  // from earlier work would suppress `validate_body` even if this item's attributes read cleanly.
  const bool container_read = errors.size() == 0;
  read_body(body, input.data, errors);
  if (container_read) body.validate_body(body.target, errors);
}

}  // namespace feldane::options
