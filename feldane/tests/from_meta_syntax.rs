//! `FromMeta` for syntax values written inside strings or as expressions:
//! expressions and their kinds, types and their kinds, visibilities,
//! lifetimes and trait bounds; and for paths on disk, non-zero numbers and
//! sorted sets.

mod common;

use std::collections::BTreeSet;
use std::num::{NonZeroI32, NonZeroU16};
use std::path::PathBuf;

use common::*;
use feldane::FromMeta;
use quote::quote;
use syn::punctuated::Punctuated;
use syn::Token;

#[test]
fn an_expression_in_a_string_is_the_expression_written_inside_it() {
    check_cases::<syn::Expr>(
        &[
            (r#"min = "MIN_CONST""#, Ok("MIN_CONST")),
            ("min = MIN_CONST", Ok("MIN_CONST")),
            (r#"min = "a::B + f(1)""#, Ok("a :: B + f (1)")),
            (r#"min = "\"text\"""#, Ok(r#""text""#)),
            ("min = 5", Ok("5")),
            ("min = 'c'", Ok("'c'")),
            ("min = true", Ok("true")),
            (r#"min = b"bytes""#, Ok(r#"b"bytes""#)),
            (
                r#"min = "a +""#,
                Err((
                    "unexpected end of input, expected an expression",
                    r#""a +""#,
                )),
            ),
            (r#"min = "a b""#, Err(("unexpected token", r#""a b""#))),
            (
                r#"min = """#,
                Err(("unexpected end of input, expected an expression", r#""""#)),
            ),
            (
                "min(a)",
                Err(("Unexpected meta-item format `list`", "min(a)")),
            ),
        ],
        tokens,
    );
}

#[test]
fn an_expression_read_from_a_string_is_spanned_at_the_string() {
    let src = r#"min = "MIN_CONST""#;
    let expr = read::<syn::Expr>(src).unwrap();
    let syn::Expr::Path(path) = &expr else {
        panic!("not a path: {expr:?}")
    };
    assert_span(src, path.path.segments[0].ident.span(), r#""MIN_CONST""#);

    // From a macro fragment, the string inside its invisible group.
    let value = proc_macro2::Group::new(proc_macro2::Delimiter::None, quote!("a + 1"));
    let item: syn::Meta = syn::parse2(quote!(min = #value)).unwrap();
    assert_eq!(tokens(&syn::Expr::from_meta(&item).unwrap()), "a + 1");
}

#[test]
fn expressions_of_one_kind() {
    check_cases::<syn::ExprPath>(
        &[
            ("x = a::b", Ok("a :: b")),
            (r#"x = "a::b""#, Ok("a :: b")),
            ("x = f()", Err(("Unexpected type `call`", "f()"))),
            (r#"x = "f()""#, Err(("Unexpected type `call`", r#""f()""#))),
            ("x = 1", Err(("Unexpected type `lit`", "1"))),
            (
                r#"x = "a::""#,
                Err(("unexpected end of input, expected identifier", r#""a::""#)),
            ),
            ("x", Err(("Unexpected meta-item format `word`", "x"))),
        ],
        tokens,
    );
    check_cases::<syn::ExprLit>(
        &[
            ("x = 5", Ok("5")),
            (r#"x = "5""#, Ok("5")),
            (r#"x = "\"s\"""#, Ok(r#""s""#)),
            ("x = a", Err(("Unexpected type `path`", "a"))),
        ],
        tokens,
    );
    check_cases::<syn::ExprArray>(
        &[
            ("x = [1, 2]", Ok("[1 , 2]")),
            (r#"x = "[a, b]""#, Ok("[a , b]")),
            ("x = (1, 2)", Err(("Unexpected type `tuple`", "(1, 2)"))),
        ],
        tokens,
    );
    check_cases::<syn::ExprClosure>(
        &[
            ("x = |v| v + 1", Ok("| v | v + 1")),
            (r#"x = "|v| v""#, Ok("| v | v")),
            ("x = f", Err(("Unexpected type `path`", "f"))),
        ],
        tokens,
    );
    check_cases::<syn::ExprCall>(&[(r#"x = "f(1)""#, Ok("f (1)"))], tokens);
    check_cases::<syn::ExprMethodCall>(&[("x = v.len()", Ok("v . len ()"))], tokens);
    check_cases::<syn::ExprField>(&[(r#"x = "self.len""#, Ok("self . len"))], tokens);
    check_cases::<syn::ExprMacro>(&[(r#"x = "vec![1]""#, Ok("vec ! [1]"))], tokens);
    check_cases::<syn::ExprRange>(&[("x = 1..5", Ok("1 .. 5"))], tokens);
    check_cases::<syn::ExprTuple>(
        &[
            (r#"x = "(1, 2)""#, Ok("(1 , 2)")),
            ("x = [1]", Err(("Unexpected type `array`", "[1]"))),
        ],
        tokens,
    );
    // An element of an array is read as the element type reads it.
    check_cases::<Vec<syn::ExprPath>>(
        &[
            (r#"x = [a, "b::c"]"#, Ok("[ExprPath(a), ExprPath(b :: c)]")),
            ("x = [a, 1]", Err(("Unexpected type `lit` at 1", "1"))),
        ],
        |paths| {
            let shown: Vec<_> = paths
                .iter()
                .map(|p| format!("ExprPath({})", tokens(p)))
                .collect();
            format!("[{}]", shown.join(", "))
        },
    );
}

#[test]
fn types_of_one_kind() {
    check_cases::<syn::TypePath>(
        &[
            (r#"x = "Vec<u8>""#, Ok("Vec < u8 >")),
            ("x = a::B", Ok("a :: B")),
            ("x = <T as Tr>::Out", Ok("< T as Tr > :: Out")),
            (
                r#"x = "&str""#,
                Err(("Unexpected type `reference`", r#""&str""#)),
            ),
            ("x = [u8; 4]", Err(("Unexpected type `array`", "[u8; 4]"))),
            (r#"x = "Vec<u8""#, Err(("expected `,`", r#""Vec<u8""#))),
            ("x = 1", Err(("Unexpected type `int`", "1"))),
            ("x = 1 + 2", Err(("Unexpected type `binary`", "1 + 2"))),
        ],
        tokens,
    );
    check_cases::<syn::TypeReference>(
        &[
            (r#"x = "&'a mut T""#, Ok("& 'a mut T")),
            ("x = &T", Ok("& T")),
            ("x = T", Err(("Unexpected type `path`", "T"))),
        ],
        tokens,
    );
    check_cases::<syn::TypeArray>(&[("x = [u8; 4]", Ok("[u8 ; 4]"))], tokens);
    check_cases::<syn::TypeSlice>(
        &[
            (r#"x = "[u8]""#, Ok("[u8]")),
            (
                r#"x = "[u8; 2]""#,
                Err(("Unexpected type `array`", r#""[u8; 2]""#)),
            ),
        ],
        tokens,
    );
    check_cases::<syn::TypeTuple>(
        &[
            ("x = (u8, bool)", Ok("(u8 , bool)")),
            ("x = ()", Ok("()")),
            (r#"x = "(u8,)""#, Ok("(u8 ,)")),
        ],
        tokens,
    );
    check_cases::<syn::TypeBareFn>(
        &[
            (r#"x = "fn(u8) -> bool""#, Ok("fn (u8) -> bool")),
            (r#"x = "u8""#, Err(("Unexpected type `path`", r#""u8""#))),
        ],
        tokens,
    );
    check_cases::<syn::TypePtr>(&[(r#"x = "*const u8""#, Ok("* const u8"))], tokens);
    check_cases::<syn::TypeNever>(&[(r#"x = "!""#, Ok("!"))], tokens);
    check_cases::<syn::TypeImplTrait>(
        &[(
            r#"x = "impl Iterator<Item = u8>""#,
            Ok("impl Iterator < Item = u8 >"),
        )],
        tokens,
    );
    check_cases::<syn::TypeTraitObject>(
        &[
            (r#"x = "dyn Fn() + Send""#, Ok("dyn Fn () + Send")),
            (
                r#"x = "impl Fn()""#,
                Err(("Unexpected type `impl trait`", r#""impl Fn()""#)),
            ),
        ],
        tokens,
    );
}

#[test]
fn a_type_from_a_macro_fragment_is_read_through_its_group() {
    let ty = proc_macro2::Group::new(proc_macro2::Delimiter::None, quote!(&T));
    let item: syn::Meta = syn::parse2(quote!(x = #ty)).unwrap();
    assert_eq!(
        tokens(&syn::TypeReference::from_meta(&item).unwrap()),
        "& T"
    );
}

#[test]
fn visibilities_are_written_inside_strings() {
    check_cases::<syn::Visibility>(
        &[
            (r#"vis = "pub""#, Ok("pub")),
            (r#"vis = "pub(crate)""#, Ok("pub (crate)")),
            (r#"vis = "pub(in a::b)""#, Ok("pub (in a :: b)")),
            (r#"vis = """#, Ok("")),
            (
                r#"vis = "pub(crate) x""#,
                Err((
                    "unexpected token. Expected a visibility such as `pub(crate)`.",
                    r#""pub(crate) x""#,
                )),
            ),
            (
                r#"vis = "private""#,
                Err((
                    "unexpected token. Expected a visibility such as `pub(crate)`.",
                    r#""private""#,
                )),
            ),
            (
                "vis = pub_crate",
                Err(("Unexpected type `path`", "pub_crate")),
            ),
            ("vis = 1", Err(("Unexpected type `int`", "1"))),
            ("vis", Err(("Unexpected meta-item format `word`", "vis"))),
        ],
        tokens,
    );
    let vis = read::<syn::Visibility>(r#"vis = """#).unwrap();
    assert!(matches!(vis, syn::Visibility::Inherited));
}

#[test]
fn lifetimes_are_written_inside_strings() {
    check_cases::<syn::Lifetime>(
        &[
            (r#"x = "'a""#, Ok("'a")),
            (r#"x = "'static""#, Ok("'static")),
            (r#"x = "a""#, Err(("expected lifetime", r#""a""#))),
            (r#"x = "'a 'b""#, Err(("unexpected token", r#""'a 'b""#))),
            ("x = 'c'", Err(("Unexpected type `char`", "'c'"))),
            ("x = a", Err(("Unexpected type `path`", "a"))),
        ],
        tokens,
    );
}

#[test]
fn trait_bounds_from_strings_and_expressions() {
    let cases: &[(&str, Want)] = &[
        (
            r#"x = "Clone + Send + 'static""#,
            Ok("Clone | Send | 'static"),
        ),
        (r#"x = "?Sized""#, Ok("? Sized")),
        (r#"x = "Fn(u8) -> bool""#, Ok("Fn (u8) -> bool")),
        (r#"x = "Clone +""#, Ok("Clone")),
        (r#"x = """#, Ok("")),
        ("x = Clone + Send", Ok("Clone | Send")),
        ("x = std::fmt::Debug", Ok("std :: fmt :: Debug")),
        (
            r#"x = "Clone Send""#,
            Err(("expected `+`", r#""Clone Send""#)),
        ),
        ("x = a * b", Err(("Unexpected type `binary`", "a * b"))),
        ("x = 1", Err(("Unexpected type `int`", "1"))),
    ];
    check_cases::<Vec<syn::TypeParamBound>>(cases, |bounds| {
        bounds.iter().map(tokens).collect::<Vec<_>>().join(" | ")
    });
    check_cases::<Punctuated<syn::TypeParamBound, Token![+]>>(cases, |bounds| {
        bounds.iter().map(tokens).collect::<Vec<_>>().join(" | ")
    });
}

#[test]
fn paths_on_disk_are_taken_as_written() {
    check_cases::<PathBuf>(
        &[
            (r#"x = "dir/file.txt""#, Ok(r#""dir/file.txt""#)),
            (r#"x = "../a b""#, Ok(r#""../a b""#)),
            (r#"x = """#, Ok(r#""""#)),
            ("x = dir", Err(("Unexpected type `path`", "dir"))),
            ("x = 1", Err(("Unexpected type `int`", "1"))),
        ],
        debug,
    );
}

#[test]
fn zero_is_no_non_zero_number() {
    check_cases::<NonZeroU16>(
        &[
            ("x = 1", Ok("1")),
            (r#"x = "65535""#, Ok("65535")),
            (
                "x = 0",
                Err(("number would be zero for non-zero type", "0")),
            ),
            (
                r#"x = "0""#,
                Err(("number would be zero for non-zero type", r#""0""#)),
            ),
            (
                "x = 0x0",
                Err(("number would be zero for non-zero type", "0x0")),
            ),
            (
                "x = 65536",
                Err(("number too large to fit in target type", "65536")),
            ),
            (
                "x = -1",
                Err(("number too small to fit in target type", "-1")),
            ),
        ],
        debug,
    );
    check_cases::<NonZeroI32>(
        &[
            ("x = -7", Ok("-7")),
            (
                "x = -0",
                Err(("number would be zero for non-zero type", "-0")),
            ),
        ],
        debug,
    );
    let src = "-0";
    let error = NonZeroI32::from_expr(&parse(src)).unwrap_err();
    assert_error(src, &error, "number would be zero for non-zero type", "-0");
}

#[test]
fn sorted_sets_read_a_list() {
    check_cases::<BTreeSet<String>>(
        &[
            (r#"x("b", "a")"#, Ok(r#"{"a", "b"}"#)),
            ("x()", Ok("{}")),
            (
                r#"x("a", 1)"#,
                Err(("Unexpected type `int`. Expected a string. at 1", "1")),
            ),
            (r#"x = "a""#, Err(("Unexpected type `string`", r#""a""#))),
        ],
        debug,
    );
}
