//! `FromMeta` for the standard values: accepted forms, results, and the
//! text and span of every error.

mod common;

use std::collections::{BTreeMap, BTreeSet, HashMap, HashSet};
use std::num::NonZeroU8;
use std::rc::Rc;
use std::sync::Arc;

use common::*;
use feldane::util::CaseRule;
use feldane::{Error, FromMeta};
use quote::quote;

#[test]
fn booleans() {
    check_cases::<bool>(
        &[
            ("x", Ok("true")),
            ("x = true", Ok("true")),
            ("x = false", Ok("false")),
            (r#"x = "true""#, Ok("true")),
            (r#"x = "false""#, Ok("false")),
            (
                r#"x = "yes""#,
                Err(("Unknown literal value `yes`", r#""yes""#)),
            ),
            (
                r#"x = "True""#,
                Err(("Unknown literal value `True`", r#""True""#)),
            ),
            (
                r#"x = " true""#,
                Err(("Unknown literal value ` true`", r#"" true""#)),
            ),
            ("x = 1", Err(("Unexpected type `int`", "1"))),
            ("x(a)", Err(("Unexpected meta-item format `list`", "x(a)"))),
        ],
        debug,
    );
}

#[test]
fn unit_strings_and_chars() {
    check_cases::<()>(
        &[
            ("x", Ok("()")),
            ("x = 1", Err(("Unexpected type `int`", "1"))),
            ("x()", Err(("Unexpected meta-item format `list`", "x()"))),
        ],
        debug,
    );
    check_cases::<String>(
        &[
            (r#"x = "a\nb""#, Ok(r#""a\nb""#)),
            (r##"x = r#"raw "q""#"##, Ok(r#""raw \"q\"""#)),
            (r#"x = """#, Ok(r#""""#)),
            (
                "x = 'c'",
                Err(("Unexpected type `char`. Expected a string.", "'c'")),
            ),
            (
                "x = true",
                Err(("Unexpected type `bool`. Expected a string.", "true")),
            ),
            (
                "x = 1",
                Err(("Unexpected type `int`. Expected a string.", "1")),
            ),
            (
                r#"x = b"s""#,
                Err((
                    "Unexpected type `byte string`. Expected a string.",
                    r#"b"s""#,
                )),
            ),
            ("x = y", Err(("Unexpected type `path`", "y"))),
            ("x", Err(("Unexpected meta-item format `word`", "x"))),
        ],
        debug,
    );
    check_cases::<char>(
        &[
            ("x = 'c'", Ok("'c'")),
            ("x = '\\u{e9}'", Ok("'é'")),
            (r#"x = "c""#, Err(("Unexpected type `string`", r#""c""#))),
        ],
        debug,
    );
}

#[test]
fn integers() {
    check_cases::<u8>(
        &[
            ("x = 5", Ok("5")),
            ("x = 0x1f", Ok("31")),
            ("x = 5u8", Ok("5")),
            ("x = 1_0", Ok("10")),
            (r#"x = "7""#, Ok("7")),
            ("x = 255", Ok("255")),
            (
                "x = 256",
                Err(("number too large to fit in target type", "256")),
            ),
            (
                "x = -1",
                Err(("number too small to fit in target type", "-1")),
            ),
            (
                r#"x = "abc""#,
                Err((
                    "invalid digit found in string. Expected a number.",
                    r#""abc""#,
                )),
            ),
            (
                r#"x = """#,
                Err((
                    "cannot parse integer from empty string. Expected a number.",
                    r#""""#,
                )),
            ),
            (
                r#"x = " 7""#,
                Err((
                    "invalid digit found in string. Expected a number.",
                    r#"" 7""#,
                )),
            ),
            (
                r#"x = "--7""#,
                Err((
                    "invalid digit found in string. Expected a number.",
                    r#""--7""#,
                )),
            ),
            (
                r#"x = "-+7""#,
                Err((
                    "invalid digit found in string. Expected a number.",
                    r#""-+7""#,
                )),
            ),
            ("x = 1.5", Err(("Unexpected type `float`", "1.5"))),
            ("x = true", Err(("Unexpected type `bool`", "true"))),
            ("x = n", Err(("Unexpected type `path`", "n"))),
            ("x = -n", Err(("Unexpected type `unary`", "-n"))),
            ("x = !1", Err(("Unexpected type `unary`", "!1"))),
            ("x", Err(("Unexpected meta-item format `word`", "x"))),
        ],
        debug,
    );
    check_cases::<i8>(
        &[
            ("x = -128", Ok("-128")),
            ("x = 127", Ok("127")),
            (
                "x = -129",
                Err(("number too small to fit in target type", "-129")),
            ),
            (r#"x = "-5""#, Ok("-5")),
            (
                r#"x = "--5""#,
                Err((
                    "invalid digit found in string. Expected a number.",
                    r#""--5""#,
                )),
            ),
            ("x = - 5", Ok("-5")),
            ("x = -(5)", Err(("Unexpected type `unary`", "-(5)"))),
        ],
        debug,
    );
    check_cases::<i128>(
        &[(
            "x = -170141183460469231731687303715884105728",
            Ok("-170141183460469231731687303715884105728"),
        )],
        debug,
    );
    check_cases::<u64>(
        &[("x = 18446744073709551615", Ok("18446744073709551615"))],
        debug,
    );
    check_cases::<usize>(&[("x = 3", Ok("3"))], debug);
    check_cases::<NonZeroU8>(
        &[
            ("x = 3", Ok("3")),
            (
                "x = 0",
                Err(("number would be zero for non-zero type", "0")),
            ),
        ],
        debug,
    );
}

#[test]
fn negations_written_as_expressions() {
    // The parser keeps `-5` inside an attribute as a literal; a macro that
    // builds the value from a fragment hands over a real negation.
    let src = "-5";
    let negation: syn::Expr = parse(src);
    assert!(matches!(negation, syn::Expr::Unary(_)));
    assert_eq!(i32::from_expr(&negation).unwrap(), -5);
    assert_eq!(f32::from_expr(&negation).unwrap(), -5.0);
    let error = u32::from_expr(&negation).unwrap_err();
    assert_error(src, &error, "number too small to fit in target type", "-5");

    let src = "-1.5";
    let error = i32::from_expr(&parse(src)).unwrap_err();
    assert_error(src, &error, "Unexpected type `float`", "1.5");

    let value = proc_macro2::Group::new(proc_macro2::Delimiter::None, quote!(7));
    let item: syn::Meta = syn::parse2(quote!(x = -#value)).unwrap();
    assert_eq!(i64::from_meta(&item).unwrap(), -7);
}

#[test]
fn floats() {
    check_cases::<f64>(
        &[
            ("x = 1.5", Ok("1.5")),
            ("x = 2", Ok("2.0")),
            ("x = -0.5", Ok("-0.5")),
            ("x = 1e3", Ok("1000.0")),
            ("x = 2.5f64", Ok("2.5")),
            (r#"x = "2.5""#, Ok("2.5")),
            (
                r#"x = "x""#,
                Err(("invalid float literal. Expected a number.", r#""x""#)),
            ),
            ("x = 'c'", Err(("Unexpected type `char`", "'c'"))),
        ],
        debug,
    );
    // Too large for the type is an error, as for integers; an infinity is
    // read only when written out.
    check_cases::<f32>(
        &[
            ("x = 0.25", Ok("0.25")),
            ("x = 3.4e38", Ok("3.4e38")),
            (
                "x = 1e39",
                Err(("number too large to fit in target type", "1e39")),
            ),
            (
                "x = -1e39",
                Err(("number too small to fit in target type", "-1e39")),
            ),
            (
                r#"x = "1e39""#,
                Err(("number too large to fit in target type", r#""1e39""#)),
            ),
            (r#"x = "inf""#, Ok("inf")),
            (r#"x = "-Infinity""#, Ok("-inf")),
            (r#"x = "NaN""#, Ok("NaN")),
        ],
        debug,
    );
    check_cases::<f64>(
        &[(
            "x = 1e309",
            Err(("number too large to fit in target type", "1e309")),
        )],
        debug,
    );
}

#[test]
fn paths() {
    check_cases::<syn::Path>(
        &[
            (r#"x = "a::b""#, Ok("a :: b")),
            ("x = a::b", Ok("a :: b")),
            ("x = ::a::b", Ok(":: a :: b")),
            (r#"x = "Vec<u8>""#, Ok("Vec < u8 >")),
            ("x = <T as Tr>::f", Ok("Tr :: f")),
            (
                r#"x = "a b""#,
                Err(("Unknown literal value `a b`", r#""a b""#)),
            ),
            (
                r#"x = "a::""#,
                Err(("Unknown literal value `a::`", r#""a::""#)),
            ),
            (r#"x = """#, Err(("Unknown literal value ``", r#""""#))),
            ("x = 1", Err(("Unexpected type `int`", "1"))),
            ("x = f()", Err(("Unexpected type `call`", "f()"))),
            ("x", Err(("Unexpected meta-item format `word`", "x"))),
        ],
        tokens,
    );
}

#[test]
fn a_path_from_a_string_is_spanned_at_the_string() {
    let src = r#"x = "a::b""#;
    let path = read::<syn::Path>(src).unwrap();
    assert_span(src, path.segments[0].ident.span(), r#""a::b""#);
}

#[test]
fn identifiers_expressions_and_types() {
    check_cases::<syn::Ident>(
        &[
            ("x = foo", Ok("foo")),
            (r#"x = "foo""#, Ok("foo")),
            (r#"x = "r#type""#, Ok("r#type")),
            (
                r#"x = "type""#,
                Err((
                    "Unknown literal value `type`. Expected an identifier.",
                    r#""type""#,
                )),
            ),
            (
                r#"x = "a::b""#,
                Err((
                    "Unknown literal value `a::b`. Expected an identifier.",
                    r#""a::b""#,
                )),
            ),
            ("x = a::b", Err(("Unexpected type `path`", "a::b"))),
            ("x = 1", Err(("Unexpected type `int`", "1"))),
        ],
        tokens,
    );
    check_cases::<syn::Expr>(
        &[
            ("x = a + b", Ok("a + b")),
            (r#"x = "a + b""#, Ok("a + b")),
            (r#"x = "\"s\"""#, Ok(r#""s""#)),
            ("x = |v| v", Ok("| v | v")),
            ("x", Err(("Unexpected meta-item format `word`", "x"))),
        ],
        tokens,
    );
    check_cases::<syn::Type>(
        &[
            (r#"x = "Vec<u8>""#, Ok("Vec < u8 >")),
            ("x = u8", Ok("u8")),
            ("x = <T as Tr>::Out", Ok("< T as Tr > :: Out")),
            ("x = (u8, u16)", Ok("(u8 , u16)")),
            ("x = [u8; 4]", Ok("[u8 ; 4]")),
            ("x = &T", Ok("& T")),
            ("x = 1 + 2", Err(("Unexpected type `binary`", "1 + 2"))),
            (r#"x = "Vec<""#, Err(("Unknown value: `Vec<`", r#""Vec<""#))),
        ],
        tokens,
    );
}

#[test]
fn literals() {
    check_cases::<syn::Lit>(
        &[
            ("x = 5", Ok("5")),
            (r#"x = "s""#, Ok(r#""s""#)),
            ("x = -5", Ok("- 5")),
            ("x = y", Err(("Unexpected type `path`", "y"))),
        ],
        tokens,
    );
    check_cases::<syn::LitStr>(
        &[
            (r#"x = "s""#, Ok(r#""s""#)),
            ("x = 5", Err(("Unexpected type `int`", "5"))),
        ],
        tokens,
    );
    check_cases::<syn::LitInt>(
        &[
            ("x = 5u16", Ok("5u16")),
            (r#"x = "5""#, Err(("Unexpected type `string`", r#""5""#))),
        ],
        tokens,
    );
    check_cases::<syn::LitFloat>(
        &[
            ("x = 1.5", Ok("1.5")),
            ("x = 1", Err(("Unexpected type `int`", "1"))),
        ],
        tokens,
    );
    check_cases::<syn::LitBool>(
        &[
            ("x = false", Ok("false")),
            ("x", Err(("Unexpected meta-item format `word`", "x"))),
        ],
        tokens,
    );
    check_cases::<syn::LitChar>(&[("x = 'c'", Ok("'c'"))], tokens);
    check_cases::<syn::LitByte>(&[("x = b'c'", Ok("b'c'"))], tokens);
    check_cases::<syn::LitByteStr>(&[(r#"x = b"s""#, Ok(r#"b"s""#))], tokens);
    check_cases::<syn::LitCStr>(
        &[
            (r#"x = c"s""#, Ok(r#"c"s""#)),
            ("x = 's'", Err(("Unexpected type `char`", "'s'"))),
        ],
        tokens,
    );
}

#[test]
fn where_clauses_and_predicates() {
    check_cases::<syn::WhereClause>(
        &[
            (r#"x = "where T: Clone""#, Ok("where T : Clone")),
            (r#"x = "where""#, Ok("")),
            (
                r#"x = "T: Clone""#,
                Err(("Unknown literal value `T: Clone`", r#""T: Clone""#)),
            ),
            ("x = 5", Err(("Unexpected type `int`", "5"))),
        ],
        tokens,
    );
    let show = |predicates: &Vec<syn::WherePredicate>| {
        predicates
            .iter()
            .map(tokens)
            .collect::<Vec<_>>()
            .join(" | ")
    };
    check_cases::<Vec<syn::WherePredicate>>(
        &[
            (
                r#"x = "T: Clone, U: Copy + 'a""#,
                Ok("T : Clone | U : Copy + 'a"),
            ),
            (r#"x = "T: Clone,""#, Ok("T : Clone")),
            (r#"x = """#, Ok("")),
            (
                r#"x = "T Trait""#,
                Err(("Unknown literal value `where T Trait`", r#""T Trait""#)),
            ),
            ("x = 5", Err(("Unexpected type `int`", "5"))),
            ("x(a)", Err(("Unexpected meta-item format `list`", "x(a)"))),
        ],
        show,
    );
}

#[test]
fn meta_items_themselves() {
    check_cases::<syn::Meta>(
        &[("x(a, b = 1)", Ok("x (a , b = 1)")), ("x", Ok("x"))],
        tokens,
    );
    check_cases::<Vec<feldane::ast::NestedMeta>>(
        &[(r#"x(a, "b", c = 1)"#, Ok(r#"a | "b" | c = 1"#))],
        |items| items.iter().map(tokens).collect::<Vec<_>>().join(" | "),
    );
}

#[test]
fn options_are_none_when_absent() {
    assert_eq!(<Option<u8>>::from_none(), Some(None));
    assert_eq!(<u8>::from_none(), None);
    check_cases::<Option<u8>>(
        &[
            ("x = 5", Ok("Some(5)")),
            (
                r#"x = "a""#,
                Err((
                    "invalid digit found in string. Expected a number.",
                    r#""a""#,
                )),
            ),
            ("x", Err(("Unexpected meta-item format `word`", "x"))),
        ],
        debug,
    );
    // Every form reaches the inner reader.
    check_cases::<Option<bool>>(
        &[
            ("x", Ok("Some(true)")),
            (r#"x = "false""#, Ok("Some(false)")),
        ],
        debug,
    );
    check_cases::<Vec<Option<u8>>>(&[("x(1, 2)", Ok("[Some(1), Some(2)]"))], debug);
}

#[test]
fn boxes_and_shared_pointers_read_the_inner_value() {
    check_cases::<Box<u8>>(&[("x = 5", Ok("5"))], debug);
    check_cases::<Rc<String>>(&[(r#"x = "s""#, Ok(r#""s""#))], debug);
    check_cases::<Arc<bool>>(&[("x", Ok("true"))], debug);
    assert_eq!(<Box<Option<u8>>>::from_none(), Some(Box::new(None)));
    assert!(<Arc<u8>>::from_none().is_none());
}

#[test]
fn lists() {
    check_cases::<Vec<u8>>(
        &[
            ("x(1, 2, 3)", Ok("[1, 2, 3]")),
            ("x()", Ok("[]")),
            (r#"x("4", 5,)"#, Ok("[4, 5]")),
            ("x = [1, 2]", Ok("[1, 2]")),
            ("x = []", Ok("[]")),
            (
                "x(1, a)",
                Err(("Unexpected meta-item format `word` at 1", "a")),
            ),
            ("x(a = 1)", Ok("[1]")),
            (
                "x(a(1))",
                Err(("Unexpected meta-item format `list` at 0", "a(1)")),
            ),
            ("x = [1, a]", Err(("Unexpected type `path` at 1", "a"))),
            ("x", Err(("Unexpected meta-item format `word`", "x"))),
            ("x = 1", Err(("Unexpected type `int`", "1"))),
            ("x = a", Err(("Unexpected type `path`", "a"))),
        ],
        debug,
    );
    check_cases::<Vec<String>>(&[(r#"x("a", "b")"#, Ok(r#"["a", "b"]"#))], debug);
}

#[test]
fn every_bad_element_of_a_list_is_reported_at_its_index() {
    let src = r#"x(1, "a", 2, 300)"#;
    let error = read::<Vec<u8>>(src).unwrap_err();
    let leaves = error.into_vec();
    assert_eq!(leaves.len(), 2);
    assert_error(
        src,
        &leaves[0],
        "invalid digit found in string. Expected a number. at 1",
        r#""a""#,
    );
    assert_error(
        src,
        &leaves[1],
        "number too large to fit in target type at 3",
        "300",
    );
}

#[test]
fn sets() {
    let sorted = |set: &HashSet<String>| {
        let mut items: Vec<_> = set.iter().cloned().collect();
        items.sort();
        format!("{items:?}")
    };
    check_cases::<HashSet<String>>(
        &[
            (r#"x("b", "a")"#, Ok(r#"["a", "b"]"#)),
            (
                r#"x("a", "b", "a")"#,
                Err((r#"Duplicate field `"a"`"#, r#""b", ‸"a""#)),
            ),
        ],
        sorted,
    );
    check_cases::<BTreeSet<u8>>(
        &[
            ("x(3, 1, 2)", Ok("{1, 2, 3}")),
            ("x(1, 1)", Err(("Duplicate field `1`", "1, ‸1"))),
        ],
        debug,
    );
}

#[test]
fn maps_are_keyed_by_item_name() {
    let sorted = |map: &HashMap<String, u8>| {
        let mut items: Vec<_> = map.iter().collect();
        items.sort();
        format!("{items:?}")
    };
    check_cases::<HashMap<String, u8>>(
        &[
            ("x(a = 1, b::c = 2)", Ok(r#"[("a", 1), ("b::c", 2)]"#)),
            ("x()", Ok("[]")),
            ("x(a = 1, a = 2)", Err(("Duplicate field `a`", "a = 2"))),
            (
                r#"x(a = "z")"#,
                Err((
                    "invalid digit found in string. Expected a number. at a",
                    r#""z""#,
                )),
            ),
            (
                "x(b::c)",
                Err(("Unexpected meta-item format `word` at b::c", "b::c")),
            ),
            (
                r#"x("lit")"#,
                Err(("Unexpected meta-item format `literal`", r#""lit""#)),
            ),
        ],
        sorted,
    );
    check_cases::<BTreeMap<syn::Ident, String>>(
        &[
            (r#"x(b = "2", a = "1")"#, Ok(r#"a = "1", b = "2""#)),
            (r#"x(a::b = "1")"#, Err(("Unexpected type `path`", "a::b"))),
        ],
        |map| {
            map.iter()
                .map(|(k, v)| format!("{k} = {v:?}"))
                .collect::<Vec<_>>()
                .join(", ")
        },
    );
    check_cases::<BTreeMap<String, bool>>(
        &[("x(on, off = false)", Ok(r#"{"off": false, "on": true}"#))],
        debug,
    );
    let by_path = read::<HashMap<syn::Path, u8>>("x(a::b = 1)").unwrap();
    assert_eq!(by_path[&parse::<syn::Path>("a::b")], 1);
    let by_ident = read::<HashMap<syn::Ident, u8>>("x(a = 1)").unwrap();
    assert_eq!(by_ident[&parse::<syn::Ident>("a")], 1);
}

#[test]
fn a_duplicate_key_keeps_the_first_value_and_every_error_is_kept() {
    let src = r#"x(a = 1, a = "z", b = "y")"#;
    let error = read::<HashMap<String, u8>>(src).unwrap_err();
    let leaves = error.into_vec();
    assert_eq!(leaves.len(), 2);
    assert_error(src, &leaves[0], "Duplicate field `a`", r#"a = "z""#);
    assert_error(
        src,
        &leaves[1],
        "invalid digit found in string. Expected a number. at b",
        r#""y""#,
    );
}

#[test]
fn case_rules_are_read_by_their_exact_names() {
    for rule in CaseRule::NAMED {
        let src = format!("rename_all = \"{}\"", rule.name());
        assert_eq!(read::<CaseRule>(&src).unwrap(), rule);
    }
    check_cases::<CaseRule>(
        &[
            (
                r#"x = "Snake_Case""#,
                Err((
                    "Unknown literal value `Snake_Case`. Did you mean `snake_case`?",
                    r#""Snake_Case""#,
                )),
            ),
            (
                r#"x = "none""#,
                Err((
                    "Unknown literal value `none`. Available values: `PascalCase`, \
                     `SCREAMING_SNAKE_CASE`, `camelCase`, `kebab-case`, `lowercase`, `snake_case`",
                    r#""none""#,
                )),
            ),
            (
                r#"x = "snake_case ""#,
                Err((
                    "Unknown literal value `snake_case `. Did you mean `snake_case`?",
                    r#""snake_case ""#,
                )),
            ),
            (
                "x = snake_case",
                Err(("Unexpected type `path`", "snake_case")),
            ),
            (
                r#"x = "camel""#,
                Err((
                    "Unknown literal value `camel`. Did you mean `camelCase`?",
                    r#""camel""#,
                )),
            ),
        ],
        debug,
    );
    assert_eq!(CaseRule::default(), CaseRule::None);
}

#[test]
fn case_rules_follow_the_shared_table() {
    for row in table("case_rules.tsv") {
        let [form, name, input, expected] = row.as_slice() else {
            panic!("bad row {row:?}")
        };
        let rule = CaseRule::NAMED
            .into_iter()
            .find(|rule| rule.name() == name)
            .unwrap_or_else(|| panic!("no rule {name}"));
        let converted = match form.as_str() {
            "field" => rule.apply_to_field(input),
            "variant" => rule.apply_to_variant(input),
            other => panic!("bad form {other}"),
        };
        assert_eq!(&converted, expected, "{form} {name} {input}");
    }
    assert_eq!(CaseRule::None.apply_to_field("Max_len"), "Max_len");
    assert_eq!(CaseRule::None.apply_to_variant("max_Len"), "max_Len");
    assert_eq!(CaseRule::CamelCase.apply_to_variant(""), "");
}

#[test]
fn errors_from_readers_compose_with_locations() {
    let error = read::<u8>("x = 300")
        .map_err(|e| e.at("limit"))
        .unwrap_err();
    assert_eq!(
        error.to_string(),
        "number too large to fit in target type at limit"
    );
    assert!(matches!(
        Error::multiple(vec![error]).kind(),
        feldane::error::ErrorKind::Custom(_)
    ));
}
