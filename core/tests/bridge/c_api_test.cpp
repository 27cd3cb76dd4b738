/*
 * Calls the engine through its C entry points as a foreign caller would: bytes in, a status and an
 * engine-owned buffer out. Inputs come from the sample buffer or from source text that is lexed
 * and encoded on the spot, and replies are read as wire data on success or as a message on
 * failure. The last tests run the guard directly with bodies that throw, and check which status
 * and text the caller gets.
 */
#include "bridge/c_api.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/expected.hpp"
#include "base/stop.hpp"
#include "bridge/guard.hpp"
#include "bridge/wire.hpp"
#include "bridge/wire_builder.hpp"
#include "syntax/dump.hpp"
#include "syntax/lexer.hpp"
#include "syntax/parse.hpp"
#include "syntax/printer.hpp"

namespace feldane::bridge {
namespace {

/// An engine buffer released at scope end, as the Rust side does.
struct Reply {
  FeldaneBuffer buffer{nullptr, 0};
  int32_t status = -1;
  // Error replies carry a buffer too, so the release happens whatever the status. It also runs
  // when a failed ASSERT leaves the test early.
  ~Reply() { feldane_free(buffer); }
  // Built from pointer and length, so the reply needs no terminating zero.
  std::string text() const { return std::string(reinterpret_cast<const char*>(buffer.data), buffer.len); }
  Vec<std::uint8_t> bytes() const { return Vec<std::uint8_t>(buffer.data, buffer.data + buffer.len); }
};

TEST(CApi, RoundTripGivesTheInputBack) {
  Vec<std::uint8_t> input = testing::sample_buffer().bytes();
  Reply r;
  r.status = feldane_roundtrip(input.data(), input.size(), &r.buffer);
  ASSERT_EQ(r.status, FELDANE_OK) << r.text();
  EXPECT_EQ(r.bytes(), input);
}

TEST(CApi, RejectsBadInputWithAMessage) {
  Vec<std::uint8_t> good = testing::sample_buffer().bytes();
  // One byte less than the sample's 230, which gives the 229 in the expected message.
  Vec<std::uint8_t> truncated(good.begin(), good.end() - 1);
  struct Case {
    const char* name;
    uint32_t kind;
    const std::uint8_t* data;
    std::size_t len;
    const char* message;
  };
  // The derive numbers 0 and 8 come with a good buffer, and the bad buffers with a derive number
  // that is accepted, so one thing is wrong per row. A null pointer with length 0 is not reported
  // as null but as a buffer too small to decode.
  const Case cases[] = {
      {"derive number 0", 0, good.data(), good.size(), "unknown derive number 0"},
      {"derive number 8", 8, good.data(), good.size(), "unknown derive number 8"},
      {"truncated buffer", 4, truncated.data(), truncated.size(), "malformed token stream: buffer of 229 bytes"},
      {"null input with a length", 4, nullptr, 20, "malformed token stream: null input buffer"},
      {"null empty input", 4, nullptr, 0, "malformed token stream: buffer of 0 bytes"},
  };
  for (const Case& c : cases) {
    Reply r;
    r.status = feldane_expand(c.kind, c.data, c.len, &r.buffer);
    EXPECT_EQ(r.status, FELDANE_BAD_INPUT) << c.name;
    // A result of 0 means the reply starts with the message; more detail may follow it.
    EXPECT_EQ(r.text().find(c.message), 0u) << c.name << ": got \"" << r.text() << "\"";
  }
}

TEST(CApi, NullOutputIsRejectedWithoutTouchingAnything) {
  Vec<std::uint8_t> input = testing::sample_buffer().bytes();
  // Without an output buffer there is no place for a message, so the status alone reports the
  // failure.
  EXPECT_EQ(feldane_expand(2, input.data(), input.size(), nullptr), FELDANE_BAD_INPUT);
  EXPECT_EQ(feldane_roundtrip(input.data(), input.size(), nullptr), FELDANE_BAD_INPUT);
  // Freeing the empty buffer must be harmless: Reply does just that when a call never filled it.
  feldane_free(FeldaneBuffer{nullptr, 0});
}

TEST(CApi, ExpandAnswersInTheWireFormatWithTheInputsSpanCount) {
  Vec<std::uint8_t> input = testing::sample_buffer().bytes();
  Reply r;
  r.status = feldane_expand(2, input.data(), input.size(), &r.buffer);
  ASSERT_EQ(r.status, FELDANE_OK) << r.text();
  auto decoded = decode_wire(r.bytes());
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ(decoded->span_count, 9u);
  // The derive answers with a `compile_error!` call for the user to see, yet the status is still
  // OK: the expansion itself worked.
  EXPECT_EQ(syntax::canonical_tokens(decoded->tokens),
            R"(: : core : : compile_error ! { "feldane::FromMetaItem has been replaced by feldane::FromMeta" })");
}

TEST(CApi, DebugParseDescribesTheItemOrGivesTheParsersMessages) {
  struct Case {
    std::string_view item;
    int32_t status;
  };
  for (const Case& c :
       {Case{"pub struct S<T: Copy> { a: T }", FELDANE_OK}, Case{"struct S<T> { a: T } x", FELDANE_PARSE_ERROR}}) {
    auto tokens = syntax::lex_at(c.item, 1);
    ASSERT_TRUE(tokens);
    auto input = encode_wire(tokens.value(), 2);
    ASSERT_TRUE(input);
    Reply r;
    r.status = feldane_debug_parse(input->data(), input->size(), &r.buffer);
    EXPECT_EQ(r.status, c.status) << c.item;
    // Parses the same tokens directly, so the expected text is computed and follows changes in the
    // dump or the parser's messages. In the second case the `x` after the item makes parse_all
    // fail.
    auto parsed = syntax::parse_all(tokens->view(), syntax::parse_derive_input);
    if (parsed) {
      EXPECT_EQ(r.text(), syntax::debug_dump(parsed.value()));
    } else {
      EXPECT_EQ(r.text(), parsed.error().message() + "\n");
    }
  }
}

// The guard that every entry runs its body in.
TEST(CApi, GuardTurnsEveryExceptionIntoAStatusAndMessage) {
  struct Case {
    const char* name;
    void (*body)();
    int32_t status;
    const char* message;
  };
  // Covers the guard's outcomes from specific to general: the stop exception, out of memory, other
  // standard exceptions with their own text, and a thrown int, which carries no text and gets a
  // fixed one.
  const Case cases[] = {
      {"stop", [] { stop("Unknown literal value `x`"); }, FELDANE_STOP, "Unknown literal value `x`"},
      {"empty stop", [] { stop(""); }, FELDANE_STOP, ""},
      {"bad_alloc", [] { throw std::bad_alloc(); }, FELDANE_INTERNAL, "out of memory"},
      {"std::exception", [] { throw std::out_of_range("index 7"); }, FELDANE_INTERNAL, "index 7"},
      {"wrong side of an Expected", [] { (void)Expected<int, std::string>(std::string("e")).value(); },
       FELDANE_INTERNAL, "Expected: value() of an error"},
      {"other wrong side", [] { (void)Expected<int, std::string>(3).error(); }, FELDANE_INTERNAL,
       "Expected: error() of a value"},
      {"anything else", [] { throw 42; }, FELDANE_INTERNAL, "unknown exception"},
  };
  for (const Case& c : cases) {
    Reply r;
    r.status = guarded(&r.buffer, [&]() -> int32_t {
      c.body();
      return FELDANE_OK;
    });
    EXPECT_EQ(r.status, c.status) << c.name;
    // Holds for the empty stop message as well: its reply has length 0 but still a buffer.
    ASSERT_NE(r.buffer.data, nullptr) << c.name;
    EXPECT_EQ(r.text(), c.message) << c.name;
  }
}

TEST(CApi, GuardDropsAReplyWrittenBeforeAThrow) {
  Reply r;
  // The return type has to be spelled out: the body has no return statement, as `stop` throws, and
  // would otherwise be deduced as void.
  r.status = guarded(&r.buffer, [&]() -> int32_t {
    // The output already holds an OK reply when the throw comes. Both status and text must then be
    // those of the throw, with nothing left of the first answer.
    reply_text(&r.buffer, FELDANE_OK, "half an answer");
    stop("stopped late");
  });
  EXPECT_EQ(r.status, FELDANE_STOP);
  EXPECT_EQ(r.text(), "stopped late");
}

}  // namespace
}  // namespace feldane::bridge
