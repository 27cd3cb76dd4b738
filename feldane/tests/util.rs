//! The small option values, path rendering, attribute lists and shape sets.

mod common;

use common::*;
use feldane::util::{
    parse_attribute_to_meta_list, path_to_string, unraw_name, Callable, Flag, PathList, Shape,
    ShapeSet, SpannedValue,
};
use feldane::FromMeta;
use quote::ToTokens;

#[test]
fn flags_are_words_that_remember_where_they_were_written() {
    let absent = Flag::default();
    assert!(!absent.is_present());
    assert!(is_call_site(absent.span()));
    assert_eq!(Flag::from_none(), Some(absent));

    let src = "skip";
    let flag = read::<Flag>(src).unwrap();
    assert!(flag.is_present());
    assert_span(src, flag.span(), "skip");
    assert!(bool::from(flag));

    check_cases::<Flag>(
        &[
            ("a::skip", Ok("true")),
            (
                "skip(a)",
                Err(("Unexpected meta-item format `list`", "skip(a)")),
            ),
            ("skip = true", Err(("Unexpected type `bool`", "true"))),
            (r#"skip = "x""#, Err(("Unexpected type `string`", r#""x""#))),
            ("skip = 1", Err(("Unexpected type `int`", "1"))),
            ("skip = x", Err(("Unexpected type `path`", "x"))),
        ],
        |flag| flag.is_present().to_string(),
    );
}

#[test]
fn spanned_values_carry_the_span_of_their_form() {
    // (input, value, the text the span covers)
    let cases = [
        ("skip", "true", "skip"),
        ("skip = false", "false", "false"),
        (r#"skip = "true""#, "true", r#""true""#),
    ];
    for (src, value, needle) in cases {
        let read = read::<SpannedValue<bool>>(src).unwrap();
        assert_eq!(read.to_string(), value, "`{src}`");
        assert_span(src, read.span(), needle);
    }

    let src = "names(a, b::c)";
    let list = read::<SpannedValue<PathList>>(src).unwrap();
    assert_eq!(list.to_strings(), ["a", "b::c"]);
    assert_span(src, list.span(), "a, b::c");

    let src = "names()";
    let empty = read::<SpannedValue<PathList>>(src).unwrap();
    assert_span(src, empty.span(), "()");

    check_cases::<SpannedValue<bool>>(
        &[
            (
                "skip(a)",
                Err(("Unexpected meta-item format `list`", "skip(a)")),
            ),
            (
                r#"skip = "no""#,
                Err(("Unknown literal value `no`", r#""no""#)),
            ),
        ],
        |v| v.to_string(),
    );
}

#[test]
fn spanned_values_wrap_and_unwrap() {
    let default = SpannedValue::<u8>::default();
    assert_eq!(*default, 0);
    assert!(is_call_site(default.span()));
    let mut value = SpannedValue::new(String::from("a"), proc_macro2::Span::call_site());
    value.push('b');
    assert_eq!(value, String::from("ab"));
    assert_eq!(value.into_inner(), "ab");
    assert_eq!(
        <SpannedValue<Option<u8>>>::from_none().map(|v| *v),
        Some(None)
    );
    assert!(<SpannedValue<u8>>::from_none().is_none());

    let src = "x(3, 4)";
    let items = read::<Vec<SpannedValue<u8>>>(src).unwrap();
    assert_eq!(*items[1], 4);
    assert_span(src, items[1].span(), "4");

    // Elements of an array are read as the inner type reads them.
    let src = "x = [a::b, c]";
    let paths = read::<Vec<SpannedValue<syn::Path>>>(src).unwrap();
    assert_eq!(feldane::util::path_to_string(&paths[0]), "a::b");
    assert_span(src, paths[1].span(), "c");
    let src = "x = [1, -2]";
    let numbers = read::<Vec<SpannedValue<i8>>>(src).unwrap();
    assert_eq!(*numbers[1], -2);
    assert_span(src, numbers[1].span(), "-2");
}

#[test]
fn path_lists_take_bare_paths_only() {
    let list = read::<PathList>("derive(Debug, a::B)").unwrap();
    assert_eq!(list.len(), 2);
    assert_eq!(list.to_strings(), ["Debug", "a::B"]);
    assert!(read::<PathList>("derive()").unwrap().is_empty());
    assert_eq!(
        PathList::new(vec![parse::<syn::Path>("x")]).to_strings(),
        ["x"]
    );

    check_cases::<PathList>(
        &[
            (
                r#"derive(Debug, "Clone")"#,
                Err(("Unexpected type `non-word`", r#""Clone""#)),
            ),
            (
                "derive(a = 1, \"b\")",
                Err(("Unexpected type `non-word`", "a = 1")),
            ),
            ("derive(a(b))", Err(("Unexpected type `non-word`", "a(b)"))),
            (
                "derive",
                Err(("Unexpected meta-item format `word`", "derive")),
            ),
            ("derive = Debug", Err(("Unexpected type `path`", "Debug"))),
        ],
        |list| list.to_strings().join(","),
    );
}

#[test]
fn callables_are_paths_or_closures() {
    check_cases::<Callable>(
        &[
            ("with = my_fn", Ok("my_fn")),
            ("with = a::b::<T>", Ok("a :: b :: < T >")),
            ("with = |v| v.clone()", Ok("| v | v . clone ()")),
            ("with = move || 1", Ok("move | | 1")),
            (
                "with = my_fn()",
                Err((
                    "Unexpected type `call`. Expected a path or a closure.",
                    "my_fn()",
                )),
            ),
            (
                r#"with = "f""#,
                Err((
                    "Unexpected type `lit`. Expected a path or a closure.",
                    r#""f""#,
                )),
            ),
            ("with", Err(("Unexpected meta-item format `word`", "with"))),
            (
                "with(f)",
                Err(("Unexpected meta-item format `list`", "with(f)")),
            ),
        ],
        |callable| callable.to_token_stream().to_string(),
    );
    let closure: syn::ExprClosure = parse("|x| x");
    let callable = Callable::from(closure);
    assert!(matches!(callable.as_expr(), syn::Expr::Closure(_)));
    assert_eq!(
        syn::Expr::from(callable).to_token_stream().to_string(),
        "| x | x"
    );
}

#[test]
fn paths_render_as_the_shared_table_says() {
    for row in table("path_to_string.tsv") {
        let [written, rendered] = row.as_slice() else {
            panic!("bad row {row:?}")
        };
        // Parenthesized arguments (`Fn(u8) -> u8`) only parse in a bound.
        let path = match syn::parse_str::<syn::Path>(written) {
            Ok(path) => path,
            Err(_) => parse::<syn::TraitBound>(written).path,
        };
        assert_eq!(&path_to_string(&path), rendered, "{written}");
    }
}

#[test]
fn names_lose_their_raw_prefixes_as_the_shared_table_says() {
    for row in table("raw_names.tsv") {
        let [written, key] = row.as_slice() else {
            panic!("bad row {row:?}")
        };
        assert_eq!(unraw_name(written), key.as_str(), "{written}");
    }
}

#[test]
fn attributes_in_list_form_give_their_list() {
    let attr: syn::Attribute = syn::parse_quote!(#[my(a, b = 1)]);
    let list = parse_attribute_to_meta_list(&attr).unwrap();
    assert_eq!(list.tokens.to_string(), "a , b = 1");
    assert_eq!(path_to_string(&list.path), "my");

    let src = "#[my = 1] #[my] #[my::x[a]]";
    let attrs = syn::Attribute::parse_outer.parse_str(src).unwrap();
    let error = parse_attribute_to_meta_list(&attrs[0]).unwrap_err();
    assert_error(
        src,
        &error,
        "Unexpected meta-item format `name-value`. Expected a list such as `my(...)`.",
        "1",
    );
    // A bare word asks for no options: an empty list.
    let list = parse_attribute_to_meta_list(&attrs[1]).unwrap();
    assert!(list.tokens.is_empty());
    assert_eq!(path_to_string(&list.path), "my");
    assert_eq!(
        parse_attribute_to_meta_list(&attrs[2])
            .unwrap()
            .tokens
            .to_string(),
        "a"
    );
}

use syn::parse::Parser;

#[test]
fn shapes_are_decided_by_style_and_count() {
    let cases = [
        ("A { x: u8 }", Shape::Named),
        ("A {}", Shape::Named),
        ("A(u8, u16)", Shape::Tuple),
        ("A()", Shape::Tuple),
        ("A(u8)", Shape::Newtype),
        ("A", Shape::Unit),
    ];
    let all = ShapeSet::new(vec![
        Shape::Named,
        Shape::Tuple,
        Shape::Newtype,
        Shape::Unit,
    ]);
    for (src, shape) in cases {
        let variant: syn::Variant = parse(src);
        assert_eq!(feldane::util::AsShape::as_shape(&variant), shape, "{src}");
        assert!(all.check(&variant).is_ok());
        assert!(ShapeSet::new(vec![shape]).check(&variant).is_ok(), "{src}");
    }
}

#[test]
fn shape_sets_reject_what_they_do_not_hold() {
    // (accepted shapes, variant, error or "" for accepted)
    let cases: [(&[Shape], &str, &str); 8] = [
        (
            &[Shape::Named],
            "A(u8)",
            "Unsupported shape `newtype`. Expected named fields.",
        ),
        (
            &[Shape::Named, Shape::Newtype],
            "A",
            "Unsupported shape `unit`. Expected named fields, newtype.",
        ),
        (
            &[Shape::Newtype],
            "A(u8, u8)",
            "Unsupported shape `tuple`. Expected newtype.",
        ),
        (
            &[Shape::Unit, Shape::Tuple],
            "A { a: u8 }",
            "Unsupported shape `named fields`. Expected unit, tuple.",
        ),
        (&[], "A", "Unsupported shape `unit`. Expected no shape."),
        // A tuple set takes a one-field tuple too.
        (&[Shape::Tuple], "A(u8)", ""),
        (&[Shape::Tuple], "A()", ""),
        (&[Shape::Unit, Shape::Unit], "A", ""),
    ];
    for (shapes, src, message) in cases {
        let set = ShapeSet::new(shapes.iter().copied());
        let variant: syn::Variant = parse(src);
        match set.check(&variant) {
            Ok(()) => assert_eq!(message, "", "{src} accepted by {set}"),
            Err(error) => assert_error(src, &error, message, "A"),
        }
    }
}

#[test]
fn shape_sets_check_struct_bodies_and_field_lists() {
    let named_only = ShapeSet::new(vec![Shape::Named]);
    let src = "struct S(u8, u16);";
    let input: syn::DeriveInput = parse(src);
    let syn::Data::Struct(body) = &input.data else {
        unreachable!()
    };
    let error = named_only.check(body).unwrap_err();
    assert_error(
        src,
        &error,
        "Unsupported shape `tuple`. Expected named fields.",
        "(u8, u16)",
    );

    let src = "struct S;";
    let input: syn::DeriveInput = parse(src);
    let syn::Data::Struct(body) = &input.data else {
        unreachable!()
    };
    let error = named_only.check(body).unwrap_err();
    assert_error(
        src,
        &error,
        "Unsupported shape `unit`. Expected named fields.",
        "struct",
    );

    let src = "A(u8)";
    let variant: syn::Variant = parse(src);
    let error = named_only.check(&variant.fields).unwrap_err();
    assert_error(
        src,
        &error,
        "Unsupported shape `newtype`. Expected named fields.",
        "(u8)",
    );
    let unit: syn::Variant = parse("B");
    assert!(!named_only.check(&unit.fields).unwrap_err().has_span());

    let fields = feldane::ast::Fields::<()>::new(feldane::ast::Style::Tuple, vec![(), ()]);
    assert_eq!(
        named_only.check(&fields).unwrap_err().to_string(),
        "Unsupported shape `tuple`. Expected named fields."
    );
}

#[test]
fn shape_sets_show_and_compare() {
    let empty = ShapeSet::new(vec![]);
    assert!(empty.is_empty());
    assert_eq!(empty, ShapeSet::default());
    let set = ShapeSet::new(vec![Shape::Named, Shape::Newtype, Shape::Named]);
    assert!(!set.is_empty());
    assert_eq!(set.shapes(), [Shape::Named, Shape::Newtype]);
    assert_eq!(set.to_string(), "named fields, newtype");
    assert_eq!(
        format!("struct with {set}"),
        "struct with named fields, newtype"
    );
    let collected: ShapeSet = [Shape::Unit, Shape::Tuple].into_iter().collect();
    assert_eq!(collected.to_string(), "unit, tuple");
}
