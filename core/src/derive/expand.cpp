#include <string>

#include "base/stop.hpp"
#include "derive/derive.hpp"
#include "error/error.hpp"
#include "syntax/parse.hpp"

namespace feldane::derive {

namespace {

syntax::TokenStream parse_and_run(syntax::TokenView item, syntax::TokenStream (*driver)(const syntax::DeriveInput&)) {
  // The item's texts stay where they are for the whole run; only what is
  // returned takes a copy of those it holds.
  const syntax::TokenStream borrowed = syntax::TokenStream::borrowing(item);
  syntax::ParseResult<syntax::DeriveInput> input = syntax::parse_all(borrowed, syntax::parse_derive_input);
  if (!input) {
    syntax::TokenStream out;
    for (const syntax::ParseMessage& m : input.error().messages()) write_compile_error(out, m.message, m.span);
    return out;
  }
  syntax::TokenStream out = driver(input.value());
  out.own_borrowed_texts();
  return out;
}

}  // namespace

syntax::TokenStream expand(DeriveKind kind, syntax::TokenView item) {
  switch (kind) {
    case DeriveKind::FromMetaItem:
      return Error::custom("feldane::FromMetaItem has been replaced by feldane::FromMeta").write_errors();
    case DeriveKind::FromMeta:
      return parse_and_run(item, from_meta);
    case DeriveKind::FromAttributes:
      return parse_and_run(item, from_attributes);
    case DeriveKind::FromDeriveInput:
      return parse_and_run(item, from_derive_input);
    case DeriveKind::FromField:
      return parse_and_run(item, from_field);
    case DeriveKind::FromTypeParam:
      return parse_and_run(item, from_type_param);
    case DeriveKind::FromVariant:
      return parse_and_run(item, from_variant);
  }
  stop("feldane was asked for derive number " + std::to_string(static_cast<std::uint32_t>(kind)) +
       ", which does not exist");
}

}  // namespace feldane::derive
