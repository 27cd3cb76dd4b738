// Handing the attributes that a reader does not read itself to the user's
// magic `attrs` field: which attributes are forwarded (`forward_attrs`), and
// the four pieces of generated code that do it: the declarations before the
// attribute loop, the loop's closing match arms, the statement that fills
// the field after the loop, and the field's entry in the struct literal.
#pragma once

#include "base/optional.hpp"
#include "options/forward_attrs.hpp"
#include "options/forwarded_field.hpp"
#include "options/outer_from.hpp"
#include "syntax/token.hpp"

namespace feldane::codegen {

namespace attrs_field {
struct Declaration;
struct MatchArms;
struct ValuePopulator;
struct Initializer;
}  // namespace attrs_field

class ForwardAttrs {
 public:
  /// The `forward_attrs` setting; nullptr when the keyword was not written.
  const options::ForwardAttrsFilter* filter = nullptr;
  /// The field that receives the forwarded attributes; nullptr when the
  /// struct has no `attrs` field.
  const options::ForwardedField* field = nullptr;

  /// A non-empty filter and a field to receive what it lets through.
  bool will_forward_any() const;

  /// Present exactly when there is a receiving field.
  Optional<attrs_field::Declaration> as_declaration() const;
  attrs_field::MatchArms as_match_arms() const;
  /// Present exactly when there is a receiving field.
  Optional<attrs_field::ValuePopulator> as_value_populator() const;
  /// Present exactly when there is a receiving field.
  Optional<attrs_field::Initializer> as_initializer() const;
};

/// The forwarding settings of `outer`, borrowed from it.
ForwardAttrs as_forward_attrs(const options::OuterFrom& outer);

namespace attrs_field {

/// `let mut __fwd_attrs: Vec<Attribute> = vec![];` and the field's local,
/// started empty.
struct Declaration {
  const options::ForwardedField* field;
  void to_tokens(syntax::TokenStream& out) const;
};

/// The arms after the read arm of the attribute match: the push of every
/// attribute the filter accepts, and `_ => continue` for the rest.
struct MatchArms {
  const ForwardAttrs* forward;
  void to_tokens(syntax::TokenStream& out) const;
};

/// Fills the field's local with the collected attributes, directly or
/// through its `with` function (whose failure is pushed to `__errors`).
struct ValuePopulator {
  const options::ForwardedField* field;
  void to_tokens(syntax::TokenStream& out) const;
};

/// The field's entry in the struct literal, taken from its local.
struct Initializer {
  const options::ForwardedField* field;
  void to_tokens(syntax::TokenStream& out) const;
};

}  // namespace attrs_field

/// Appends an absent optional piece as nothing.
template <class Piece>
void append_optional(const Optional<Piece>& piece, syntax::TokenStream& out) {
  if (piece) piece->to_tokens(out);
}

}  // namespace feldane::codegen
