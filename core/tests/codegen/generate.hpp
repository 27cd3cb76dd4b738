// Test helpers for code generation: derive options read from Rust source
// (with the span of every token naming its position), generated tokens in a
// canonical text form, and the spans of generated tokens.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/stop.hpp"
#include "codegen/from_meta_impl.hpp"
#include "meta/source.hpp"
#include "options/from_meta.hpp"
#include "syntax/lexer.hpp"
#include "syntax/printer.hpp"

namespace feldane::testing {

/// The canonical form of Rust text, for comparing generated tokens with the
/// text they should spell.
inline std::string canonical(std::string_view rust) {
  auto tokens = syntax::lex_at(rust, syntax::kCallSite);
  if (!tokens.ok()) throw std::runtime_error("expected text does not lex: " + tokens.error().message());
  return syntax::canonical_tokens(tokens->view());
}
inline std::string canonical(const syntax::TokenStream& tokens) { return syntax::canonical_tokens(tokens.view()); }

/// The canonical form of a piece of Rust text whose delimiters need not
/// balance, for finding it inside generated tokens.
inline std::string fragment(std::string_view rust) {
  auto tokens = syntax::lex_fragment(rust, syntax::kCallSite);
  if (!tokens.ok()) throw std::runtime_error("expected fragment does not lex: " + tokens.error().message());
  return syntax::canonical_tokens(syntax::TokenView(*tokens));
}

/// The `FromMeta` options of the item in `source`; the test fails when they
/// do not read.
struct Derived {
  Source source;
  syntax::DeriveInput input;
  options::FromMetaOptions options;

  explicit Derived(std::string text) : source(std::move(text)), input(source.derive_input()), options(read(input)) {}

  codegen::FromMetaImpl generator() const { return codegen::FromMetaImpl::from_options(options); }
  codegen::TraitImpl trait_impl() const { return codegen::TraitImpl::from_core(options.base); }
  syntax::TokenStream expand() const {
    syntax::TokenStream out;
    generator().to_tokens(out);
    return out;
  }

 private:
  static options::FromMetaOptions read(const syntax::DeriveInput& input) {
    Result<options::FromMetaOptions> r = options::FromMetaOptions::new_(input);
    if (!r.ok()) throw std::runtime_error("options do not read: " + r.error().display());
    return std::move(r).value();
  }
};

/// The spans of every token spelled `text` in `tokens`, in order.
inline std::vector<syntax::SpanHandle> spans_of(const syntax::TokenStream& tokens, std::string_view text) {
  std::vector<syntax::SpanHandle> out;
  for (const syntax::Token& t : tokens.tokens) {
    if ((t.kind == syntax::TokenKind::Ident || t.kind == syntax::TokenKind::Literal) && t.text == text) {
      out.push_back(t.span);
    }
  }
  return out;
}

/// The message of the stop that `f` raises, or "" when it returns.
template <class F>
std::string stop_message(F&& f) {
  try {
    f();
  } catch (const Stop& s) {
    return s.message();
  }
  return "";
}

}  // namespace feldane::testing
