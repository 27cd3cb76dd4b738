//! The dispatch of `FromMeta`: which hook each form reaches, the default
//! errors, and which span each error gets.

mod common;

use common::*;
use feldane::ast::NestedMeta;
use feldane::{Error, FromMeta, Result};
use proc_macro2::{Delimiter, Group, TokenStream, TokenTree};
use quote::quote;

/// Accepts only `x = "..."`.
#[derive(Debug)]
struct OnlyString(String);

impl FromMeta for OnlyString {
    fn from_string(value: &str) -> Result<Self> {
        Ok(OnlyString(value.to_owned()))
    }
}

#[test]
fn unaccepted_forms_get_the_default_errors_at_the_right_span() {
    check_cases::<OnlyString>(
        &[
            (r#"x = "v""#, Ok(r#"OnlyString("v")"#)),
            (r#"x = "a\"b""#, Ok(r#"OnlyString("a\"b")"#)),
            ("x", Err(("Unexpected meta-item format `word`", "x"))),
            ("x(a)", Err(("Unexpected meta-item format `list`", "x(a)"))),
            (
                "a::x()",
                Err(("Unexpected meta-item format `list`", "a::x()")),
            ),
            ("x = 1", Err(("Unexpected type `int`", "1"))),
            ("x = 'c'", Err(("Unexpected type `char`", "'c'"))),
            ("x = true", Err(("Unexpected type `bool`", "true"))),
            ("x = 1.5", Err(("Unexpected type `float`", "1.5"))),
            ("x = b'c'", Err(("Unexpected type `byte`", "b'c'"))),
            (
                r#"x = b"s""#,
                Err(("Unexpected type `byte string`", r#"b"s""#)),
            ),
            (
                r#"x = c"s""#,
                Err(("Unexpected type `c string`", r#"c"s""#)),
            ),
            ("x = name", Err(("Unexpected type `path`", "name"))),
            ("x = a + b", Err(("Unexpected type `binary`", "a + b"))),
            ("x = f(1)", Err(("Unexpected type `call`", "f(1)"))),
            ("x = [1]", Err(("Unexpected type `array`", "[1]"))),
            ("x(=)", Err(("expected identifier or literal", "="))),
            ("x(a b)", Err(("expected `,`", "b"))),
        ],
        debug,
    );
}

/// `x = <group>` where the group is invisible, as a macro's `$value:expr`
/// leaves it.
fn name_value_with_invisible_group(value: TokenStream) -> syn::Meta {
    let group = TokenTree::Group(Group::new(Delimiter::None, value));
    syn::parse2(quote!(x = #group)).unwrap()
}

#[test]
fn invisible_groups_are_looked_through() {
    let item = name_value_with_invisible_group(quote!("v"));
    assert_eq!(OnlyString::from_meta(&item).unwrap().0, "v");

    let nested = name_value_with_invisible_group(TokenStream::from(TokenTree::Group(Group::new(
        Delimiter::None,
        quote!("deep"),
    ))));
    assert_eq!(OnlyString::from_meta(&nested).unwrap().0, "deep");

    let error = OnlyString::from_meta(&name_value_with_invisible_group(quote!(7))).unwrap_err();
    assert_eq!(error.to_string(), "Unexpected type `int`");
}

/// Reads a list, failing with a spanned error on its second item and with
/// an unspanned one on a literal.
#[derive(Debug)]
struct Picky;

impl FromMeta for Picky {
    fn from_list(items: &[NestedMeta]) -> Result<Self> {
        match items {
            [_, second, ..] => Err(Error::custom("not this one").with_span(second)),
            [NestedMeta::Lit(_)] => Err(Error::custom("no literals")),
            _ => Ok(Picky),
        }
    }
}

#[test]
fn an_inner_span_is_never_overwritten() {
    check_cases::<Picky>(
        &[
            ("x(a)", Ok("Picky")),
            ("x(a, second)", Err(("not this one", "second"))),
            ("x(1)", Err(("no literals", "x(1)"))),
        ],
        debug,
    );
}

#[test]
fn the_narrow_hooks_fail_on_their_own() {
    assert_eq!(
        OnlyString::from_word().unwrap_err().to_string(),
        "Unexpected meta-item format `word`"
    );
    assert_eq!(
        OnlyString::from_list(&[]).unwrap_err().to_string(),
        "Unexpected meta-item format `list`"
    );
    assert_eq!(
        OnlyString::from_char('c').unwrap_err().to_string(),
        "Unexpected type `char`"
    );
    assert_eq!(
        OnlyString::from_bool(true).unwrap_err().to_string(),
        "Unexpected type `bool`"
    );
    assert!(OnlyString::from_none().is_none());
    assert!(!OnlyString::from_word().unwrap_err().has_span());
}

#[test]
fn nested_items_go_to_from_meta_or_from_value() {
    let src = r#"a = "one", "two", b"#;
    let items = NestedMeta::parse_meta_list(parse(src)).unwrap();
    assert_eq!(OnlyString::from_nested_meta(&items[0]).unwrap().0, "one");
    assert_eq!(OnlyString::from_nested_meta(&items[1]).unwrap().0, "two");
    let error = OnlyString::from_nested_meta(&items[2]).unwrap_err();
    assert_error(src, &error, "Unexpected meta-item format `word`", "b");
}
