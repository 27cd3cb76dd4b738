// The shared driver of the attribute-reading derives: read the options
// record, then write the generator's impl, or the compile errors of what is
// wrong with the item.
#pragma once

#include <string>
#include <utility>

#include "ast/data.hpp"
#include "base/expected.hpp"
#include "base/optional.hpp"
#include "error/error.hpp"
#include "options/outer_from.hpp"
#include "syntax/ast.hpp"
#include "syntax/token.hpp"

namespace feldane::derive {

/// The items whose options read but from which no reader can build a value,
/// as one error at the item's name: an enum (only one without variants gets
/// here, the options reject each variant) and a tuple struct, whose fields
/// have no names for the struct literal. A newtype is fine for the derives
/// that hand the whole node to its inner type (`delegates_newtype`).
inline Optional<Error> unbuildable_shape(const options::OuterFrom& base, const syntax::DeriveInput& input,
                                         bool delegates_newtype) {
  const auto& data = base.container.data;
  const char* shape = nullptr;
  if (data.is_enum()) {
    shape = "enum";
  } else if (data.as_struct()->style == ast::Style::Tuple && !(delegates_newtype && data.is_newtype())) {
    shape = data.is_newtype() ? "newtype" : "tuple";
  }
  if (shape == nullptr) return std::nullopt;
  return Error::unsupported_shape(shape).with_span(input.ident.node_span());
}

/// A struct with named fields that has option fields (neither magic nor
/// skipped) but names no attribute with `attributes(...)`: the generated
/// reader never looks at an attribute, so none of them can ever be read. One
/// error, at the first such field.
inline Optional<Error> unread_option_fields(const options::OuterFrom& base) {
  const ast::Fields<options::InputField>* fields = base.container.data.as_struct();
  if (!base.attributes.empty() || fields == nullptr || fields->style != ast::Style::Struct) return std::nullopt;
  for (const options::InputField& f : *fields) {
    if (f.is_skipped()) continue;
    return Error::custom("The field `" + std::string(f.ident.unraw()) +
                         "` can never be read: name the attributes to read it from with "
                         "`#[feldane(attributes(...))]`, or mark it `#[feldane(skip)]`")
        .with_span(f.ident.node_span());
  }
  return std::nullopt;
}

/// `Options::new_` of `input`, then `Generator::from_options(...).to_tokens`.
template <class Options, class Generator>
syntax::TokenStream outer_derive(const syntax::DeriveInput& input, bool delegates_newtype) {
  Result<Options> options = Options::new_(input);
  if (!options.ok()) return std::move(options).error().write_errors();
  if (auto e = unbuildable_shape(options->base, input, delegates_newtype)) return std::move(*e).write_errors();
  if (auto e = unread_option_fields(options->base)) return std::move(*e).write_errors();
  syntax::TokenStream out;
  Generator::from_options(*options).to_tokens(out);
  return out;
}

}  // namespace feldane::derive
