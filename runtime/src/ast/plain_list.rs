//! Reading a plain meta list straight from its token trees.
//!
//! Most lists hold only words, `name = literal` pairs, lists and bare
//! literals: `rename = "x", skip, tags("a", "b")`. Such a list is read in one
//! walk over its top-level token trees, moving each token into the element
//! it belongs to; a nested list's tokens are kept as they are, never copied
//! into a parse buffer. The elements are the ones the full parser gives.
//!
//! Anything else (an expression value, a negative number, a leading `::`,
//! an invisible group, a misplaced token) makes the list not plain, and
//! the caller hands it whole to the full parser, which also words every
//! error. Whether a list is plain is decided before any token is moved.

use proc_macro2::{Delimiter, Group, Ident, Punct, Spacing, TokenTree};
use syn::punctuated::Punctuated;
use syn::{token, Expr, ExprLit, Lit, LitBool, MacroDelimiter, Meta, Path, PathSegment};

use super::NestedMeta;

/// The number of elements of `trees` when they form a plain list.
pub(super) fn plain_element_count(trees: &[TokenTree]) -> Option<usize> {
    let mut rest = trees;
    let mut count = 0;
    while !rest.is_empty() {
        rest = plain_element(rest)?;
        count += 1;
        match rest.split_first() {
            None => break,
            Some((TokenTree::Punct(punct), after)) if is_comma(punct) => rest = after,
            Some(_) => return None,
        }
    }
    Some(count)
}

/// Reads the elements of a list that [`plain_element_count`] found plain,
/// `count` of them.
pub(super) fn read_plain_list(trees: Vec<TokenTree>, count: usize) -> Vec<NestedMeta> {
    let mut items = Vec::with_capacity(count);
    let mut trees = trees.into_iter().peekable();
    while let Some(first) = trees.next() {
        let item = match first {
            TokenTree::Literal(literal) => NestedMeta::Lit(Lit::new(literal)),
            TokenTree::Ident(ident) if is_bool_word(&ident) && !next_is_eq(trees.peek()) => {
                NestedMeta::Lit(bool_lit(&ident))
            }
            TokenTree::Ident(ident) => NestedMeta::Meta(read_meta(ident, &mut trees)),
            other => unreachable!("not a plain element: {other}"),
        };
        items.push(item);
        // The comma after the element, if any.
        trees.next();
    }
    items
}

/// The trees after the plain element at the start of `trees`, or `None`
/// when no plain element starts there.
fn plain_element(trees: &[TokenTree]) -> Option<&[TokenTree]> {
    let (first, mut rest) = trees.split_first()?;
    match first {
        TokenTree::Literal(_) => return Some(rest),
        TokenTree::Ident(ident) if is_bool_word(ident) && !next_is_eq(rest.first()) => {
            return Some(rest)
        }
        TokenTree::Ident(_) => {}
        _ => return None,
    }
    // A path: further segments after `::`.
    while let [TokenTree::Punct(first), TokenTree::Punct(second), after @ ..] = rest {
        if !is_path_sep(first, second) {
            break;
        }
        let [TokenTree::Ident(_), after @ ..] = after else {
            return None;
        };
        rest = after;
    }
    match rest {
        [TokenTree::Group(group), after @ ..] if group.delimiter() != Delimiter::None => {
            Some(after)
        }
        [TokenTree::Punct(eq), value, after @ ..] if is_lone_eq(eq) && is_plain_value(value) => {
            Some(after)
        }
        _ if ends_element(rest) => Some(rest),
        _ => None,
    }
}

/// Reads the meta item whose path starts with `first`.
fn read_meta(first: Ident, trees: &mut std::iter::Peekable<std::vec::IntoIter<TokenTree>>) -> Meta {
    let mut segments = Punctuated::new();
    segments.push_value(PathSegment::from(first));
    while let Some(TokenTree::Punct(colon)) = trees.peek() {
        if colon.as_char() != ':' {
            break;
        }
        let (
            Some(TokenTree::Punct(first)),
            Some(TokenTree::Punct(second)),
            Some(TokenTree::Ident(ident)),
        ) = (trees.next(), trees.next(), trees.next())
        else {
            unreachable!("a plain path goes on with `::` and an identifier");
        };
        segments.push_punct(token::PathSep {
            spans: [first.span(), second.span()],
        });
        segments.push_value(PathSegment::from(ident));
    }
    let path = Path {
        leading_colon: None,
        segments,
    };
    match trees.peek() {
        Some(TokenTree::Group(_)) => {
            let Some(TokenTree::Group(group)) = trees.next() else {
                unreachable!("a group was peeked");
            };
            Meta::List(syn::MetaList {
                path,
                delimiter: delimiter_of(&group),
                tokens: group.stream(),
            })
        }
        Some(TokenTree::Punct(punct)) if is_lone_eq(punct) => {
            let eq_span = punct.span();
            trees.next();
            let lit = match trees.next() {
                Some(TokenTree::Literal(literal)) => Lit::new(literal),
                Some(TokenTree::Ident(ident)) => bool_lit(&ident),
                _ => unreachable!("a plain value is a literal or a boolean"),
            };
            Meta::NameValue(syn::MetaNameValue {
                path,
                eq_token: token::Eq { spans: [eq_span] },
                value: Expr::Lit(ExprLit {
                    attrs: Vec::new(),
                    lit,
                }),
            })
        }
        _ => Meta::Path(path),
    }
}

fn delimiter_of(group: &Group) -> MacroDelimiter {
    let span = group.delim_span();
    match group.delimiter() {
        Delimiter::Parenthesis => MacroDelimiter::Paren(token::Paren { span }),
        Delimiter::Bracket => MacroDelimiter::Bracket(token::Bracket { span }),
        _ => MacroDelimiter::Brace(token::Brace { span }),
    }
}

fn bool_lit(ident: &Ident) -> Lit {
    Lit::Bool(LitBool::new(ident == "true", ident.span()))
}

fn is_bool_word(ident: &Ident) -> bool {
    ident == "true" || ident == "false"
}

fn is_comma(punct: &Punct) -> bool {
    punct.as_char() == ','
}

/// An `=` that is not the start of `==` or `=>`.
fn is_lone_eq(punct: &Punct) -> bool {
    punct.as_char() == '=' && punct.spacing() == Spacing::Alone
}

fn next_is_eq(next: Option<&TokenTree>) -> bool {
    matches!(next, Some(TokenTree::Punct(punct)) if punct.as_char() == '=')
}

fn is_path_sep(first: &Punct, second: &Punct) -> bool {
    first.as_char() == ':' && first.spacing() == Spacing::Joint && second.as_char() == ':'
}

/// A value that the full parser keeps as a literal on its own, when the
/// element ends after it.
fn is_plain_value(value: &TokenTree) -> bool {
    match value {
        TokenTree::Literal(_) => true,
        TokenTree::Ident(ident) => is_bool_word(ident),
        _ => false,
    }
}

fn ends_element(rest: &[TokenTree]) -> bool {
    match rest.first() {
        None => true,
        Some(TokenTree::Punct(punct)) => is_comma(punct),
        Some(_) => false,
    }
}

#[cfg(test)]
mod tests {
    use proc_macro2::{LineColumn, TokenStream};
    use quote::ToTokens;
    use syn::parse::Parser;

    use super::*;

    fn trees(src: &str) -> Vec<TokenTree> {
        src.parse::<TokenStream>()
            .expect("the case lexes")
            .into_iter()
            .collect()
    }

    /// Every token of `tokens`, groups opened, with its text and span.
    fn spanned_tokens(tokens: TokenStream, out: &mut Vec<(String, LineColumn, LineColumn)>) {
        for tree in tokens {
            let span = tree.span();
            match tree {
                TokenTree::Group(group) => {
                    out.push((format!("{:?}", group.delimiter()), span.start(), span.end()));
                    spanned_tokens(group.stream(), out);
                }
                other => out.push((other.to_string(), span.start(), span.end())),
            }
        }
    }

    fn full_parse(src: &str) -> Vec<NestedMeta> {
        let items = syn::punctuated::Punctuated::<NestedMeta, syn::Token![,]>::parse_terminated
            .parse2(src.parse().expect("the case lexes"))
            .unwrap_or_else(|e| panic!("`{src}`: {e}"));
        items.into_iter().collect()
    }

    #[test]
    fn plain_lists_read_as_the_full_parser_reads_them() {
        let cases = [
            "",
            "a",
            "a,",
            r#"name = "x", count = 3, verbose, tags("a", "b", "c"), mode(fast), limit = 10"#,
            "true, false = 1, x = true, y = false,",
            "a::b::c, a::b = 'c', a::b(x y, = z)",
            "\"s\", 1.5, b'x', b\"bs\", 7u8, 'c'",
            "r#type = 1, fn, self, _",
            "a[b], c{d}, e()",
        ];
        for src in cases {
            let trees = trees(src);
            let count = plain_element_count(&trees).unwrap_or_else(|| panic!("`{src}` is plain"));
            let plain = read_plain_list(trees, count);
            let full = full_parse(src);
            assert_eq!(plain, full, "`{src}`");
            let (mut plain_spans, mut full_spans) = (Vec::new(), Vec::new());
            for item in &plain {
                spanned_tokens(item.to_token_stream(), &mut plain_spans);
            }
            for item in &full {
                spanned_tokens(item.to_token_stream(), &mut full_spans);
            }
            assert_eq!(plain_spans, full_spans, "`{src}`: spans");
        }
    }

    #[test]
    fn other_lists_are_left_to_the_full_parser() {
        let cases = [
            "::a",
            "a = -1",
            "a=-1",
            "a = b",
            "a = 1 + 2",
            "a == 1",
            "a => 1",
            "a = ",
            "a b",
            "a: b",
            "a::",
            "a::1",
            "=",
            "-1",
            ",a",
            "a,, b",
            "a(b)(c)",
            "\"x\" = 1",
            "'a",
        ];
        for src in cases {
            assert_eq!(plain_element_count(&trees(src)), None, "`{src}`");
        }
        // An invisible group, as a macro's fragment leaves it.
        let invisible = TokenTree::Group(Group::new(Delimiter::None, "1".parse().unwrap()));
        let mut value = trees("a = ");
        value.push(invisible.clone());
        assert_eq!(plain_element_count(&value), None);
        assert_eq!(plain_element_count(&[invisible]), None);
    }
}
