//! Literals read strictly: a suffix that is no part of the value read is
//! refused at the literal rather than dropped, a C string is named as its
//! kind, and where predicates written with the keyword `where` are refused
//! as written.

mod common;

use std::path::PathBuf;

use common::*;
use feldane::util::CaseRule;
use feldane::{Error, FromMeta};

/// Reads `src` with the reader a row of the shared table names.
fn read_named(reader: &str, src: &str) -> Result<(), Error> {
    match reader {
        "bool" => read::<bool>(src).map(drop),
        "string" => read::<String>(src).map(drop),
        "path" => read::<syn::Path>(src).map(drop),
        "where" => read::<syn::WhereClause>(src).map(drop),
        "predicates" => read::<Vec<syn::WherePredicate>>(src).map(drop),
        "case_rule" => read::<CaseRule>(src).map(drop),
        other => panic!("no reader `{other}`"),
    }
}

#[test]
fn literals_are_read_as_the_shared_table_says() {
    for row in table("strict_literals.tsv") {
        let [reader, src, message, at] = row.as_slice() else {
            panic!("bad row {row:?}")
        };
        match (read_named(reader, src), message.as_str()) {
            (Ok(()), "-") => {}
            (Ok(()), _) => panic!("`{src}`: read, wanted `{message}`"),
            (Err(error), _) => assert_error(src, &error, message, at),
        }
    }
}

/// A reader of one type, its value dropped.
type Reader = fn(&str) -> feldane::Result<()>;

/// The message of a refused suffix `suffix` on a literal of kind `kind`.
fn suffix_message(suffix: &str, a_kind: &str) -> String {
    format!("Unexpected suffix `{suffix}` on {a_kind}. Expected {a_kind} without a suffix.")
}

#[test]
fn every_reader_of_a_string_refuses_a_suffix() {
    // Each reader reads the value unsuffixed; with a suffix it is refused
    // at the literal, whatever the reader makes of the contents.
    let string = suffix_message("x", "a string");
    let cases: [(&str, Reader); 14] = [
        (r#"x = "a""#, |s| read::<PathBuf>(s).map(drop)),
        (r#"x = "a""#, |s| read::<syn::Ident>(s).map(drop)),
        (r#"x = "u8""#, |s| read::<syn::Type>(s).map(drop)),
        (r#"x = "u8""#, |s| read::<syn::TypePath>(s).map(drop)),
        (r#"x = "a + b""#, |s| read::<syn::Expr>(s).map(drop)),
        (r#"x = "f(1)""#, |s| read::<syn::ExprCall>(s).map(drop)),
        (r#"x = "pub""#, |s| read::<syn::Visibility>(s).map(drop)),
        (r#"x = "'a""#, |s| read::<syn::Lifetime>(s).map(drop)),
        (r#"x = "Clone""#, |s| {
            read::<Vec<syn::TypeParamBound>>(s).map(drop)
        }),
        (r#"x = "5""#, |s| read::<u8>(s).map(drop)),
        (r#"x = "1.5""#, |s| read::<f64>(s).map(drop)),
        (r#"x = "a""#, |s| read::<Option<String>>(s).map(drop)),
        (r#"x = "a""#, |s| read::<syn::LitStr>(s).map(drop)),
        (r#"x = "a""#, |s| {
            read::<feldane::util::SpannedValue<String>>(s).map(drop)
        }),
    ];
    for (plain, read) in cases {
        assert!(read(plain).is_ok(), "`{plain}` is read");
        let suffixed = format!("{plain}x");
        let error = read(&suffixed).unwrap_err();
        let literal = suffixed.trim_start_matches("x = ");
        assert_error(&suffixed, &error, &string, literal);
    }
}

#[test]
fn characters_and_bytes_refuse_a_suffix() {
    check_cases::<char>(
        &[
            ("x = 'c'", Ok("'c'")),
            (
                "x = 'c'x",
                Err((
                    "Unexpected suffix `x` on a char. Expected a char without a suffix.",
                    "'c'x",
                )),
            ),
        ],
        debug,
    );
    let lit = |src: &str| read::<syn::Lit>(src).map(|lit| tokens(&lit));
    for (src, a_kind) in [
        ("x = 'c'x", "a char"),
        ("x = b'c'x", "a byte"),
        (r#"x = b"s"x"#, "a byte string"),
        (r#"x = c"s"x"#, "a c string"),
        (r#"x = "s"x"#, "a string"),
    ] {
        // Any literal is taken as it was written, suffix and all ...
        assert_eq!(lit(src).unwrap(), src.trim_start_matches("x = "));
        // ... and a literal of one kind is its value, without a suffix.
        let error = match a_kind {
            "a char" => read::<syn::LitChar>(src).map(drop),
            "a byte" => read::<syn::LitByte>(src).map(drop),
            "a byte string" => read::<syn::LitByteStr>(src).map(drop),
            "a c string" => read::<syn::LitCStr>(src).map(drop),
            _ => read::<syn::LitStr>(src).map(drop),
        }
        .unwrap_err();
        let suffix = src.rsplit_once(['\'', '"']).unwrap().1;
        let message = suffix_message(suffix, a_kind);
        assert_error(src, &error, &message, src.trim_start_matches("x = "));
    }
    // A number's suffix is its own.
    check_cases::<syn::LitInt>(&[("x = 5ms", Ok("5ms"))], tokens);
    check_cases::<syn::LitFloat>(&[("x = 1.5em", Ok("1.5em"))], tokens);
}

#[test]
fn a_wrong_kind_of_literal_is_named_before_its_suffix() {
    check_cases::<String>(
        &[(
            "x = 'c'x",
            Err(("Unexpected type `char`. Expected a string.", "'c'x")),
        )],
        debug,
    );
    check_cases::<char>(
        &[(r#"x = "c"x"#, Err(("Unexpected type `string`", r#""c"x"#)))],
        debug,
    );
    check_cases::<bool>(
        &[(
            r#"x = "yes"x"#,
            Err(("Unknown literal value `yes`", r#""yes"x"#)),
        )],
        debug,
    );
}

#[test]
fn numbers_keep_number_type_suffixes_and_refuse_others() {
    // A number type's suffix gives the value whatever the type read.
    check_cases::<u16>(
        &[
            ("x = 5u8", Ok("5")),
            ("x = 5i64", Ok("5")),
            // A value out of range is said first.
            (
                "x = 70000ms",
                Err(("number too large to fit in target type", "70000ms")),
            ),
            (
                r#"x = "5"u8"#,
                Err((
                    "Unexpected suffix `u8` on a string. Expected a string without a suffix.",
                    r#""5"u8"#,
                )),
            ),
        ],
        debug,
    );
    check_cases::<f64>(
        &[
            ("x = 1.5f32", Ok("1.5")),
            ("x = 2f64", Ok("2.0")),
            ("x = 1u8", Ok("1.0")),
        ],
        debug,
    );
    // Any other suffix is refused rather than dropped.
    let refused = |suffix: &str, a_kind: &str| {
        format!(
            "Unexpected suffix `{suffix}` on {a_kind}. Expected a number without a suffix, or \
             with a number type's suffix such as `u8`."
        )
    };
    for (src, error, suffix, a_kind) in [
        ("x = 5ms", read::<u16>("x = 5ms").map(drop), "ms", "an int"),
        (
            "x = 0x1fms",
            read::<u16>("x = 0x1fms").map(drop),
            "ms",
            "an int",
        ),
        ("x = 5ms", read::<f32>("x = 5ms").map(drop), "ms", "an int"),
        (
            "x = 1.5em",
            read::<f64>("x = 1.5em").map(drop),
            "em",
            "a float",
        ),
        (
            "x = 1e3ms",
            read::<f64>("x = 1e3ms").map(drop),
            "ms",
            "a float",
        ),
    ] {
        let message = refused(suffix, a_kind);
        assert_error(
            src,
            &error.unwrap_err(),
            &message,
            src.trim_start_matches("x = "),
        );
    }
    // A negation that a macro's fragment hands over is read the same way.
    let src = "-5ms";
    let error = i32::from_expr(&parse(src)).unwrap_err();
    assert_error(src, &error, &refused("ms", "an int"), "5ms");
    assert_eq!(i32::from_expr(&parse("-5i32")).unwrap(), -5);
}

#[test]
fn the_elements_of_a_list_refuse_a_suffix_at_their_index() {
    let src = r#"x("a", "b"y)"#;
    let error = read::<Vec<String>>(src).unwrap_err();
    assert_error(
        src,
        &error,
        "Unexpected suffix `y` on a string. Expected a string without a suffix. at 1",
        r#""b"y"#,
    );
}

#[test]
fn c_strings_are_named_as_their_kind() {
    for src in [r#"x = c"s""#, r##"x = cr#"s"#"##] {
        let lit = src.trim_start_matches("x = ");
        let error = read::<String>(src).unwrap_err();
        assert_error(
            src,
            &error,
            "Unexpected type `c string`. Expected a string.",
            lit,
        );
        let error = read::<syn::Type>(src).unwrap_err();
        assert_error(src, &error, "Unexpected type `c string`", lit);
    }
}
