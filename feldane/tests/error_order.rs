//! The errors of one reading come out in source order: every error at an
//! item of the input follows the one before it, whatever its kind, and the
//! missing fields (which have no item to point at) come last, in field
//! order.

#![deny(warnings)]
#![allow(dead_code)]

mod derive_support;

use derive_support::{reported, Reported};
use feldane::{FromDeriveInput, FromMeta};

#[derive(Debug, FromMeta)]
struct Inner {
    depth: u8,
}

#[derive(Debug, FromMeta)]
struct Opts {
    a: u8,
    b: String,
    #[feldane(multiple)]
    n: Vec<u8>,
    inner: Inner,
    missing_one: u8,
    missing_two: u8,
}

#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(opts))]
struct Input {
    a: u8,
    b: String,
    missing: u8,
}

/// The columns of the spanned errors, in the order reported, and the
/// messages of the unspanned ones that follow them.
fn order(errors: &[Reported]) -> (Vec<usize>, Vec<&str>) {
    let spanned: Vec<usize> = errors.iter().map_while(|e| e.column).collect();
    let rest = &errors[spanned.len()..];
    assert!(
        rest.iter().all(|e| e.column.is_none()),
        "a spanned error after an unspanned one: {errors:?}"
    );
    (spanned, rest.iter().map(|e| e.message.as_str()).collect())
}

fn assert_source_order(columns: &[usize], count: usize, errors: &[Reported]) {
    assert_eq!(columns.len(), count, "{errors:?}");
    assert!(
        columns.windows(2).all(|w| w[0] < w[1]),
        "not in source order: {errors:?}"
    );
}

#[test]
fn a_meta_lists_errors_follow_its_items() {
    // A conversion, an unknown name, a bare literal, a failing occurrence of
    // a `multiple` field, a duplicate and a nested error, interleaved.
    let src = r#"opts(b = 1, zzz, a = "x", 7, n = 1, n = "y", a = 2, inner(depth = "deep"), b = "twice", b = "thrice")"#;
    let meta: syn::Meta = syn::parse_str(src).unwrap();
    let errors = reported(Opts::from_meta(&meta).unwrap_err());
    let (columns, missing) = order(&errors);
    assert_source_order(&columns, 9, &errors);
    assert_eq!(
        missing,
        ["Missing field `missing_one`", "Missing field `missing_two`"]
    );
}

#[test]
fn the_attributes_errors_follow_the_attributes() {
    let src = r#"#[opts(b = 1, zzz)] #[other] #[opts(a = "x", 7)] #[opts(a = 1, b = "y", b = "z")] struct S;"#;
    let input: syn::DeriveInput = syn::parse_str(src).unwrap();
    let errors = reported(Input::from_derive_input(&input).unwrap_err());
    let (columns, missing) = order(&errors);
    assert_source_order(&columns, 7, &errors);
    assert_eq!(missing, ["Missing field `missing`"]);
}
