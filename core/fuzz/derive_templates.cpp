// Fuzz target: a struct, enum or union deriving one of the seven derives,
// written from the input's bytes (see item_template.hpp) so that option
// parsing and code generation are explored. Each item is expanded twice;
// both answers must be alike and pass the answer checks, and an item with
// a misspelt keyword must expand to compile errors only.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/expand_text.hpp"
#include "fuzz/support/item_template.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const feldane::fuzz::TemplateItem item = feldane::fuzz::item_from_bytes(data, size);
  feldane::fuzz::expand_text(item.text, 2, item.must_fail);
  return 0;
}
