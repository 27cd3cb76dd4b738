//! The error value: kinds and their texts, the did-you-mean rule, locations,
//! spans, flattening, and output as compile errors.

mod common;

use common::*;
use feldane::error::{did_you_mean, ErrorKind};
use feldane::Error;
use syn::spanned::Spanned;

#[test]
fn every_kind_has_its_message() {
    let path = |src: &str| parse::<syn::Path>(src);
    let cases: Vec<(Error, &str)> = vec![
        (Error::custom("plain text"), "plain text"),
        (Error::custom(format_args!("{} items", 3)), "3 items"),
        (Error::duplicate_field("rename"), "Duplicate field `rename`"),
        (
            Error::duplicate_field_path(&path("a::b<T>")),
            "Duplicate field `a::b`",
        ),
        (Error::missing_field("name"), "Missing field `name`"),
        (Error::unknown_field("x"), "Unknown field: `x`"),
        (
            Error::unknown_field_path(&path("::a::b")),
            "Unknown field: `a::b`",
        ),
        (
            Error::unknown_field_with_alts("renam", &["rename", "default"]),
            "Unknown field: `renam`. Did you mean `rename`?",
        ),
        (
            Error::unknown_field_with_alts("xyz", &["rename"]),
            "Unknown field: `xyz`. Available values: `rename`",
        ),
        (
            Error::unknown_field_path_with_alts(&path("a::renam"), &["a::rename"]),
            "Unknown field: `a::renam`. Did you mean `a::rename`?",
        ),
        (
            Error::unsupported_format("word"),
            "Unexpected meta-item format `word`",
        ),
        (Error::unsupported_shape("enum"), "Unsupported shape `enum`"),
        (
            Error::unsupported_shape_with_expected("enum", "struct with named fields"),
            "Unsupported shape `enum`. Expected struct with named fields.",
        ),
        (Error::unexpected_type("string"), "Unexpected type `string`"),
        (Error::unknown_value("yes"), "Unknown literal value `yes`"),
        (
            Error::too_few_items(1),
            "Too few items: Expected at least 1",
        ),
        (
            Error::too_many_items(2),
            "Too many items: Expected no more than 2",
        ),
        (
            Error::multiple(vec![Error::missing_field("a").at("x")]),
            "Missing field `a` at x",
        ),
        (
            Error::multiple(vec![
                Error::missing_field("a").at("x"),
                Error::unknown_field("b"),
            ]),
            "Multiple errors: (Missing field `a` at x, Unknown field: `b`)",
        ),
    ];
    for (error, message) in cases {
        assert_eq!(error.to_string(), message);
    }
}

#[test]
fn unknown_lit_str_value_decodes_the_literal_and_spans_it() {
    let src = r#"x = "a\tb""#;
    let syn::Meta::NameValue(pair) = meta(src) else {
        unreachable!()
    };
    let syn::Expr::Lit(syn::ExprLit {
        lit: syn::Lit::Str(lit),
        ..
    }) = &pair.value
    else {
        unreachable!()
    };
    let error = Error::unknown_lit_str_value(lit);
    assert_error(src, &error, "Unknown literal value `a\tb`", r#""a\tb""#);
}

#[test]
fn literal_kinds_are_named_and_spanned() {
    let cases = [
        (r#""s""#, "string"),
        (r#"b"s""#, "byte string"),
        (r#"c"s""#, "c string"),
        (r##"cr#"s"#"##, "c string"),
        ("b'x'", "byte"),
        ("'x'", "char"),
        ("7u8", "int"),
        ("1.5", "float"),
        ("true", "bool"),
    ];
    for (src, word) in cases {
        let lit: syn::Lit = parse(src);
        let error = Error::unexpected_lit_type(&lit);
        assert_error(src, &error, &format!("Unexpected type `{word}`"), src);
    }
    let verbatim = syn::Lit::Verbatim(proc_macro2::Literal::u8_suffixed(1));
    assert_eq!(
        Error::unexpected_lit_type(&verbatim).to_string(),
        "Unexpected type `verbatim`"
    );
}

#[test]
fn expression_kinds_are_named_and_spanned() {
    let cases = [
        ("[1, 2]", "array"),
        ("a = b", "assign"),
        ("async {}", "async"),
        ("f.await", "await"),
        ("a + b", "binary"),
        ("{ a }", "block"),
        ("break", "break"),
        ("f(1)", "call"),
        ("a as u8", "cast"),
        ("|x| x", "closure"),
        ("const { 1 }", "const"),
        ("continue", "continue"),
        ("a.b", "field"),
        ("for x in y {}", "for_loop"),
        ("if a {}", "if"),
        ("a[0]", "index"),
        ("_", "infer"),
        ("let a = b", "let"),
        ("1", "lit"),
        ("loop {}", "loop"),
        ("m!()", "macro"),
        ("match a {}", "match"),
        ("a.f()", "method_call"),
        ("(a)", "paren"),
        ("a::b", "path"),
        ("a..b", "range"),
        ("&raw const a", "unknown"),
        ("&a", "reference"),
        ("[0; 3]", "repeat"),
        ("return", "return"),
        ("S { a: 1 }", "struct"),
        ("a?", "try"),
        ("try {}", "try_block"),
        ("(a, b)", "tuple"),
        ("!a", "unary"),
        ("unsafe {}", "unsafe"),
        ("while a {}", "while"),
        ("yield a", "yield"),
    ];
    for (src, word) in cases {
        let expr: syn::Expr = parse(src);
        let error = Error::unexpected_expr_type(&expr);
        assert_error(src, &error, &format!("Unexpected type `{word}`"), src);
    }
    let group = syn::Expr::Group(syn::ExprGroup {
        attrs: vec![],
        group_token: Default::default(),
        expr: Box::new(parse("1")),
    });
    assert_eq!(
        Error::unexpected_expr_type(&group).to_string(),
        "Unexpected type `group`"
    );
}

#[test]
fn did_you_mean_follows_the_shared_table() {
    for row in table("did_you_mean.tsv") {
        let [name, candidates, expected, message] = row.as_slice() else {
            panic!("bad row {row:?}")
        };
        let candidates: Vec<&str> = match candidates.as_str() {
            "-" => vec![],
            list => list.split('|').collect(),
        };
        let found = did_you_mean(name, &candidates).map(|(_, candidate)| candidate);
        let expected = (expected != "-").then(|| expected.clone());
        assert_eq!(found, expected, "{name} among {candidates:?}");

        // The same rule gives the hint of an unknown-field error, which
        // lists the candidates when none is close.
        let error = Error::unknown_field_with_alts(name, &candidates);
        assert_eq!(&error.to_string(), message, "{name} among {candidates:?}");
    }
}

#[test]
fn did_you_mean_reports_the_similarity() {
    let (score, candidate) = did_you_mean("renam", vec!["rename".to_string()]).unwrap();
    assert_eq!(candidate, "rename");
    assert!(score > 0.9 && score < 1.0, "{score}");
}

#[test]
fn len_counts_single_errors_through_nesting() {
    let leaf = || Error::missing_field("a");
    assert_eq!(leaf().len(), 1);
    let inner = Error::multiple(vec![leaf(), leaf(), leaf()]);
    let outer = Error::multiple(vec![inner, leaf(), Error::multiple(vec![leaf(), leaf()])]);
    assert_eq!(outer.len(), 6);
}

#[test]
#[should_panic(expected = "Can't deal with 0 errors")]
fn multiple_of_nothing_panics() {
    let _ = Error::multiple(vec![]);
}

#[test]
fn multiple_of_one_is_that_error() {
    let src = "x";
    let one = Error::missing_field("b").at("inner").with_span(&meta(src));
    let error = Error::multiple(vec![one]);
    assert!(matches!(error.kind(), ErrorKind::MissingField(_)));
    assert_eq!(error.locations(), ["inner"]);
    assert_error(src, &error, "Missing field `b` at inner", "x");
}

#[test]
fn locations_are_prepended_outward() {
    let error = Error::missing_field("b").at("inner").at("outer");
    assert_eq!(error.to_string(), "Missing field `b` at outer/inner");

    let error = Error::missing_field("b")
        .at("c")
        .prepend_at(vec!["a".into(), "b".into()]);
    assert_eq!(error.locations(), ["a", "b", "c"]);
    let error = error.prepend_at(vec![]);
    assert_eq!(error.locations(), ["a", "b", "c"]);

    let indexed = Error::custom("bad")
        .at(format!("{}[{}]", "values", 1))
        .at("opts");
    assert_eq!(indexed.to_string(), "bad at opts/values[1]");
    let path: syn::Path = parse("a::b");
    assert_eq!(
        Error::custom("bad").at_path(&path).to_string(),
        "bad at a::b"
    );
}

#[test]
fn the_first_span_wins() {
    let src = "first(second)";
    let syn::Meta::List(list) = meta(src) else {
        unreachable!()
    };
    let error = Error::custom("e");
    assert!(!error.has_span());
    assert!(is_call_site(error.span()));
    let error = error.with_span(&list.path).with_span(&list.tokens);
    assert!(error.has_span());
    assert_span(src, error.span(), "first");
    assert_span(src, error.explicit_span().unwrap(), "first");
}

#[test]
fn with_span_takes_nodes_behind_references() {
    let src = "a(b)";
    let item = meta(src);
    let by_ref: &syn::Meta = &item;
    assert_span(src, Error::custom("e").with_span(&by_ref).span(), "a(b)");
    let nested = feldane::ast::NestedMeta::Meta(item.clone());
    let nested_ref = &nested;
    assert_span(
        src,
        Error::custom("e").with_span(&nested_ref).span(),
        "a(b)",
    );
    let lit_src = "7";
    let lit: syn::Lit = parse(lit_src);
    let lit_ref = &lit;
    assert_span(lit_src, Error::custom("e").with_span(&lit_ref).span(), "7");
    let syn::Meta::List(list) = &item else {
        unreachable!()
    };
    assert_span(src, Error::custom("e").with_span(&&list.path).span(), "a");
}

/// An error `outer` holding two members, one spanned at `x`.
fn nested_bundle(src: &str) -> Error {
    let item = meta(src);
    Error::multiple(vec![
        Error::unknown_field("x").with_span(&item).at("x"),
        Error::multiple(vec![
            Error::missing_field("m"),
            Error::missing_field("n").at("deep"),
        ])
        .at("inner"),
    ])
    .at("outer")
}

#[test]
fn flatten_applies_the_outer_locations_to_every_leaf() {
    let src = "x";
    let flat = nested_bundle(src).flatten();
    assert!(flat.locations().is_empty());
    let leaves: Vec<Error> = flat.into_iter().collect();
    let shown: Vec<String> = leaves.iter().map(Error::to_string).collect();
    assert_eq!(
        shown,
        [
            "Unknown field: `x` at outer/x",
            "Missing field `m` at outer/inner",
            "Missing field `n` at outer/inner/deep",
        ]
    );
    assert_span(src, leaves[0].span(), "x");
    assert!(!leaves[1].has_span() && !leaves[2].has_span());
}

#[test]
fn a_bundles_span_is_not_passed_to_its_members() {
    let src = "x";
    let bundle =
        Error::multiple(vec![Error::custom("a"), Error::custom("b")]).with_span(&meta(src));
    assert!(bundle.has_span());
    assert!(bundle.into_vec().iter().all(|e| !e.has_span()));
}

#[test]
fn iterating_yields_members_without_the_outer_path() {
    let members: Vec<String> = nested_bundle("x")
        .into_iter()
        .map(|e| e.to_string())
        .collect();
    assert_eq!(
        members,
        [
            "Unknown field: `x` at x",
            "Multiple errors: (Missing field `m`, Missing field `n` at deep) at inner",
        ]
    );
    let single: Vec<Error> = Error::custom("one").into_iter().collect();
    assert_eq!(single.len(), 1);
}

#[test]
fn spanned_errors_are_written_at_their_span_without_the_path() {
    let src = "a(x)";
    let syn::Meta::List(list) = meta(src) else {
        unreachable!()
    };
    let error = Error::unknown_field("x")
        .with_span(&list.tokens)
        .at("b")
        .at("a");
    let written = syn::Error::from(error);
    assert_eq!(written.to_string(), "Unknown field: `x`");
    assert_span(src, written.span(), "x");
}

#[test]
fn errors_without_span_are_written_at_the_call_site_with_the_path() {
    let error = Error::unknown_field("x").at("b").at("a");
    let written = syn::Error::from(error);
    assert_eq!(written.to_string(), "Unknown field: `x` at a/b");
    assert!(is_call_site(written.span()));
}

#[test]
fn a_bundle_is_written_as_one_message_per_leaf_in_order() {
    let src = "first, second";
    let items = feldane::ast::NestedMeta::parse_meta_list(parse(src)).unwrap();
    let error = Error::multiple(vec![
        Error::custom("one").with_span(&items[1]),
        Error::multiple(vec![
            Error::custom("two").at("deep"),
            Error::custom("three").with_span(&items[0]),
        ])
        .at("inner"),
    ])
    .at("outer");

    let written: Vec<syn::Error> = syn::Error::from(error.clone()).into_iter().collect();
    let messages: Vec<String> = written.iter().map(|e| e.to_string()).collect();
    assert_eq!(messages, ["one", "two at outer/inner/deep", "three"]);
    assert_span(src, written[0].span(), "second");
    assert!(is_call_site(written[1].span()));
    assert_span(src, written[2].span(), "first");

    let tokens = error.write_errors().to_string();
    assert_eq!(tokens.matches("compile_error").count(), 3);
    let one = tokens.find("\"one\"").unwrap();
    let two = tokens.find("\"two at outer/inner/deep\"").unwrap();
    let three = tokens.find("\"three\"").unwrap();
    assert!(one < two && two < three, "{tokens}");
}

#[test]
fn parser_errors_convert_with_message_and_span() {
    let src = "a b";
    let parsed = syn::parse_str::<syn::Meta>(src).unwrap_err();
    let error = Error::from(parsed);
    assert_error(src, &error, "unexpected token", "b");

    // A parser error with several messages keeps each of them.
    let items = feldane::ast::NestedMeta::parse_meta_list(parse("x, y")).unwrap();
    let mut combined = syn::Error::new(items[0].span(), "first");
    combined.combine(syn::Error::new(items[1].span(), "second"));
    let error = Error::from(combined);
    assert_eq!(error.len(), 2);
    let back: Vec<(String, usize)> = syn::Error::from(error)
        .into_iter()
        .map(|e| (e.to_string(), e.span().start().column))
        .collect();
    assert_eq!(back, [("first".to_string(), 0), ("second".to_string(), 3)]);
}

#[test]
fn sibling_names_improve_unknown_field_hints() {
    // (unknown name, its own alternatives, sibling names, hint afterwards)
    type Case<'a> = (&'a str, &'a [&'a str], &'a [&'a str], Option<&'a str>);
    let cases: [Case; 6] = [
        ("nam", &[], &["name"], Some("name")),
        ("verbos", &["verb"], &["verbose"], Some("verbose")),
        ("verbos", &["verbose"], &["verb"], Some("verbose")),
        ("foo_bar", &["foo_baz"], &["foo_bay"], Some("foo_baz")),
        ("xyz", &["rename"], &["default"], None),
        ("renam", &["rename"], &[], Some("rename")),
    ];
    for (name, own, siblings, hint) in cases {
        let error =
            Error::unknown_field_with_alts(name, own).add_sibling_alts_for_unknown_field(siblings);
        let ErrorKind::UnknownField(payload) = error.kind() else {
            unreachable!()
        };
        assert_eq!(
            payload.did_you_mean().map(|(_, c)| c),
            hint,
            "{name}: {own:?} + {siblings:?}"
        );
    }
}

#[test]
fn sibling_names_leave_everything_else_alone() {
    let src = "x";
    let error = Error::multiple(vec![
        Error::unknown_field("nam")
            .with_span(&meta(src))
            .at("inner"),
        Error::missing_field("nam"),
        Error::multiple(vec![Error::unknown_field("nme"), Error::custom("nam")]).at("deep"),
    ])
    .at("outer")
    .add_sibling_alts_for_unknown_field(&["name"]);
    assert_eq!(error.locations(), ["outer"]);
    let leaves = error.into_vec();
    let shown: Vec<String> = leaves.iter().map(Error::to_string).collect();
    assert_eq!(
        shown,
        [
            "Unknown field: `nam`. Did you mean `name`? at outer/inner",
            "Missing field `nam` at outer",
            "Unknown field: `nme`. Did you mean `name`? at outer/deep",
            "nam at outer/deep",
        ]
    );
    assert_span(src, leaves[0].span(), "x");
}

#[test]
fn what_was_expected_follows_the_kind_wherever_it_is_written() {
    let src = "x = 1";
    let item = meta(src);
    // Set once, by the innermost reader: an outer reader's guess is ignored.
    let error = || {
        Error::unexpected_type("int")
            .expected("a string")
            .expected("a number")
    };
    assert_eq!(
        error().to_string(),
        "Unexpected type `int`. Expected a string."
    );
    let spanned: Vec<syn::Error> = syn::Error::from(error().with_span(&item).at("prefix"))
        .into_iter()
        .collect();
    assert_eq!(
        spanned[0].to_string(),
        "Unexpected type `int`. Expected a string."
    );
    assert_eq!(
        syn::Error::from(error().at("prefix")).to_string(),
        "Unexpected type `int`. Expected a string. at prefix"
    );
    // A bundle says nothing of its own; its members keep theirs.
    let both = Error::multiple(vec![error(), Error::missing_field("a")]).expected("a list");
    let shown: Vec<String> = both.into_iter().map(|e| e.to_string()).collect();
    assert_eq!(
        shown,
        [
            "Unexpected type `int`. Expected a string.",
            "Missing field `a`"
        ]
    );
}

#[test]
fn an_expected_list_gets_the_key_it_was_missing_once() {
    use feldane::FromMeta;

    /// Wants `into(...)`, as a variant with data does when named by a string.
    #[derive(Debug)]
    struct WantsList;
    impl FromMeta for WantsList {
        fn from_string(_: &str) -> feldane::Result<Self> {
            Err(Error::unsupported_format("literal").expected_list_in("into(...)"))
        }
    }
    let message =
        "Unexpected meta-item format `literal`. Expected a list such as `mode(into(...))`.";
    let src = r#"mode = "into""#;
    let error = WantsList::from_meta(&meta(src)).unwrap_err();
    assert_error(src, &error, message, r#""into""#);
    // A wrapper reads the same item again: the key is put around only once.
    let error = Option::<WantsList>::from_meta(&meta(src)).unwrap_err();
    assert_eq!(error.to_string(), message);
    // A list that is complete already stays as it is.
    let error = Error::unsupported_format("name-value").expected_list("getters(...)");
    assert_eq!(
        error.to_string(),
        "Unexpected meta-item format `name-value`. Expected a list such as `getters(...)`."
    );
}

#[test]
fn sibling_names_join_the_accepted_names_listed() {
    let error = Error::unknown_field_with_alts("xyz", &["width"])
        .add_sibling_alts_for_unknown_field(&["height", "r#as"]);
    assert_eq!(
        error.to_string(),
        "Unknown field: `xyz`. Available values: `height`, `r#as`, `width`"
    );
    let error = Error::unknown_field("xyz").add_sibling_alts_for_unknown_field(&["as"]);
    assert_eq!(
        error.to_string(),
        "Unknown field: `xyz`. Available values: `r#as`"
    );
}

#[test]
fn unknown_values_follow_the_shared_table() {
    for row in table("unknown_value.tsv") {
        let [value, candidates, message] = row.as_slice() else {
            panic!("bad row {row:?}")
        };
        let candidates: Vec<&str> = match candidates.as_str() {
            "-" => vec![],
            list => list.split('|').collect(),
        };
        let error = Error::unknown_value_with_alts(value, &candidates);
        assert_eq!(&error.to_string(), message, "{value} among {candidates:?}");
    }
}
