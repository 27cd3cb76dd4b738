// Collects errors so that a reader can go on after a failure and report
// every problem of a stage at once. An accumulator must be finished exactly
// once (`finish`, `finish_with` or `into_inner`); one destroyed while still
// live is a programming fault and stops, naming how many errors it held.
#pragma once

#include <utility>

#include "base/always_inline.hpp"
#include "base/expected.hpp"
#include "base/optional.hpp"
#include "base/vec.hpp"
#include "error/error.hpp"

namespace feldane {

class Accumulator {
 public:
  /// A live accumulator with no errors.
  Accumulator() : errors_(Vec<Error>{}) {}
  Accumulator(const Accumulator&) = delete;
  Accumulator& operator=(const Accumulator&) = delete;
  /// The moved-from accumulator is defused: only the new one must be finished.
  Accumulator(Accumulator&& other) noexcept : errors_(std::exchange(other.errors_, std::nullopt)) {}
  Accumulator& operator=(Accumulator&&) = delete;

  /// Destroying a live accumulator stops with "feldane::error::Accumulator
  /// dropped without being finished" (and how many errors were lost), unless
  /// an exception is already unwinding the stack: then it stays silent, so
  /// that the first fault is the one reported.
  ~Accumulator() noexcept(false);

  void push(Error error) { errors().push_back(std::move(error)); }

  /// The value of a successful result; an error is recorded and nullopt
  /// returned.
  template <class T>
  Optional<T> handle(Result<T> result) {
    if (result.ok()) return Optional<T>(std::move(result).value());
    push(std::move(result).error());
    return std::nullopt;
  }

  /// The recorded errors, in order. Defuses the accumulator.
  Vec<Error> into_inner() && {
    Vec<Error> out = std::move(errors());
    errors_.reset();
    return out;
  }

  /// `value` when nothing was recorded; otherwise every recorded error as one
  /// Error (a single error comes back unchanged). Defuses the accumulator.
  template <class T>
  FELDANE_ALWAYS_INLINE Result<T> finish_with(T value) && {
    Result<Unit> done = std::move(*this).finish();
    if (done.ok()) return Result<T>(std::move(value));
    return Result<T>(std::move(done).error());
  }

  /// `finish_with` without a value.
  Result<Unit> finish() &&;

  /// Number of errors recorded so far.
  FELDANE_ALWAYS_INLINE std::size_t size() const { return errors_ ? errors_->size() : 0; }

 private:
  Vec<Error>& errors();

  Optional<Vec<Error>> errors_;  // nullopt once finished
};

/// A new, empty accumulator.
inline Accumulator accumulator() { return Accumulator(); }

}  // namespace feldane
