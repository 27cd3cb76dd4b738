// Test helper: Rust source text lexed so that every token's span handle
// names where it starts, so a test can ask "does this error point at that
// token?" by naming the token's text. Shared by the meta, ast and options
// tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error/error.hpp"
#include "syntax/ast.hpp"
#include "syntax/lexer.hpp"
#include "syntax/parse.hpp"

namespace feldane::testing {

/// The handle of the token starting at (line, column): distinct per position,
/// never the call site.
inline syntax::SpanHandle handle_at(std::uint32_t line, std::uint32_t column) { return line * 10000 + column + 1; }

class Source {
 public:
  explicit Source(std::string text) : text_(std::move(text)) {
    auto r = syntax::lex(text_, [](syntax::SourcePosition start, syntax::SourcePosition) {
      return handle_at(start.line, start.column);
    });
    if (!r.ok()) throw std::runtime_error("test source does not lex: " + r.error().message());
    tokens_ = std::move(r).value();
  }

  const syntax::TokenStream& tokens() const { return tokens_; }
  const std::string& text() const { return text_; }

  /// The handle of the `nth` occurrence of `needle` in the text (ASCII text:
  /// byte columns are character columns).
  syntax::SpanHandle at(std::string_view needle, std::size_t nth = 0) const {
    std::size_t pos = text_.find(needle);
    for (std::size_t i = 0; i < nth && pos != std::string::npos; ++i) pos = text_.find(needle, pos + 1);
    if (pos == std::string::npos) throw std::runtime_error("needle not in test source: " + std::string(needle));
    std::uint32_t line = 1, column = 0;
    for (std::size_t i = 0; i < pos; ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 0;
      } else {
        ++column;
      }
    }
    return handle_at(line, column);
  }

  template <class T>
  T parse(syntax::ParseResult<T> (*parser)(syntax::Cursor&)) const {
    auto r = syntax::parse_all(tokens_.view(), parser);
    if (!r.ok()) throw std::runtime_error("test source does not parse: " + r.error().message());
    return std::move(r).value();
  }
  syntax::Meta meta() const { return parse(syntax::parse_meta); }
  syntax::DeriveInput derive_input() const { return parse(syntax::parse_derive_input); }

 private:
  std::string text_;
  syntax::TokenStream tokens_;
};

/// One reported error: its message and where its span starts (0: none).
struct Reported {
  std::string message;
  syntax::SpanHandle at = 0;
  friend bool operator==(const Reported&, const Reported&) = default;
  friend void PrintTo(const Reported& r, std::ostream* os) { *os << "{\"" << r.message << "\" @" << r.at << "}"; }
};

/// Every single error inside `e`, in order, with its span's start.
inline std::vector<Reported> reported(Error e) {
  std::vector<Reported> out;
  for (Error& single : std::move(e).into_vec()) {
    auto span = single.explicit_span();
    out.push_back({single.display(), span ? span->lo : 0});
  }
  return out;
}

}  // namespace feldane::testing
