//! `feldane::Result<T>` as a field type: the field keeps its own error as
//! its value, and the rest of the reader goes on as usual.

#![deny(warnings)]

mod common;

use common::*;
use feldane::{FromField, FromMeta, Result};

#[derive(Debug, FromMeta)]
struct Opts {
    min: Result<u32>,
    name: String,
    max: Result<Option<u32>>,
    #[feldane(multiple)]
    tag: Vec<Result<syn::Ident>>,
}

#[test]
fn a_bad_value_is_kept_as_the_fields_error() {
    let src = r#"o(min = "x", name = "n", tag = a, tag = "b c", tag = d)"#;
    let opts: Opts = read(src).unwrap();
    assert_eq!(opts.name, "n");
    let error = opts.min.unwrap_err();
    // At the value, as `u32` reported it; the field name is the reader's.
    assert_error(
        src,
        &error,
        "invalid digit found in string. Expected a number.",
        r#""x""#,
    );
    assert!(matches!(opts.max, Ok(None)));
    let tags: Vec<String> = opts
        .tag
        .iter()
        .map(|tag| match tag {
            Ok(ident) => ident.to_string(),
            Err(e) => format!("error: {e}"),
        })
        .collect();
    assert_eq!(
        tags,
        [
            "a",
            "error: Unknown literal value `b c`. Expected an identifier.",
            "d"
        ]
    );
    assert_error(
        src,
        opts.tag[1].as_ref().unwrap_err(),
        "Unknown literal value `b c`. Expected an identifier.",
        r#""b c""#,
    );

    let opts: Opts = read(r#"o(min = 1, name = "n", max = 2)"#).unwrap();
    assert_eq!(opts.min.unwrap(), 1);
    assert_eq!(opts.max.unwrap(), Some(2));
    assert!(opts.tag.is_empty());
}

#[test]
fn the_reader_still_fails_for_a_missing_field_and_its_own_errors() {
    // `min` absent is missing, as a `u32` would be, and reported with the
    // reader's other errors; the kept error of `max` is not among them.
    let src = r#"o(max = "y", nme = "n")"#;
    let errors = read::<Opts>(src).unwrap_err().into_vec();
    let messages: Vec<String> = errors.iter().map(ToString::to_string).collect();
    assert_eq!(
        messages,
        [
            "Unknown field: `nme`. Did you mean `name`?",
            "Missing field `min`",
            "Missing field `name`",
        ]
    );
    // A value the field type cannot hold at all is still an error of the
    // field's reader, not of the reader around it: here the list form.
    let opts: Opts = read(r#"o(min(1), name = "n")"#).unwrap();
    assert_eq!(
        opts.min.unwrap_err().to_string(),
        "Unexpected meta-item format `list`"
    );
}

#[test]
fn by_hand_every_hook_keeps_the_inner_result() {
    assert_eq!(<Result<u8>>::from_none().map(|r| r.is_ok()), None);
    assert!(matches!(<Result<Option<u8>>>::from_none(), Some(Ok(None))));
    assert!(<Result<bool>>::from_word().unwrap().unwrap());
    assert!(<Result<u8>>::from_word().unwrap().is_err());
    assert_eq!(<Result<String>>::from_string("7").unwrap().unwrap(), "7");
    assert!(<Result<u8>>::from_string("7").unwrap().is_err());
    let values = read::<Vec<Result<u8>>>(r#"x(1, "a", 3)"#).unwrap();
    assert_eq!(values.iter().filter(|v| v.is_ok()).count(), 2);
}

#[derive(Debug, FromField)]
#[feldane(attributes(check))]
struct CheckedField {
    ident: Option<syn::Ident>,
    #[feldane(default)]
    limit: Option<Result<u8>>,
}

#[test]
fn outer_readers_keep_the_error_too() {
    let field: syn::Field = syn::parse_quote!(#[check(limit = 300)] a: u8);
    let read = CheckedField::from_field(&field).unwrap();
    assert_eq!(read.ident.unwrap(), "a");
    assert_eq!(
        read.limit.unwrap().unwrap_err().to_string(),
        "number too large to fit in target type"
    );
}
