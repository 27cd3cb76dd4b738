#include "feldane_expand/source.hpp"

#include <algorithm>
#include <utility>

namespace feldane::tools {

namespace {

/// `text` past spaces, line breaks and comments that are no doc comments.
std::string_view skip_blank(std::string_view text) {
  while (!text.empty()) {
    const char c = text.front();
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      text.remove_prefix(1);
    } else if (text.starts_with("//") && !text.starts_with("//!") &&
               (!text.starts_with("///") || text.starts_with("////"))) {
      const std::size_t end = text.find('\n');
      text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    } else if (text.starts_with("/*") && !text.starts_with("/*!") &&
               (!text.starts_with("/**") || text.starts_with("/***") || text.starts_with("/**/"))) {
      std::size_t depth = 0;
      std::size_t i = 0;
      do {
        if (text.substr(i).starts_with("/*")) {
          ++depth;
          i += 2;
        } else if (text.substr(i).starts_with("*/")) {
          --depth;
          i += 2;
        } else {
          ++i;
        }
      } while (depth > 0 && i < text.size());
      if (depth > 0) return text;  // unterminated: the lexer reports it
      text.remove_prefix(i);
    } else {
      break;
    }
  }
  return text;
}

/// What the compiler drops before it lexes a file: a byte order mark, and a
/// first line starting with `#!` that does not begin an inner attribute
/// (`#![...]`). The line break after that line stays, so lines keep their
/// numbers.
std::string_view skip_file_prelude(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (text.starts_with("#!") && !skip_blank(text.substr(2)).starts_with("[")) {
    const std::size_t end = text.find('\n');
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  }
  return text;
}

/// The characters before each line of `text` and one more than their
/// number, counted as the lexer counts columns: every byte that does not
/// continue a UTF-8 sequence, and each line break.
void count_lines(std::string_view text, LexedSource& out) {
  std::uint32_t chars = 0;
  out.line_starts.push_back(0);
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
    ++chars;
    if (c == '\n') out.line_starts.push_back(chars);
  }
  out.handle_limit = chars + 2;
}

}  // namespace

syntax::SourcePosition LexedSource::position(syntax::SpanHandle handle, syntax::SourcePosition call_site) const {
  handle = syntax::location_of(handle);
  if (handle == syntax::kCallSite || handle >= handle_limit) return call_site;
  const std::uint32_t offset = handle - 1;
  // The last line that starts at or before `offset`.
  const auto next = std::upper_bound(line_starts.begin(), line_starts.end(), offset);
  const auto line = static_cast<std::uint32_t>(next - line_starts.begin());
  return {line, offset - line_starts[line - 1]};
}

Expected<LexedSource, LexFailure> lex_source(std::string_view text) {
  text = skip_file_prelude(text);
  // The lexer's own refusal, before the characters are counted; one byte
  // earlier, so that every handle stays below the hygiene bits.
  if (text.size() >= syntax::TokenText::kMaxSize) return LexFailure{"source text longer than 1 GiB", {}};
  LexedSource out;
  count_lines(text, out);
  auto allocate = [&out](syntax::SourcePosition start, syntax::SourcePosition) {
    return static_cast<syntax::SpanHandle>(out.line_starts[start.line - 1] + start.column + 1);
  };
  syntax::ParseResult<syntax::TokenStream> lexed = syntax::lex(text, allocate);
  if (!lexed) {
    const syntax::ParseMessage& first = lexed.error().messages().front();
    return LexFailure{first.message, out.position(first.span.lo, {})};
  }
  out.tokens = std::move(lexed.value());
  return out;
}

std::string format_location(std::string_view path, syntax::SourcePosition position) {
  return std::string(path) + ":" + std::to_string(position.line) + ":" + std::to_string(position.column + 1);
}

}  // namespace feldane::tools
