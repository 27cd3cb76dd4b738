//! One element of a meta list.

use proc_macro2::{Delimiter, Group, TokenStream, TokenTree};
use quote::ToTokens;
use syn::buffer::Cursor;
use syn::ext::IdentExt;
use syn::parse::discouraged::Speculative;
use syn::parse::{Parse, ParseStream};
use syn::punctuated::Punctuated;
use syn::{token, Expr, ExprLit, Ident, Lit, MacroDelimiter, Meta, Path, Token};

use super::plain_list;
use crate::parse::parse_tokens;

/// One element of a meta list: the tokens between two commas of
/// `#[attr(rename = "x", skip, "lit")]`.
///
/// An element that starts with an identifier (keywords included) or with
/// `::` is a meta item; one that is a literal is a [`Lit`](NestedMeta::Lit).
/// `true = 1` starts with a boolean but is read as a name-value meta item.
///
/// ```
/// use feldane::ast::NestedMeta;
///
/// let items = NestedMeta::parse_meta_list(quote::quote!("x", y = 2, z(w))).unwrap();
/// assert!(matches!(items[0], NestedMeta::Lit(_)));
/// assert!(matches!(items[1], NestedMeta::Meta(syn::Meta::NameValue(_))));
/// assert!(matches!(items[2], NestedMeta::Meta(syn::Meta::List(_))));
/// ```
// Generated code builds `NestedMeta::Meta(meta.clone())` and matches on the
// plain payloads, so the meta item is not boxed.
#[allow(clippy::large_enum_variant)]
#[derive(Clone)]
#[cfg_attr(feature = "extra-traits", derive(Debug, PartialEq, Eq, Hash))]
pub enum NestedMeta {
    /// A path, a list or a name-value pair.
    Meta(Meta),
    /// A bare literal.
    Lit(Lit),
}

impl NestedMeta {
    /// Splits the tokens of a list (without its delimiters) into its
    /// elements, in source order. A trailing comma is allowed; anything that
    /// is not a comma-separated element is an error. An element cut short
    /// by the end of the list is reported at the list's last token.
    pub fn parse_meta_list(tokens: TokenStream) -> syn::Result<Vec<NestedMeta>> {
        let trees: Vec<TokenTree> = tokens.into_iter().collect();
        if let Some(count) = plain_list::plain_element_count(&trees) {
            return Ok(plain_list::read_plain_list(trees, count));
        }
        let Some(last) = trees.last().map(TokenTree::span) else {
            return Ok(Vec::new());
        };
        // Parsed as the contents of a group spanning the last token, so that
        // the end of the input has that span rather than the call site's.
        let mut group = Group::new(Delimiter::Parenthesis, trees.into_iter().collect());
        group.set_span(last);
        let parse_contents = |input: ParseStream| {
            let contents;
            syn::parenthesized!(contents in input);
            parse_elements(&contents)
        };
        parse_tokens(TokenTree::Group(group).into(), parse_contents)
    }
}

/// The comma-separated elements up to the end of `input`, straight into
/// the vector that is returned.
fn parse_elements(input: ParseStream) -> syn::Result<Vec<NestedMeta>> {
    let mut items = Vec::new();
    while !input.is_empty() {
        items.push(input.parse()?);
        if input.is_empty() {
            break;
        }
        input.parse::<Token![,]>()?;
    }
    Ok(items)
}

impl Parse for NestedMeta {
    fn parse(input: ParseStream) -> syn::Result<Self> {
        // Decided on the next tokens alone: nothing is parsed on trial.
        let cursor = input.cursor();
        let next_is_literal =
            cursor.literal().is_some() || (is_bool_word(cursor) && !input.peek2(Token![=]));
        if next_is_literal {
            input.parse().map(NestedMeta::Lit)
        } else if cursor.ident().is_some()
            || (input.peek(Token![::]) && input.peek3(Ident::peek_any))
        {
            parse_meta(input).map(NestedMeta::Meta)
        } else {
            Err(input.error("expected identifier or literal"))
        }
    }
}

/// Whether the next token is the word `true` or `false`, which reads as a
/// boolean literal.
fn is_bool_word(cursor: Cursor) -> bool {
    cursor
        .ident()
        .is_some_and(|(ident, _)| ident == "true" || ident == "false")
}

/// Whether a literal can start at `cursor`: a literal token, a boolean word
/// or a minus sign (of a negative number). Anything else is no literal.
fn may_start_literal(cursor: Cursor) -> bool {
    cursor.literal().is_some()
        || is_bool_word(cursor)
        || cursor
            .punct()
            .is_some_and(|(punct, _)| punct.as_char() == '-')
}

/// Parses a meta item whose path segments may be any identifier, keywords
/// included (`type = 1`, `true = 1`, `self`).
fn parse_meta(input: ParseStream) -> syn::Result<Meta> {
    let path = parse_meta_path(input)?;
    if input.peek(token::Paren) || input.peek(token::Bracket) || input.peek(token::Brace) {
        let TokenTree::Group(group) = input.parse::<TokenTree>()? else {
            unreachable!("a delimited group was peeked")
        };
        let span = group.delim_span();
        let delimiter = match group.delimiter() {
            Delimiter::Parenthesis => MacroDelimiter::Paren(token::Paren { span }),
            Delimiter::Bracket => MacroDelimiter::Bracket(token::Bracket { span }),
            _ => MacroDelimiter::Brace(token::Brace { span }),
        };
        return Ok(Meta::List(syn::MetaList {
            path,
            delimiter,
            tokens: group.stream(),
        }));
    }
    if !input.peek(Token![=]) {
        return Ok(Meta::Path(path));
    }
    let eq_token = input.parse()?;
    // A lone literal (a negative number included) is kept as a literal, as
    // the parser does for the value of a whole attribute.
    // The literal is read once, ahead; the input then moves past it.
    let lone_literal = if may_start_literal(input.cursor()) {
        let ahead = input.fork();
        match ahead.parse::<Lit>() {
            Ok(lit) if ahead.is_empty() || ahead.peek(Token![,]) => {
                input.advance_to(&ahead);
                Some(lit)
            }
            _ => None,
        }
    } else {
        None
    };
    let value = match lone_literal {
        Some(lit) => Expr::Lit(ExprLit {
            attrs: Vec::new(),
            lit,
        }),
        None => input.parse()?,
    };
    Ok(Meta::NameValue(syn::MetaNameValue {
        path,
        eq_token,
        value,
    }))
}

fn parse_meta_path(input: ParseStream) -> syn::Result<Path> {
    let leading_colon: Option<Token![::]> = input.parse()?;
    let mut segments = Punctuated::new();
    segments.push_value(Ident::parse_any(input)?.into());
    while input.peek(Token![::]) {
        segments.push_punct(input.parse()?);
        segments.push_value(Ident::parse_any(input)?.into());
    }
    Ok(Path {
        leading_colon,
        segments,
    })
}

impl ToTokens for NestedMeta {
    fn to_tokens(&self, tokens: &mut TokenStream) {
        match self {
            NestedMeta::Meta(meta) => meta.to_tokens(tokens),
            NestedMeta::Lit(lit) => lit.to_tokens(tokens),
        }
    }
}

impl From<Meta> for NestedMeta {
    fn from(meta: Meta) -> Self {
        NestedMeta::Meta(meta)
    }
}

impl From<Lit> for NestedMeta {
    fn from(lit: Lit) -> Self {
        NestedMeta::Lit(lit)
    }
}
