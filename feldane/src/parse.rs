//! The crate's ways into the syntax parser: parsing a token stream and
//! parsing the contents of a string literal, each required to consume its
//! whole input.
//!
//! syn's entry points are generic over the parser, so calling them with
//! each syntax type's own `parse` would compile the parser's setup, its
//! check of leftover tokens and the literal's re-lexing once for every type
//! read. Here that machinery is compiled once: the one instance takes the
//! parser as a `dyn` callback that stores what it read ([`Storing`]), and
//! what is generic around it is only that callback and the taking of the
//! stored value.

use proc_macro2::TokenStream;
use syn::parse::{ParseStream, Parser};

/// A parser of some type as the one instance calls it: it stores the value
/// it read itself and returns only whether it succeeded.
pub(crate) type Storing<'a> = &'a mut dyn FnMut(ParseStream) -> syn::Result<()>;

/// Parses all of `tokens` with `parser`, exactly as [`Parser::parse2`]
/// does.
pub(crate) fn parse_tokens<T>(
    tokens: TokenStream,
    parser: fn(ParseStream) -> syn::Result<T>,
) -> syn::Result<T> {
    let mut parsed = None;
    let outcome = tokens_with(tokens, &mut |input| match parser(input) {
        Ok(value) => {
            parsed = Some(value);
            Ok(())
        }
        Err(e) => Err(e),
    });
    match (outcome, parsed) {
        (Ok(()), Some(value)) => Ok(value),
        (Err(e), _) => Err(e),
        (Ok(()), None) => unreachable!("a parse that succeeds has stored its value"),
    }
}

/// [`Parser::parse2`] with a storing parser.
fn tokens_with(tokens: TokenStream, parser: Storing<'_>) -> syn::Result<()> {
    (|input: ParseStream| parser(input)).parse2(tokens)
}

/// Parses the decoded contents of `lit` with a storing parser, every token
/// spanned at the literal, exactly as [`syn::LitStr::parse_with`] does.
pub(crate) fn lit_with(lit: &syn::LitStr, parser: Storing<'_>) -> syn::Result<()> {
    lit.parse_with(|input: ParseStream| parser(input))
}
