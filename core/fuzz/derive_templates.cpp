// Fuzz target: a struct, enum or union deriving one of the seven derives,
// written from the input's bytes (see item_template.hpp) so that option
// parsing and code generation are explored. Each item is expanded twice;
// both answers must be alike and pass the answer checks.
#include <cstddef>
#include <cstdint>

#include "fuzz/support/expand_text.hpp"
#include "fuzz/support/item_template.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  feldane::fuzz::expand_text(feldane::fuzz::item_from_bytes(data, size), 2);
  return 0;
}
