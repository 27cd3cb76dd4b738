//! The crate's ways into the syntax parser: parsing a token stream and
//! parsing the contents of a string literal, each required to consume its
//! whole input.
//!
//! syn's entry points are generic over the parser, so calling them with
//! each syntax type's own `parse` would compile the parser's setup, its
//! check of leftover tokens and the literal's re-lexing once for every type
//! read. Here that machinery is compiled once: the one instance sees the
//! parser only as a [`Slot`] behind `dyn ParseInto`, and what is generic
//! around it is only the slot.

use proc_macro2::TokenStream;
use syn::parse::{ParseStream, Parser};

/// Something that parses the input and keeps what it read.
pub(crate) trait ParseInto {
    /// Runs the parser on `input`, keeping its value on success.
    fn parse_into(&mut self, input: ParseStream) -> syn::Result<()>;
}

/// A parser of `T` and, once it has succeeded, the value it read.
pub(crate) struct Slot<T> {
    parser: fn(ParseStream) -> syn::Result<T>,
    value: Option<T>,
}

impl<T> Slot<T> {
    pub(crate) fn new(parser: fn(ParseStream) -> syn::Result<T>) -> Self {
        Slot {
            parser,
            value: None,
        }
    }

    /// The value read by a parse that succeeded as a whole: its parser may
    /// have succeeded and the input still have had tokens left.
    pub(crate) fn into_value(self) -> T {
        match self.value {
            Some(value) => value,
            None => unreachable!("a parse that succeeds has kept its value"),
        }
    }
}

impl<T> ParseInto for Slot<T> {
    fn parse_into(&mut self, input: ParseStream) -> syn::Result<()> {
        match (self.parser)(input) {
            Ok(value) => {
                self.value = Some(value);
                Ok(())
            }
            Err(e) => Err(e),
        }
    }
}

/// Parses all of `tokens` with `parser`, exactly as [`Parser::parse2`]
/// does.
pub(crate) fn parse_tokens<T>(
    tokens: TokenStream,
    parser: fn(ParseStream) -> syn::Result<T>,
) -> syn::Result<T> {
    let mut slot = Slot::new(parser);
    match tokens_into(tokens, &mut slot) {
        Ok(()) => Ok(slot.into_value()),
        Err(e) => Err(e),
    }
}

/// [`Parser::parse2`] with the parser of a slot.
fn tokens_into(tokens: TokenStream, slot: &mut dyn ParseInto) -> syn::Result<()> {
    (|input: ParseStream| slot.parse_into(input)).parse2(tokens)
}

/// Parses the decoded contents of `lit` with the parser of a slot, every
/// token spanned at the literal, exactly as [`syn::LitStr::parse_with`]
/// does.
pub(crate) fn lit_into(lit: &syn::LitStr, slot: &mut dyn ParseInto) -> syn::Result<()> {
    lit.parse_with(|input: ParseStream| slot.parse_into(input))
}
