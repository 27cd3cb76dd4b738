#include "feldane_expand/source.hpp"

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

}  // namespace

syntax::SourcePosition LexedSource::position(syntax::SpanHandle handle, syntax::SourcePosition call_site) const {
  handle = syntax::location_of(handle);
  if (handle == syntax::kCallSite || handle >= starts.size()) return call_site;
  return starts[handle];
}

Expected<LexedSource, LexFailure> lex_source(std::string_view text) {
  LexedSource out;
  out.starts.push_back({});
  auto allocate = [&out](syntax::SourcePosition start, syntax::SourcePosition) {
    out.starts.push_back(start);
    return static_cast<syntax::SpanHandle>(out.starts.size() - 1);
  };
  syntax::ParseResult<syntax::TokenStream> lexed = syntax::lex(skip_file_prelude(text), allocate);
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
