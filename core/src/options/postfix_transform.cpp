/*
 * Reads a keyword that names a transforming function into a slot that holds at most one. The first
 * one read stays, and a second is an error whatever its value.
 */
#include "options/postfix_transform.hpp"

#include <string>

#include "base/stop.hpp"
#include "meta/read_value.hpp"

namespace feldane::options {

Result<Unit> read_postfix_transform(OptionalBox<PostfixTransform>& slot, const syntax::Meta& item) {
  const syntax::Ident* written = item.path.get_ident();
  if (written == nullptr) stop("internal error: a transform keyword that is not an identifier");
  // Without the `r#`, a raw and a plain spelling count as the same keyword in the comparison
  // below.
  const syntax::Ident keyword{std::string(written->unraw()), written->span};
  if (slot) {
    if (slot->transformer.text == keyword.text) {
      return Error::duplicate_field(keyword.text).with_span(item.node_span());
    }
    return Error::custom("Options `" + keyword.text + "` and `" + slot->transformer.text + "` are mutually exclusive")
        .with_span(item.node_span());
  }
  // The slot is filled only after the value has read, so a failed value leaves it empty.
  syntax::Path function;
  Result<Unit> read = meta::read_value(item, function);
  if (!read.ok()) return read;
  slot.emplace(keyword, std::move(function));
  return Unit{};
}

}  // namespace feldane::options
