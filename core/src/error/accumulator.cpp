/*
 * Covers the end of an accumulator's life: `errors_` is engaged while it is live, and taking the
 * errors out disengages it. From then on access through `errors()` stops, and destruction does
 * nothing.
 */
#include "error/accumulator.hpp"

#include <exception>
#include <string>

#include "base/stop.hpp"

namespace feldane {

Accumulator::~Accumulator() noexcept(false) {
  if (!errors_) return;
  if (std::uncaught_exceptions() > 0) return;
  std::string message = "feldane::error::Accumulator dropped without being finished";
  if (!errors_->empty()) message += ". " + std::to_string(errors_->size()) + " errors were lost.";
  // Defused first, so the object is no longer live when `stop` runs.
  errors_.reset();
  stop(message);
}

Vec<Error>& Accumulator::errors() {
  if (!errors_) stop("feldane internal error: Accumulator accessed after defuse");
  return *errors_;
}

Result<Unit> Accumulator::finish() && {
  // `into_inner` defuses before the count is looked at, so success and failure both leave the
  // accumulator finished.
  Vec<Error> errs = std::move(*this).into_inner();
  if (errs.empty()) return Unit{};
  return Error::multiple(std::move(errs));
}

}  // namespace feldane
