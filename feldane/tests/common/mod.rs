//! Helpers shared by the test files: parsing inputs from text, checking
//! where a span points, and reading the shared tables of cases.
#![allow(dead_code)]

use std::fmt::Debug;

use feldane::{Error, FromMeta};
use proc_macro2::Span;

/// Parses `src` as a meta item.
pub fn meta(src: &str) -> syn::Meta {
    syn::parse_str(src).unwrap_or_else(|e| panic!("`{src}` is no meta item: {e}"))
}

/// Parses `src` as any syntax node.
pub fn parse<T: syn::parse::Parse>(src: &str) -> T {
    syn::parse_str(src).unwrap_or_else(|e| panic!("`{src}` does not parse: {e}"))
}

/// Reads `src` as a meta item with `T`'s reader.
pub fn read<T: FromMeta>(src: &str) -> feldane::Result<T> {
    T::from_meta(&meta(src))
}

/// The columns (start, end) that `needle` covers in the one-line `src`,
/// counted in characters as the parser counts them. A needle `before‸text`
/// names the `text` that follows `before`, for text that occurs twice.
pub fn columns(src: &str, needle: &str) -> (usize, usize) {
    let (before, text) = needle.split_once('‸').unwrap_or(("", needle));
    let at = src
        .find(&format!("{before}{text}"))
        .unwrap_or_else(|| panic!("`{before}{text}` not in `{src}`"))
        + before.len();
    let start = src[..at].chars().count();
    (start, start + text.chars().count())
}

/// Whether `span` is the call site rather than a position in parsed text.
pub fn is_call_site(span: Span) -> bool {
    format!("{span:?}") == format!("{:?}", Span::call_site())
}

/// Asserts that `span` covers exactly `needle` in the one-line `src`.
#[track_caller]
pub fn assert_span(src: &str, span: Span, needle: &str) {
    assert!(
        !is_call_site(span),
        "`{src}`: span is the call site, wanted `{needle}`"
    );
    let (start, end) = columns(src, needle);
    assert_eq!(span.start().line, 1, "`{src}`: span line");
    assert_eq!(
        (span.start().column, span.end().column),
        (start, end),
        "`{src}`: span should cover `{needle}`"
    );
}

/// Asserts an error's full display and where its explicit span points: at
/// `needle` in `src`, or nowhere when `needle` is empty.
#[track_caller]
pub fn assert_error(src: &str, error: &Error, message: &str, needle: &str) {
    assert_eq!(error.to_string(), message, "`{src}`: message");
    match (error.explicit_span(), needle) {
        (None, "") => {}
        (None, _) => panic!("`{src}`: `{message}` has no span, wanted `{needle}`"),
        (Some(span), "") => panic!("`{src}`: `{message}` has span {span:?}, wanted none"),
        (Some(span), _) => assert_span(src, span, needle),
    }
}

/// What reading an input should give: the value as shown by the case's
/// display function, or an error message with the text its span covers ("" for
/// no span).
pub type Want = Result<&'static str, (&'static str, &'static str)>;

/// Reads each `(input, want)` with `T`'s reader and checks the outcome.
#[track_caller]
pub fn check_cases<T: FromMeta>(cases: &[(&str, Want)], show: impl Fn(&T) -> String) {
    for (src, want) in cases {
        match (read::<T>(src), want) {
            (Ok(value), Ok(shown)) => assert_eq!(show(&value), *shown, "`{src}`: value"),
            (Err(error), Err((message, needle))) => assert_error(src, &error, message, needle),
            (Ok(value), Err((message, _))) => {
                panic!("`{src}`: read {}, wanted error `{message}`", show(&value))
            }
            (Err(error), Ok(shown)) => panic!("`{src}`: failed with `{error}`, wanted {shown}"),
        }
    }
}

/// Shows a value through its `Debug` form.
pub fn debug<T: Debug>(value: &T) -> String {
    format!("{value:?}")
}

/// Shows a syntax node through its tokens.
pub fn tokens<T: quote::ToTokens>(value: &T) -> String {
    value.to_token_stream().to_string()
}

/// The rows of a shared table under `testdata/`, each split at tabs;
/// comments and blank lines are skipped.
pub fn table(name: &str) -> Vec<Vec<String>> {
    let path = format!("{}/../testdata/{name}", env!("CARGO_MANIFEST_DIR"));
    let text = std::fs::read_to_string(&path).unwrap_or_else(|e| panic!("{path}: {e}"));
    let rows: Vec<Vec<String>> = text
        .lines()
        .filter(|line| !line.is_empty() && !line.starts_with('#'))
        .map(|line| line.split('\t').map(str::to_owned).collect())
        .collect();
    assert!(!rows.is_empty(), "{path} has no cases");
    rows
}
