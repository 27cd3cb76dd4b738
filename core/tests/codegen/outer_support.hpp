// Test helpers for the attribute-reading generators: the options record of
// an item read from Rust source (every token spanned at its position), its
// generator, and the generated tokens.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "generate.hpp"
#include "meta/source.hpp"

namespace feldane::testing {

/// The options `Options` of the item in `source` and the generator
/// `Generator` made from them; the test fails when the options do not read.
template <class Options, class Generator>
struct OuterDerived {
  Source source;
  syntax::DeriveInput input;
  Options options;

  explicit OuterDerived(std::string text)
      : source(std::move(text)), input(source.derive_input()), options(read(input)) {}

  Generator generator() const { return Generator::from_options(options); }
  syntax::TokenStream expand() const {
    syntax::TokenStream out;
    generator().to_tokens(out);
    return out;
  }
  std::string text() const { return canonical(expand()); }

 private:
  static Options read(const syntax::DeriveInput& input) {
    Result<Options> r = Options::new_(input);
    if (!r.ok()) throw std::runtime_error("options do not read: " + r.error().display());
    return std::move(r).value();
  }
};

/// Whether the canonical text `haystack` holds the Rust fragment `piece`.
inline bool holds(const std::string& haystack, std::string_view piece) {
  return haystack.find(fragment(piece)) != std::string::npos;
}

}  // namespace feldane::testing
