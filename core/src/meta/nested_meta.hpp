// One element of an attribute's list: a meta item of its own (`a`, `a(..)`,
// `a = ..`) or a bare literal (`"x"`, `1`, `true`), and the splitter that
// turns the tokens of a list into a sequence of them.
#pragma once

#include <string>
#include <utility>

#include "base/vec.hpp"
#include "syntax/ast.hpp"
#include "syntax/parse.hpp"
#include "syntax/parse_error.hpp"
#include "syntax/token.hpp"

namespace feldane::meta {

class NestedMeta {
 public:
  NestedMeta(syntax::Meta meta) : is_meta_(true), meta_(std::move(meta)) {}
  NestedMeta(syntax::Lit lit) : is_meta_(false), lit_(std::move(lit)) {}

  bool is_meta() const { return is_meta_; }
  bool is_lit() const { return !is_meta_; }
  /// The payload; only valid for the matching case.
  const syntax::Meta& meta() const { return meta_; }
  const syntax::Lit& lit() const { return lit_; }
  /// The meta item, or nullptr for a literal.
  const syntax::Meta* as_meta() const { return is_meta_ ? &meta_ : nullptr; }
  const syntax::Lit* as_lit() const { return is_meta_ ? nullptr : &lit_; }

  syntax::Span node_span() const;
  /// The payload's tokens, nothing added.
  void to_tokens(syntax::TokenStream& out) const;
  /// `Meta(...)` or `Lit(...)` around the payload's debug rendering.
  std::string debug() const;

 private:
  // One of the two is the payload; the other stays empty.
  bool is_meta_;
  syntax::Meta meta_;
  syntax::Lit lit_;
};

/// Parses one element at the cursor, looking ahead without consuming: a
/// literal (unless it is `true`/`false` directly followed by `=`) is a `Lit`;
/// an identifier of any kind, or `::` then an identifier, starts a meta
/// item; anything else is "expected identifier or literal".
syntax::ParseResult<NestedMeta> parse_nested_meta(syntax::Cursor& c);

/// Splits the tokens of a list into its comma-separated elements, in source
/// order; a trailing comma is allowed, an empty stream gives no elements.
/// `end_span` is where an error about a missing token at the end points
/// (the list's closing delimiter).
syntax::ParseResult<Vec<NestedMeta>> parse_meta_list(syntax::TokenView tokens,
                                                     syntax::SpanHandle end_span = syntax::kCallSite);

}  // namespace feldane::meta
