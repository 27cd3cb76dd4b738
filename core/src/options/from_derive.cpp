#include "options/from_derive.hpp"

#include <string_view>

#include "options/keyword_list.hpp"
#include "options/parse_attribute.hpp"

namespace feldane::options {

Result<FdiOptions> FdiOptions::new_(const syntax::DeriveInput& input) { return read_outer_options<FdiOptions>(input); }

Result<Unit> FdiOptions::parse_nested(const syntax::Meta& item) {
  KeywordList list;
  // Written twice, the later set wins.
  list.add(Keyword::input_shapes("supports", supports));
  base.keywords(list);
  return read_keyword(list, item, base.container.place());
}

Result<Unit> FdiOptions::parse_field(const syntax::Field& field) {
  const std::string_view name = field.ident ? std::string_view(field.ident->text) : std::string_view();
  if (name == "vis") {
    vis = *field.ident;
    return Unit{};
  }
  if (name == "data") {
    Result<ForwardedField> record = ForwardedField::from_field(field);
    if (!record.ok()) return std::move(record).error();
    data = std::move(record).value();
    return Unit{};
  }
  if (name == "generics") {
    generics = *field.ident;
    return Unit{};
  }
  return base.parse_field(field);
}

}  // namespace feldane::options
