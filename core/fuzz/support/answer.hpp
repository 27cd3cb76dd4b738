// Running a derive through the engine's C entry and checking what comes
// back: an answer must be a clean error or valid tokens, and a fuzz target
// aborts, with the reason on standard error, as soon as one is neither.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace feldane::fuzz {

/// What `feldane_expand` answered: its status and a copy of its buffer.
struct Answer {
  std::int32_t status = -1;
  std::vector<std::uint8_t> bytes;
  bool null_buffer = true;

  friend bool operator==(const Answer&, const Answer&) = default;
};

Answer call_expand(std::uint32_t kind, std::span<const std::uint8_t> input);

/// Prints `what` and `details` to standard error and aborts.
[[noreturn]] void fail(std::string_view what, std::string_view details = {});

/// How much the input to an entry is trusted.
enum class Input {
  /// Encoded from lexed source text: the engine must accept it.
  WellFormed,
  /// Arbitrary bytes: a malformed buffer may be rejected.
  Arbitrary,
};

/// What is wrong with an answer to an input whose header announced
/// `span_count` handles, or nullopt. A successful one must decode with that span count (so every
/// handle in it is one the caller knows), print as text that lexes back to
/// the same tokens, and parse as items. A failed one must carry a UTF-8
/// message, and be a stop that ordinary input may reach (never one of the
/// engine's internal invariants), or a rejection of arbitrary input.
std::optional<std::string> answer_fault(const Answer& answer, std::uint32_t span_count, Input input);

/// Whether `message`, a stop of the engine, is one that ordinary input can
/// reach (the derive reports it and the user changes the item).
bool is_user_reachable_stop(std::string_view message);

}  // namespace feldane::fuzz
