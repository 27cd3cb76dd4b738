// Fuzz target: any bytes, handed to the C entries as a wire buffer. The
// first byte picks the derive number (including numbers that name none);
// the rest is the buffer. Every entry must answer with a clean error or
// valid tokens.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bridge/c_api.h"
#include "bridge/wire.hpp"
#include "fuzz/support/answer.hpp"

namespace {

using feldane::fuzz::fail;

struct Reply {
  FeldaneBuffer buffer{nullptr, 0};
  std::int32_t status = -1;
  Reply() = default;
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  ~Reply() { feldane_free(buffer); }
  std::span<const std::uint8_t> bytes() const { return {buffer.data, buffer.len}; }
};

/// Decoding and encoding again gives a buffer that decodes to the same
/// tokens and encodes to itself.
void check_roundtrip(std::span<const std::uint8_t> wire, bool decodes) {
  Reply once;
  once.status = feldane_roundtrip(wire.data(), wire.size(), &once.buffer);
  if (once.buffer.data == nullptr) fail("the roundtrip entry answers without a buffer");
  if (once.status != (decodes ? FELDANE_OK : FELDANE_BAD_INPUT)) {
    fail("the roundtrip entry answers " + std::to_string(once.status) + " where the decoder " +
         (decodes ? "accepts" : "rejects") + " the buffer");
  }
  if (!decodes) return;
  Reply twice;
  twice.status = feldane_roundtrip(once.buffer.data, once.buffer.len, &twice.buffer);
  if (twice.status != FELDANE_OK || !std::ranges::equal(once.bytes(), twice.bytes())) {
    fail("a re-encoded buffer does not encode to itself");
  }
}

/// The parse entry answers with a description, a parse error or a
/// rejection, each as UTF-8 text.
void check_debug_parse(std::span<const std::uint8_t> wire, bool decodes) {
  Reply reply;
  reply.status = feldane_debug_parse(wire.data(), wire.size(), &reply.buffer);
  if (reply.buffer.data == nullptr) fail("the parse entry answers without a buffer");
  const bool expected =
      decodes ? reply.status == FELDANE_OK || reply.status == FELDANE_PARSE_ERROR : reply.status == FELDANE_BAD_INPUT;
  if (!expected) {
    fail("the parse entry answers " + std::to_string(reply.status),
         std::string(reinterpret_cast<const char*>(reply.buffer.data), reply.buffer.len));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint32_t kind = data[0] % 9;
  std::span<const std::uint8_t> wire(data + 1, size - 1);
  auto decoded = feldane::bridge::decode_wire(wire);
  const std::uint32_t span_count = decoded ? decoded->span_count : 0;
  auto answer = feldane::fuzz::call_expand(kind, wire);
  if (auto fault = feldane::fuzz::answer_fault(answer, span_count, feldane::fuzz::Input::Arbitrary)) {
    fail("derive number " + std::to_string(kind) + ": " + *fault);
  }
  check_roundtrip(wire, decoded.ok());
  check_debug_parse(wire, decoded.ok());
  return 0;
}
