// The syntax layer's error value: one or more messages, each at a span.
// Kept apart from the engine's `Error`, which converts from it.
#pragma once

#include <string>
#include <utility>

#include "base/box.hpp"
#include "base/expected.hpp"
#include "base/vec.hpp"
#include "syntax/token.hpp"

namespace feldane::syntax {

struct ParseMessage {
  std::string message;
  Span span;
};

/// The messages are kept behind one pointer: every fallible parse step
/// moves its error outward, and a pointer moves in one word.
class ParseError {
 public:
  ParseError(Span span, std::string message) : messages_(Vec<ParseMessage>{}) {
    messages_->push_back({std::move(message), span});
  }

  /// Adds the messages of `other` after this error's own.
  void combine(ParseError other) {
    for (auto& m : *other.messages_) messages_->push_back(std::move(m));
  }

  const Vec<ParseMessage>& messages() const { return *messages_; }
  /// The first message's text and span.
  const std::string& message() const { return messages_->front().message; }
  Span span() const { return messages_->front().span; }

 private:
  Box<Vec<ParseMessage>> messages_;  // never empty
};

template <class T>
using ParseResult = Expected<T, ParseError>;

}  // namespace feldane::syntax
