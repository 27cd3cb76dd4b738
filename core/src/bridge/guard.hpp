// How the C entries answer: an engine-allocated buffer and a status, with
// every exception caught on the way out.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <span>
#include <string_view>

#include "base/stop.hpp"
#include "bridge/c_api.h"

namespace feldane::bridge {

/// Copies `bytes` into a fresh engine buffer. If that allocation fails the
/// buffer stays null and an OK status becomes an internal one.
inline std::int32_t reply(FeldaneBuffer* out, std::int32_t status, std::span<const std::uint8_t> bytes) noexcept {
  out->data = static_cast<std::uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
  if (out->data == nullptr) {
    out->len = 0;
    return status == FELDANE_OK ? FELDANE_INTERNAL : status;
  }
  if (!bytes.empty()) std::memcpy(out->data, bytes.data(), bytes.size());
  out->len = bytes.size();
  return status;
}

inline std::int32_t reply_text(FeldaneBuffer* out, std::int32_t status, std::string_view text) noexcept {
  return reply(out, status, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

/// Runs `body`, which returns a status and fills `*out`, catching every
/// exception on the way out.
template <class Body>
std::int32_t guarded(FeldaneBuffer* out, Body&& body) noexcept {
  if (out == nullptr) return FELDANE_BAD_INPUT;
  out->data = nullptr;
  out->len = 0;
  // A handler first drops any buffer the body wrote before it threw.
  auto discard = [out]() noexcept {
    std::free(out->data);
    out->data = nullptr;
    out->len = 0;
  };
  try {
    return body();
  } catch (const Stop& s) {
    discard();
    return reply_text(out, FELDANE_STOP, s.message());
  } catch (const std::bad_alloc&) {
    discard();
    return reply_text(out, FELDANE_INTERNAL, "out of memory");
  } catch (const std::exception& e) {
    discard();
    return reply_text(out, FELDANE_INTERNAL, e.what());
  } catch (...) {
    discard();
    return reply_text(out, FELDANE_INTERNAL, "unknown exception");
  }
}

}  // namespace feldane::bridge
