// Fuzz target: any text, as the Rust source that feldane-expand reads. Each
// feldane derive found in it is expanded through the C entry and its answer
// checked.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/support/expand_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  feldane::fuzz::expand_text(std::string_view(reinterpret_cast<const char*>(data), size), 1);
  return 0;
}
