//! Splitting meta lists into nested meta items.

mod common;

use common::*;
use feldane::ast::NestedMeta;
use proc_macro2::TokenStream;
use quote::ToTokens;
use syn::spanned::Spanned;

/// A short description of an element: its kind and its tokens.
fn describe(item: &NestedMeta) -> String {
    let kind = match item {
        NestedMeta::Lit(_) => "lit",
        NestedMeta::Meta(syn::Meta::Path(_)) => "path",
        NestedMeta::Meta(syn::Meta::List(_)) => "list",
        NestedMeta::Meta(syn::Meta::NameValue(_)) => "name-value",
    };
    format!("{kind} {}", item.to_token_stream())
}

fn split(src: &str) -> syn::Result<Vec<NestedMeta>> {
    NestedMeta::parse_meta_list(parse::<TokenStream>(src))
}

#[test]
fn lists_split_into_elements_in_order() {
    let cases: [(&str, &[&str]); 15] = [
        ("", &[]),
        ("a,", &["path a"]),
        (
            r#""x", y = 2, z(w)"#,
            &[r#"lit "x""#, "name-value y = 2", "list z (w)"],
        ),
        ("true", &["lit true"]),
        ("false, 1", &["lit false", "lit 1"]),
        ("true = 1", &["name-value true = 1"]),
        ("::a::b", &["path :: a :: b"]),
        ("self", &["path self"]),
        ("type = 1", &["name-value type = 1"]),
        ("a::b(c, d = \"e\")", &["list a :: b (c , d = \"e\")"]),
        (
            "b'x', 1.5, 'c', b\"s\"",
            &["lit b'x'", "lit 1.5", "lit 'c'", "lit b\"s\""],
        ),
        ("x = a + b, y", &["name-value x = a + b", "path y"]),
        (
            "x = -1, y = -a",
            &["name-value x = - 1", "name-value y = - a"],
        ),
        ("r#type = 1, fn", &["name-value r#type = 1", "path fn"]),
        ("a[b], c{d}", &["list a [b]", "list c { d }"]),
    ];
    for (src, expected) in cases {
        let items = split(src).unwrap_or_else(|e| panic!("`{src}`: {e}"));
        let described: Vec<String> = items.iter().map(describe).collect();
        assert_eq!(described, expected, "`{src}`");
    }
}

#[test]
fn a_lone_value_literal_stays_a_literal() {
    let items = split("a = -1, b = 1 + 2, c = \"s\"").unwrap();
    let values: Vec<&str> = items
        .iter()
        .map(|item| match item {
            NestedMeta::Meta(syn::Meta::NameValue(pair)) => match &pair.value {
                syn::Expr::Lit(_) => "lit",
                syn::Expr::Binary(_) => "binary",
                _ => "other",
            },
            _ => "not name-value",
        })
        .collect();
    assert_eq!(values, ["lit", "binary", "lit"]);
}

#[test]
fn malformed_lists_fail_at_the_offending_token() {
    let cases = [
        ("=", "expected identifier or literal", "="),
        ("a, =", "expected identifier or literal", "="),
        ("a,, b", "expected identifier or literal", ", b"),
        ("-1", "expected identifier or literal", "-"),
        (":: 1", "expected identifier or literal", "::"),
        ("a b", "expected `,`", "b"),
        ("\"x\" = 1", "expected `,`", "="),
    ];
    for (src, message, needle) in cases {
        let error = split(src).unwrap_err();
        assert_eq!(error.to_string(), message, "`{src}`");
        let (start, _) = columns(src, needle);
        assert_eq!(error.span().start().column, start, "`{src}`: span");
    }
    // Malformed meta items keep the parser's own wording.
    assert_eq!(
        split("a = ").unwrap_err().to_string(),
        "unexpected end of input, expected an expression"
    );
    assert!(split("a::").is_err());
}

#[test]
fn elements_keep_their_spans_and_tokens() {
    let src = r#"first, second = "v", third(x)"#;
    let items = split(src).unwrap();
    for (item, needle) in items.iter().zip(["first", r#"second = "v""#, "third(x)"]) {
        assert_span(src, item.span(), needle);
    }
    let rewritten: Vec<String> = items
        .iter()
        .map(|i| i.to_token_stream().to_string())
        .collect();
    assert_eq!(rewritten, ["first", "second = \"v\"", "third (x)"]);
}

#[test]
fn elements_parse_on_their_own_and_debug_as_tuples() {
    let lit: NestedMeta = parse("1");
    let word: NestedMeta = parse("a");
    assert!(format!("{lit:?}").starts_with("Lit(Lit::Int"), "{lit:?}");
    assert!(
        format!("{word:?}").starts_with("Meta(Meta::Path"),
        "{word:?}"
    );
    assert_eq!(NestedMeta::from(meta("a")), word);
}

#[test]
fn a_list_cut_short_fails_at_its_last_token_not_the_call_site() {
    let cases = [
        (
            "a = ",
            "unexpected end of input, expected an expression",
            "=",
        ),
        (
            "a, b = -",
            "unexpected end of input, expected an expression",
            "-",
        ),
        ("x = 'a", "expected `:`", "a"),
    ];
    for (src, message, needle) in cases {
        let error = split(src).unwrap_err();
        assert_eq!(error.to_string(), message, "`{src}`");
        assert_span(src, error.span(), needle);
    }
}
