#include <string>

#include "base/stop.hpp"
#include "derive/derive.hpp"
#include "error/error.hpp"
#include "syntax/parse.hpp"

namespace feldane::derive {

namespace {

using Driver = syntax::TokenStream (*)(const syntax::DeriveInput&);

/// Parses `item`, whose texts are fixed or borrowed (they outlive the run),
/// and runs `driver` on it; what is returned takes a copy of the borrowed
/// texts it holds. The item's tokens go once parsed: the syntax tree keeps
/// what it needs of them.
syntax::TokenStream parse_and_run(syntax::TokenStream&& item, Driver driver) {
  syntax::ParseResult<syntax::DeriveInput> input = syntax::parse_all(item, syntax::parse_derive_input);
  item = {};
  if (!input) {
    syntax::TokenStream out;
    for (const syntax::ParseMessage& m : input.error().messages()) write_compile_error(out, m.message, m.span);
    return out;
  }
  syntax::TokenStream out = driver(input.value());
  out.own_borrowed_texts();
  return out;
}

/// The driver of `kind`, which is not `FromMetaItem`.
Driver driver_of(DeriveKind kind) {
  switch (kind) {
    case DeriveKind::FromMetaItem:
      break;
    case DeriveKind::FromMeta:
      return from_meta;
    case DeriveKind::FromAttributes:
      return from_attributes;
    case DeriveKind::FromDeriveInput:
      return from_derive_input;
    case DeriveKind::FromField:
      return from_field;
    case DeriveKind::FromTypeParam:
      return from_type_param;
    case DeriveKind::FromVariant:
      return from_variant;
  }
  stop("feldane was asked for derive number " + std::to_string(static_cast<std::uint32_t>(kind)) +
       ", which does not exist");
}

syntax::TokenStream replaced_derive() {
  return Error::custom("feldane::FromMetaItem has been replaced by feldane::FromMeta").write_errors();
}

}  // namespace

syntax::TokenStream expand(DeriveKind kind, syntax::TokenView item) {
  if (kind == DeriveKind::FromMetaItem) return replaced_derive();
  const Driver driver = driver_of(kind);
  // The item's texts stay where they are for the whole run.
  return parse_and_run(syntax::TokenStream::borrowing(item), driver);
}

syntax::TokenStream expand(DeriveKind kind, syntax::TokenStream&& item) {
  if (kind == DeriveKind::FromMetaItem) return replaced_derive();
  const Driver driver = driver_of(kind);
  // The item's store keeps its texts for the whole run; its tokens, moved
  // rather than copied, view them there.
  syntax::TokenStream store = std::move(item);
  syntax::TokenStream borrowed;
  borrowed.tokens = std::move(store.tokens);
  for (syntax::Token& t : borrowed.tokens) {
    if (!t.text.is_fixed() && !t.text.empty()) t.text = syntax::TokenText::borrowed(t.text);
  }
  return parse_and_run(std::move(borrowed), driver);
}

}  // namespace feldane::derive
