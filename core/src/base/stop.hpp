// The engine's stops: internal faults, and the few messages that abort a
// derive outright. They travel as an exception to the bridge, which turns
// them into a panic carrying exactly `message`.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace feldane {

class Stop : public std::exception {
 public:
  explicit Stop(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

/// Stops the current derive with `message`. A view, so that the many stops
/// with a literal text build no string where they are written.
[[noreturn]] inline void stop(std::string_view message) { throw Stop(std::string(message)); }

}  // namespace feldane
