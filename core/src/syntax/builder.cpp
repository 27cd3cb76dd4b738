// The token builder: fixed texts lexed at a chosen span, balanced at the end.
#include "syntax/builder.hpp"

#include <cstring>
#include <string>
#include <utility>

#include "base/stop.hpp"
#include "syntax/lexer.hpp"
#include "syntax/literal.hpp"

namespace feldane::syntax {

// Assembles generated code in one token stream, lexing constant fragments and appending ready
// tokens to whatever `out_` points to. Fragments go through `text`, which gives them the current
// span and re-marks the names generated code binds for itself; a bare `__` counts as one, the
// empty name does not. A delimiter may stay open across calls, so the group extents hold only once
// `close` has run, directly or through `finish`.
bool is_generated_binding(std::string_view name) {
  // By bytes: this runs for every identifier of every fixed text.
  const char* p = name.data();
  switch (name.size()) {
    case 0:
      return false;
    case 1:
      return p[0] == 'e';
    case 3:
      return std::memcmp(p, "lit", 3) == 0 || (p[0] == '_' && p[1] == '_');
    case 4:
      return std::memcmp(p, "expr", 4) == 0 || (p[0] == '_' && p[1] == '_');
    default:
      return p[0] == '_' && p[1] == '_';
  }
}

TokenBuilder& TokenBuilder::text(std::string_view fixed_text) {
  // Kept as an index, not a pointer, because lexing may grow the vector and move its storage; only
  // tokens added by this call are re-marked.
  const std::size_t start = out_->tokens.size();
  if (auto err = lex_fragment_into(fixed_text, span_, *out_)) {
    stop("internal error: the fixed text `" + std::string(fixed_text) + "` does not lex: " + err->message());
  }
  for (Token *t = out_->tokens.data() + start, *end = out_->tokens.data() + out_->tokens.size(); t != end; ++t) {
    if (t->is_ident() && is_generated_binding(t->text)) t->span = mixed_site(t->span);
  }
  return *this;
}

TokenBuilder& TokenBuilder::ident(std::string_view name, SpanHandle span) {
  out_->push_ident(name, span);
  return *this;
}

TokenBuilder& TokenBuilder::field_local(std::string_view name, SpanHandle span) {
  // `r#type` becomes `__field_type`, which needs no `r#` since the prefix keeps it from being a
  // keyword.
  if (name.starts_with("r#")) name.remove_prefix(2);
  std::string local = "__field_";
  local += name;
  out_->push_ident(local, span);
  return *this;
}

TokenBuilder& TokenBuilder::str(std::string_view value, SpanHandle span) {
  out_->push_literal(quote_string(value), span);
  return *this;
}

TokenBuilder& TokenBuilder::strs(std::span<const std::string_view> values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text(",");
    str(values[i]);
  }
  return *this;
}

TokenBuilder& TokenBuilder::integer(std::uint64_t value, SpanHandle span) {
  out_->push_literal(std::to_string(value), span);
  return *this;
}

TokenBuilder& TokenBuilder::tokens(TokenView v) {
  out_->append(v);
  return *this;
}

TokenBuilder& TokenBuilder::tokens(TokenStream&& s) {
  out_->append(std::move(s));
  return *this;
}

void TokenBuilder::close() {
  Token* const toks = out_->tokens.data();
  const std::size_t size = out_->tokens.size();
  Vec<std::size_t> open;
  for (std::size_t i = start_; i < size; ++i) {
    Token& t = toks[i];
    if (t.kind == TokenKind::Open) {
      // A group appended whole (a node's tokens, a nested builder's) is
      // balanced already: skip over it.
      const std::size_t close = i + t.extent;
      if (t.extent != 0 && close < size && toks[close].kind == TokenKind::Close && toks[close].extent == t.extent) {
        i = close;
        continue;
      }
      open.push_back(i);
    } else if (t.kind == TokenKind::Close) {
      if (open.empty()) stop("internal error: generated tokens close a delimiter that was never opened");
      Token& o = toks[open.back()];
      if (o.delimiter != t.delimiter) stop("internal error: generated tokens close a delimiter with another one");
      // Both ends store the distance between them: `( a )` at indices 4 to 6 gets 2 on each. Being
      // relative, it stays right when the whole group is appended elsewhere.
      const auto extent = static_cast<std::uint32_t>(i - open.back());
      o.extent = extent;
      t.extent = extent;
      open.pop_back();
    }
  }
  if (!open.empty()) stop("internal error: generated tokens leave a delimiter open");
}

TokenStream TokenBuilder::finish() && {
  close();
  // Moves the whole stream, so over a caller's stream it would also take what stood before
  // `start_`; `close` is the call there.
  return std::move(*out_);
}

}  // namespace feldane::syntax
