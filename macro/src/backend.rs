//! The token APIs the bridge works with: the compiler's own (`proc_macro`),
//! which the derives use, and `proc_macro2`'s, which the tests use, since
//! they run outside the compiler. The wire format is encoded and decoded
//! through this one interface, so both take the same path.

/// A delimiter as the wire numbers it: 0 Parenthesis, 1 Brace, 2 Bracket,
/// 3 None.
pub(crate) type DelimiterCode = u8;

/// One token tree taken apart, for encoding.
pub(crate) enum View<B: Backend> {
    /// An identifier's text (`r#` included for a raw one) and span.
    Ident(String, B::Span),
    /// A literal's source text and span.
    Literal(String, B::Span),
    /// A punctuation character, whether it is joint, and its span.
    Punct(char, bool, B::Span),
    /// A group: its delimiter, contents, span and closing delimiter's span.
    Group(DelimiterCode, B::Stream, B::Span, B::Span),
}

/// The token API of this build: the compiler's, or `proc_macro2`'s in the
/// tests.
#[cfg(not(test))]
pub(crate) type Native = ProcMacro;
/// The token API of this build: the compiler's, or `proc_macro2`'s in the
/// tests.
#[cfg(test)]
pub(crate) type Native = ProcMacro2;

/// What the wire format needs of a token API.
pub(crate) trait Backend: Sized {
    /// A token stream.
    type Stream: IntoIterator<Item = Self::Tree> + FromIterator<Self::Tree>;
    /// A token tree.
    type Tree;
    /// A span.
    type Span: Copy;

    /// The span of the derive invocation.
    fn call_site() -> Self::Span;
    /// Reported where `at` is, but resolving names like the call site.
    fn resolved_at_call_site(at: Self::Span) -> Self::Span;
    /// Reported where `at` is, but resolving names with mixed-site hygiene:
    /// locals and labels belong to the generated code alone.
    fn mixed_site(at: Self::Span) -> Self::Span;
    /// Takes a tree apart.
    fn view(tree: Self::Tree) -> View<Self>;
    /// An identifier from its text (`r#` for a raw one). The text must be a
    /// valid identifier.
    fn ident(text: &str, span: Self::Span) -> Self::Tree;
    /// A punctuation character, which must be one of Rust's.
    fn punct(c: char, joint: bool, span: Self::Span) -> Self::Tree;
    /// The literal whose source text is `text`, if it is one.
    fn literal(text: &str, span: Self::Span) -> Option<Self::Tree>;
    /// A group around `stream`.
    fn group(delimiter: DelimiterCode, stream: Self::Stream, span: Self::Span) -> Self::Tree;
}

/// Implements [`Backend`] for `$name` on the token API of crate `$api`,
/// which `proc_macro` and `proc_macro2` spell alike.
macro_rules! backend {
    ($(#[$attr:meta])* $name:ident, $api:ident) => {
        $(#[$attr])*
        pub(crate) struct $name;

        impl Backend for $name {
            type Stream = $api::TokenStream;
            type Tree = $api::TokenTree;
            type Span = $api::Span;

            fn call_site() -> Self::Span {
                $api::Span::call_site()
            }

            fn resolved_at_call_site(at: Self::Span) -> Self::Span {
                $api::Span::call_site().located_at(at)
            }

            fn mixed_site(at: Self::Span) -> Self::Span {
                $api::Span::mixed_site().located_at(at)
            }

            fn view(tree: Self::Tree) -> View<Self> {
                use $api::{Delimiter, Spacing, TokenTree};
                match tree {
                    TokenTree::Ident(ident) => View::Ident(ident.to_string(), ident.span()),
                    TokenTree::Literal(lit) => View::Literal(lit.to_string(), lit.span()),
                    TokenTree::Punct(punct) => View::Punct(
                        punct.as_char(),
                        punct.spacing() == Spacing::Joint,
                        punct.span(),
                    ),
                    TokenTree::Group(group) => {
                        let code = match group.delimiter() {
                            Delimiter::Parenthesis => 0,
                            Delimiter::Brace => 1,
                            Delimiter::Bracket => 2,
                            Delimiter::None => 3,
                        };
                        View::Group(code, group.stream(), group.span(), group.span_close())
                    }
                }
            }

            fn ident(text: &str, span: Self::Span) -> Self::Tree {
                match text.strip_prefix("r#") {
                    Some(raw) => $api::Ident::new_raw(raw, span).into(),
                    None => $api::Ident::new(text, span).into(),
                }
            }

            fn punct(c: char, joint: bool, span: Self::Span) -> Self::Tree {
                use $api::Spacing;
                let spacing = if joint {
                    Spacing::Joint
                } else {
                    Spacing::Alone
                };
                let mut punct = $api::Punct::new(c, spacing);
                punct.set_span(span);
                punct.into()
            }

            fn literal(text: &str, span: Self::Span) -> Option<Self::Tree> {
                let mut lit: $api::Literal = text.parse().ok()?;
                lit.set_span(span);
                Some(lit.into())
            }

            fn group(
                delimiter: DelimiterCode,
                stream: Self::Stream,
                span: Self::Span,
            ) -> Self::Tree {
                use $api::Delimiter;
                let delimiter = match delimiter {
                    0 => Delimiter::Parenthesis,
                    1 => Delimiter::Brace,
                    2 => Delimiter::Bracket,
                    _ => Delimiter::None,
                };
                let mut group = $api::Group::new(delimiter, stream);
                group.set_span(span);
                group.into()
            }
        }
    };
}

#[cfg(not(test))]
backend!(
    /// The compiler's token API, for the derives.
    ProcMacro,
    proc_macro
);

#[cfg(test)]
backend!(
    /// `proc_macro2`'s token API, for the tests.
    ProcMacro2,
    proc_macro2
);
