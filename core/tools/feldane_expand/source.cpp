#include "feldane_expand/source.hpp"

#include <utility>

namespace feldane::tools {

syntax::SourcePosition LexedSource::position(syntax::SpanHandle handle, syntax::SourcePosition call_site) const {
  if (handle == syntax::kCallSite || handle >= starts.size()) return call_site;
  return starts[handle];
}

Expected<LexedSource, LexFailure> lex_source(std::string_view text) {
  LexedSource out;
  out.starts.push_back({});
  syntax::SpanAllocator allocate = [&out](syntax::SourcePosition start, syntax::SourcePosition) {
    out.starts.push_back(start);
    return static_cast<syntax::SpanHandle>(out.starts.size() - 1);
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
