// The C entry points: decode the wire input, run the engine, encode the
// result, and turn every exception into a status and a message.
#include "bridge/c_api.h"

#include <cstdlib>
#include <new>
#include <span>
#include <string>
#include <utility>

#include "bridge/guard.hpp"
#include "bridge/wire.hpp"
#include "derive/derive.hpp"
#include "syntax/dump.hpp"
#include "syntax/parse.hpp"

namespace {

using feldane::bridge::guarded;
using feldane::bridge::reply;
using feldane::bridge::reply_text;
using feldane::bridge::WireTokens;

/// Decodes the input, or writes the reason it is malformed. The tokens'
/// texts stay in the caller's buffer, which outlives the entry: what an
/// entry returns holds copies of the texts it took from them.
bool decode_input(const std::uint8_t* input, std::size_t input_len, FeldaneBuffer* out, WireTokens& decoded,
                  int32_t& status) {
  if (input == nullptr && input_len != 0) {
    status = reply_text(out, FELDANE_BAD_INPUT, "malformed token stream: null input buffer");
    return false;
  }
  auto result = feldane::bridge::decode_wire(std::span(input, input_len), feldane::bridge::WireTexts::Borrowed);
  if (!result) {
    status = reply_text(out, FELDANE_BAD_INPUT, "malformed token stream: " + result.error());
    return false;
  }
  decoded = std::move(result.value());
  return true;
}

/// Encodes `tokens` in `form` straight into the engine buffer of the
/// answer.
int32_t reply_tokens(FeldaneBuffer* out, feldane::syntax::TokenView tokens, std::uint32_t span_count,
                     feldane::bridge::WireForm form) {
  auto size = feldane::bridge::wire_size(tokens, span_count, form);
  if (!size) return reply_text(out, FELDANE_INTERNAL, "the engine produced a malformed token stream: " + size.error());
  out->data = static_cast<std::uint8_t*>(std::malloc(*size));
  if (out->data == nullptr) throw std::bad_alloc();
  feldane::bridge::write_wire(tokens, span_count, out->data, form);
  out->len = *size;
  return FELDANE_OK;
}

}  // namespace

extern "C" int32_t feldane_expand(uint32_t kind, const uint8_t* input, size_t input_len, FeldaneBuffer* out) {
  return guarded(out, [&]() -> int32_t {
    auto derive = feldane::derive::derive_kind_from_number(kind);
    if (!derive) return reply_text(out, FELDANE_BAD_INPUT, "unknown derive number " + std::to_string(kind));
    feldane::syntax::TokenStream expansion;
    std::uint32_t span_count = 0;
    {
      // The decoded input goes before the answer is encoded: the expansion
      // holds its own copy of every text it took from it.
      WireTokens decoded;
      int32_t status = FELDANE_OK;
      if (!decode_input(input, input_len, out, decoded, status)) return status;
      expansion = feldane::derive::expand(*derive, std::move(decoded.tokens));
      span_count = decoded.span_count;
    }
    // The answer, the larger side, comes in the compact form.
    return reply_tokens(out, expansion, span_count, feldane::bridge::WireForm::Compact);
  });
}

extern "C" int32_t feldane_debug_parse(const uint8_t* input, size_t input_len, FeldaneBuffer* out) {
  return guarded(out, [&]() -> int32_t {
    WireTokens decoded;
    int32_t status = FELDANE_OK;
    if (!decode_input(input, input_len, out, decoded, status)) return status;
    auto parsed = feldane::syntax::parse_all(decoded.tokens.view(), feldane::syntax::parse_derive_input);
    if (!parsed) {
      std::string messages;
      for (const auto& m : parsed.error().messages()) messages += m.message + "\n";
      return reply_text(out, FELDANE_PARSE_ERROR, messages);
    }
    return reply_text(out, FELDANE_OK, feldane::syntax::debug_dump(parsed.value()));
  });
}

extern "C" int32_t feldane_roundtrip(const uint8_t* input, size_t input_len, FeldaneBuffer* out) {
  return guarded(out, [&]() -> int32_t {
    WireTokens decoded;
    int32_t status = FELDANE_OK;
    if (!decode_input(input, input_len, out, decoded, status)) return status;
    return reply_tokens(out, decoded.tokens, decoded.span_count, decoded.form);
  });
}

extern "C" void feldane_free(FeldaneBuffer buffer) { std::free(buffer.data); }
