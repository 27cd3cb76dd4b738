/*
 * Checks the life cycle of an accumulator, which gathers errors by `push` or out of results by
 * `handle` and must then be ended by `finish`, `finish_with` or `into_inner`, or be moved from.
 * Finishing gives success, a lone error or a bundle, depending on how many were collected. One
 * that is still live when destroyed throws a `Stop`, unless another exception is already unwinding
 * the stack.
 */
#include "error/accumulator.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "base/stop.hpp"

namespace feldane {
namespace {

Error spanned(std::string_view message, syntax::SpanHandle at) {
  return Error::custom(message).with_span(syntax::Span::of(at));
}

TEST(Accumulator, FreshFinishSucceeds) { EXPECT_TRUE(accumulator().finish().ok()); }

TEST(Accumulator, OneErrorComesBackUnwrapped) {
  Accumulator acc;
  acc.push(spanned("bad", 7).at("inner").at("outer"));
  // The 3 would be the result if nothing had been pushed. A single error displaces it and comes
  // back as itself, with path and span intact, not as a bundle of one.
  Result<int> r = std::move(acc).finish_with(3);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind().tag, ErrorKind::Tag::Custom);
  EXPECT_EQ(r.error().display(), "bad at outer/inner");
  EXPECT_EQ(r.error().explicit_span(), syntax::Span::of(7));
}

TEST(Accumulator, HandleKeepsValuesAndCollectsErrorsInOrder) {
  Accumulator acc;
  // A failed result gives up its error and yields nothing, while a good one passes its value
  // through and adds nothing, so three calls leave a size of 2.
  EXPECT_EQ(acc.handle(Result<int>(Error::custom("first"))), std::nullopt);
  EXPECT_EQ(acc.handle(Result<int>(5)), Optional<int>(5));
  EXPECT_EQ(acc.handle(Result<int>(Error::custom("second"))), std::nullopt);
  EXPECT_EQ(acc.size(), 2u);
  Result<Unit> r = std::move(acc).finish();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind().tag, ErrorKind::Tag::Multiple);
  EXPECT_EQ(r.error().len(), 2u);
  Vec<Error> members = std::move(r).error().into_iter();
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].display(), "first");
  EXPECT_EQ(members[1].display(), "second");
}

TEST(Accumulator, IntoInnerHandsOverTheListAndDefuses) {
  Accumulator acc;
  acc.push(Error::custom("a"));
  acc.push(Error::custom("b"));
  Vec<Error> errors = std::move(acc).into_inner();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1].display(), "b");
  // `acc` is now destroyed silently at the end of the scope.
}

// The accumulator has to live inside the `try` block: its destructor runs as the block is left,
// and only there can the thrown `Stop` be caught.
std::string stop_message_of_dropping(std::size_t errors) {
  try {
    Accumulator acc;
    for (std::size_t i = 0; i < errors; ++i) acc.push(Error::custom("lost"));
  } catch (const Stop& s) {
    return s.message();
  }
  return "<no stop>";
}

TEST(Accumulator, DroppedLiveStopsNamingTheLostErrors) {
  // Being empty is no excuse: an accumulator without errors must be finished too, and the message
  // then leaves out the count.
  EXPECT_EQ(stop_message_of_dropping(0), "feldane::error::Accumulator dropped without being finished");
  EXPECT_EQ(stop_message_of_dropping(2),
            "feldane::error::Accumulator dropped without being finished. 2 errors were lost.");
}

TEST(Accumulator, DroppedLiveDuringUnwindingStaysSilent) {
  // A second exception from the destructor would terminate the program; the
  // first fault must be the one that arrives.
  try {
    Accumulator acc;
    acc.push(Error::custom("pending"));
    throw std::runtime_error("first fault");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "first fault");
  }
}

TEST(Accumulator, MovedFromIsDefusedAndTheTargetStaysLive) {
  Accumulator source;
  source.push(Error::custom("carried"));
  // Both objects are destroyed at the end of the test, so a source left live by the move would
  // throw from its destructor.
  Accumulator target(std::move(source));
  EXPECT_EQ(target.size(), 1u);
  Result<Unit> r = std::move(target).finish();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().display(), "carried");
}

}  // namespace
}  // namespace feldane
