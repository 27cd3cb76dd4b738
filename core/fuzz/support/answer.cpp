/*
 * Runs the C entry and judges what it answers. call_expand turns the returned buffer into an owned
 * Answer, and answer_fault then sorts it by status: a failure is judged by its message, a success
 * by token_fault. That one decodes the tokens, prints them, lexes the text again, compares the two
 * token lists and hands the second to check_items. A check returns the first fault it finds as
 * text, or nullopt, and leaves it to the caller to pass that on to fail, which aborts.
 */
#include "fuzz/support/answer.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bridge/c_api.h"
#include "bridge/wire.hpp"
#include "fuzz/support/items.hpp"
#include "syntax/lexer.hpp"
#include "syntax/printer.hpp"
#include "syntax/utf8.hpp"

namespace feldane::fuzz {

namespace {

using syntax::Token;
using syntax::TokenKind;
using syntax::TokenStream;
using syntax::TokenView;
using syntax::valid_utf8;

// The view borrows the vector's bytes, so it must not outlive the answer; answer_fault copies it
// into a string at once.
std::string_view as_text(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// `tokens` as the printer writes them and the lexer reads them back:
/// every invisible group replaced by its contents, and a negative number
/// literal split into `-` and the number.
TokenStream without_invisible_groups(TokenView tokens) {
  TokenStream out;
  // Indexes in `out` of the groups still open, innermost last. The tokens must be balanced, since
  // each close takes an entry off without a test.
  std::vector<std::size_t> open;
  for (const Token& t : tokens) {
    if (t.delimiter == syntax::Delimiter::None && (t.is_open() || t.is_close())) continue;
    Token copy = t;
    copy.span = syntax::kCallSite;
    if (t.is_literal() && t.text.starts_with('-')) {
      out.push(Token::punct_char('-', syntax::Spacing::Alone, syntax::kCallSite));
      copy.text = copy.text.substr(1);
    }
    if (t.is_open()) {
      open.push_back(out.size());
    } else if (t.is_close()) {
      std::size_t o = open.back();
      open.pop_back();
      // The distance from open to close is counted anew, because dropped group tokens and split
      // literals shift it. `(-1)` with `-1` as one literal has its close 2 places after the open;
      // the split puts `-` and `1` at 1 and 2, so the close lands at 3 and both ends get extent 3.
      copy.extent = static_cast<std::uint32_t>(out.size() - o);
      out.tokens[o].extent = copy.extent;
    }
    out.push(std::move(copy));
  }
  return out;
}

/// Whether the spacing of punctuation `i` is something printed text keeps:
/// it is for the `'` of a lifetime, and before another punctuation
/// character, except before a lifetime's `'` (nothing joins with it) and
/// for `/` before `/` or `*`, which the printer parts so as not to start a
/// comment.
bool spacing_matters(TokenView tokens, std::size_t i) {
  const char c = tokens[i].punct;
  if (c == '\'') return true;
  // The last token has no neighbour, so the size test must come before the look at `i + 1`. The
  // spacing of `=` counts before `>` but not before a name.
  if (i + 1 == tokens.size() || tokens[i + 1].kind != TokenKind::Punct) return false;
  const char next = tokens[i + 1].punct;
  return next != '\'' && !(c == '/' && (next == '/' || next == '*'));
}

/// A token as the messages show it: its text, and whether it is joint.
std::string described(const Token& t) {
  std::string text = "`" + syntax::canonical_tokens(TokenView(&t, 1)) + "`";
  if (t.kind == TokenKind::Punct) text += t.spacing == syntax::Spacing::Joint ? " (joint)" : " (alone)";
  return text;
}

/// Where `expected` and the tokens read back from its printed text first
/// differ, or nullopt.
std::optional<std::string> first_difference(TokenView expected, TokenView relexed) {
  for (std::size_t i = 0; i < expected.size() && i < relexed.size(); ++i) {
    const Token& a = expected[i];
    const Token& b = relexed[i];
    // Spacing is compared only where printing keeps it, judged on `expected`; spans are left out
    // altogether.
    bool same = a.kind == b.kind && a.delimiter == b.delimiter && a.punct == b.punct && a.text == b.text &&
                a.extent == b.extent &&
                (a.kind != TokenKind::Punct || !spacing_matters(expected, i) || a.spacing == b.spacing);
    if (!same) {
      // Up to eight tokens of context: a difference at 20 shows 12 to 19, one at 3 shows 0 to 2.
      // The test keeps the unsigned subtraction from wrapping.
      std::size_t from = i < 8 ? 0 : i - 8;
      return "token " + std::to_string(i) + " differs after `" +
             syntax::canonical_tokens(expected.subspan(from, i - from)) + "`: `" + described(expected[i]) +
             " printed, " + described(relexed[i]) + " read back";
    }
  }
  // No difference so far means that one list is the start of the other, so only the lengths are
  // left to compare.
  if (expected.size() != relexed.size()) {
    return std::to_string(expected.size()) + " tokens printed, " + std::to_string(relexed.size()) + " read back";
  }
  return std::nullopt;
}

std::string shortened(std::string text) {
  if (text.size() > 4000) text = text.substr(0, 4000) + " ...";
  return text;
}

// A later step uses what an earlier one proved, so the order matters: only decoded tokens can be
// printed, and only text that lexes can be compared or read as items.
std::optional<std::string> token_fault(const Answer& answer, std::uint32_t span_count) {
  if (answer.null_buffer) return "a successful answer without a buffer";
  auto decoded = bridge::decode_wire(answer.bytes);
  if (!decoded) return "a successful answer does not decode: " + decoded.error();
  if (decoded->span_count != span_count) {
    return "a successful answer changes the span count: " + std::to_string(span_count) + " in, " +
           std::to_string(decoded->span_count) + " out";
  }
  TokenStream visible = without_invisible_groups(decoded->tokens);
  std::string printed = syntax::print_tokens(decoded->tokens);
  auto relexed = syntax::lex_at(printed, syntax::kCallSite);
  if (!relexed) return "the printed answer does not lex: " + relexed.error().message() + "\n" + shortened(printed);
  if (auto difference = first_difference(visible, *relexed)) {
    return "the printed answer lexes to other tokens: " + *difference + "\n" + shortened(printed);
  }
  // The items are read from the relexed tokens, as a reader of the printed text would see them,
  // without the help of invisible groups.
  if (auto fault = check_items(*relexed)) {
    return "the printed answer is no sequence of items: " + *fault + "\n" + shortened(printed);
  }
  return std::nullopt;
}

}  // namespace

Answer call_expand(std::uint32_t kind, std::span<const std::uint8_t> input) {
  FeldaneBuffer buffer{nullptr, 0};
  Answer answer;
  answer.status = feldane_expand(kind, input.data(), input.size(), &buffer);
  answer.null_buffer = buffer.data == nullptr;
  // The bytes are copied before feldane_free gives the buffer back. An empty buffer that is not
  // null leaves `bytes` empty too, which is why null_buffer is kept apart.
  if (buffer.data != nullptr) answer.bytes.assign(buffer.data, buffer.data + buffer.len);
  feldane_free(buffer);
  return answer;
}

void fail(std::string_view what, std::string_view details) {
  // A string_view need not end in a NUL, so its length is passed as the precision.
  std::fprintf(stderr, "\nfuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  if (!details.empty()) std::fprintf(stderr, "%.*s\n", static_cast<int>(details.size()), details.data());
  std::abort();
}

bool is_user_reachable_stop(std::string_view message) {
  // Only the start of the message is compared, so varying text may follow: `Wasn't able to parse:
  // x` counts, the same words further in do not.
  for (std::string_view reachable :
       {"Wasn't able to parse: ", "Multi-field tuples are not supported",
        "Match arms aren't supported for tuple variants yet", "Unknown feldane::syntax::TypeParamBound: "}) {
    if (message.starts_with(reachable)) return true;
  }
  return false;
}

std::optional<std::string> answer_fault(const Answer& answer, std::uint32_t span_count, Input input) {
  switch (answer.status) {
    case FELDANE_OK:
      return token_fault(answer, span_count);
    case FELDANE_STOP:
    case FELDANE_BAD_INPUT:
    case FELDANE_INTERNAL:
      break;
    default:
      return "an answer with an unknown status " + std::to_string(answer.status);
  }
  const std::string message(as_text(answer.bytes));
  if (answer.null_buffer || message.empty()) return "a failed answer without a message";
  if (!valid_utf8(message)) return "a failed answer whose message is not UTF-8";
  // An internal fault is reported for both kinds of input. A rejection is a fault only for
  // WellFormed and falls through to nullopt for Arbitrary.
  if (answer.status == FELDANE_INTERNAL) return "an internal fault: " + message;
  if (answer.status == FELDANE_BAD_INPUT && input == Input::WellFormed) {
    return "well-formed input rejected as malformed: " + message;
  }
  if (answer.status == FELDANE_STOP && !is_user_reachable_stop(message)) return "an internal stop: " + message;
  return std::nullopt;
}

}  // namespace feldane::fuzz
