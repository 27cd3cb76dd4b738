//! Readers written out by hand in exactly the forms that the derives
//! generate, so that rustc proves every `::feldane::...` path, signature and
//! receiver they rely on, and the tests show how those pieces behave
//! together at run time.
// The code below keeps the exact shape of generated code, which lints would
// otherwise ask to simplify.
#![allow(
    dead_code,
    unused_assignments,
    clippy::match_single_binding,
    clippy::redundant_closure_call,
    clippy::needless_borrows_for_generic_args,
    clippy::manual_unwrap_or_default,
    clippy::single_match
)]

mod common;

use common::*;
use feldane::{FromDeriveInput, FromMeta, FromVariant};

/// `#[derive(FromMeta)] struct Opts { #[feldane(default)] verbose: bool,
/// name: String, #[feldane(multiple, rename = "value")] values: Vec<u8>,
/// #[feldane(flatten)] extra: Extra }`
#[derive(Debug)]
struct Opts {
    verbose: bool,
    name: String,
    values: Vec<u8>,
    extra: Extra,
}

#[derive(Debug, Default)]
struct Extra {
    level: Option<u8>,
}

impl ::feldane::FromMeta for Extra {
    fn from_list(__items: &[::feldane::export::NestedMeta]) -> ::feldane::Result<Self> {
        let mut level: (bool, ::feldane::export::Option<Option<u8>>) = (false, None);
        let mut __errors = ::feldane::Error::accumulator();
        for __item in __items {
            match *__item {
                ::feldane::export::NestedMeta::Meta(ref __inner) => {
                    let __name = ::feldane::util::path_to_string(__inner.path());
                    match &*::feldane::util::unraw_name(&__name) {
                        "level" => ::feldane::export::read_once(
                            &mut level,
                            &mut __errors,
                            __inner,
                            "level",
                            ::feldane::FromMeta::from_meta,
                        ),
                        _ => {
                            __errors.push(
                                ::feldane::Error::unknown_field_with_alts(&__name, &["level"])
                                    .with_span(__inner),
                            );
                        }
                    }
                }
                ::feldane::export::NestedMeta::Lit(ref __inner) => {
                    __errors
                        .push(::feldane::Error::unsupported_format("literal").with_span(__inner));
                }
            }
        }
        ::feldane::export::fill_missing(
            &mut level,
            &mut __errors,
            "level",
            <Option<u8> as ::feldane::FromMeta>::from_none,
        );
        __errors.finish()?;
        ::feldane::export::Ok(Self {
            level: level
                .1
                .expect("Uninitialized fields without defaults were already checked"),
        })
    }
}

impl ::feldane::FromMeta for Opts {
    fn from_list(__items: &[::feldane::export::NestedMeta]) -> ::feldane::Result<Self> {
        let mut verbose: (bool, ::feldane::export::Option<bool>) = (false, None);
        let mut name: (bool, ::feldane::export::Option<String>) = (false, None);
        let mut values: Vec<u8> = ::feldane::export::Default::default();
        let mut extra: (bool, ::feldane::export::Option<Extra>) = (false, None);
        let mut __flatten: Vec<::feldane::ast::NestedMeta> = vec![];
        let mut __errors = ::feldane::Error::accumulator();
        for __item in __items {
            match *__item {
                ::feldane::export::NestedMeta::Meta(ref __inner) => {
                    let __name = ::feldane::util::path_to_string(__inner.path());
                    match &*::feldane::util::unraw_name(&__name) {
                        "verbose" => ::feldane::export::read_once(
                            &mut verbose,
                            &mut __errors,
                            __inner,
                            "verbose",
                            ::feldane::FromMeta::from_meta,
                        ),
                        "name" => {
                            if !name.0 {
                                name = (
                                    true,
                                    __errors.handle(
                                        ::feldane::export::identity::<
                                            fn(&::syn::Meta) -> ::feldane::Result<_>,
                                        >(
                                            ::feldane::FromMeta::from_meta
                                        )(__inner)
                                        .map(|s: String| s.to_uppercase())
                                        .map_err(|e| e.with_span(&__inner).at("name")),
                                    ),
                                );
                            } else {
                                __errors.push(
                                    ::feldane::Error::duplicate_field("name").with_span(&__inner),
                                );
                            }
                        }
                        "value" => {
                            if let ::feldane::export::Some(__val) = ::feldane::export::read_nth(
                                &mut __errors,
                                __inner,
                                "value",
                                values.len(),
                                ::feldane::FromMeta::from_meta,
                            ) {
                                values.push(__val)
                            }
                        }
                        _ => {
                            __flatten.push(::feldane::ast::NestedMeta::Meta(__inner.clone()));
                        }
                    }
                }
                ::feldane::export::NestedMeta::Lit(ref __inner) => {
                    __errors
                        .push(::feldane::Error::unsupported_format("literal").with_span(__inner));
                }
            }
        }
        extra =
            (
                true,
                __errors.handle(::feldane::FromMeta::from_list(&__flatten).map_err(|e| {
                    e.add_sibling_alts_for_unknown_field(&["verbose", "name", "value"])
                })),
            );
        ::feldane::export::fill_missing(
            &mut name,
            &mut __errors,
            "name",
            <String as ::feldane::FromMeta>::from_none,
        );
        let _ = extra.0;
        __errors.finish()?;
        ::feldane::export::Ok(Self {
            verbose: if let Some(__val) = verbose.1 {
                __val
            } else {
                ::feldane::export::Default::default()
            },
            name: name
                .1
                .expect("Uninitialized fields without defaults were already checked"),
            values,
            extra: extra
                .1
                .expect("Uninitialized fields without defaults were already checked"),
        })
    }
}

#[test]
fn a_struct_reader_reads_its_fields() {
    let opts =
        read::<Opts>(r#"opts(name = "job", value = 1, level = 3, value = 2, verbose)"#).unwrap();
    assert!(opts.verbose);
    assert_eq!(opts.name, "JOB");
    assert_eq!(opts.values, [1, 2]);
    assert_eq!(opts.extra.level, Some(3));

    let opts = read::<Opts>(r#"opts(name = "x")"#).unwrap();
    assert!(!opts.verbose && opts.values.is_empty() && opts.extra.level.is_none());
}

#[test]
fn a_struct_reader_reports_every_problem_at_its_tokens() {
    let src = r#"opts(verbose, value = 1, nme = "x", value = "two", verbose = false, 7)"#;
    let error = read::<Opts>(src).unwrap_err();
    let leaves = error.into_vec();
    let shown: Vec<String> = leaves.iter().map(|e| e.to_string()).collect();
    assert_eq!(
        shown,
        [
            "invalid digit found in string. Expected a number. at value[1]",
            "Duplicate field `verbose`",
            "Unexpected meta-item format `literal`",
            "Unknown field: `nme`. Did you mean `name`?",
            "Missing field `name`",
        ]
    );
    assert_span(src, leaves[0].span(), r#""two""#);
    assert_span(src, leaves[1].span(), "verbose = false");
    assert_span(src, leaves[2].span(), "7");
    assert_span(src, leaves[3].span(), r#"nme = "x""#);
    assert!(!leaves[4].has_span());

    let compile_errors = syn::Error::from(read::<Opts>(src).unwrap_err());
    assert_eq!(compile_errors.into_iter().count(), 5);
}

/// `#[derive(FromMeta)] enum Mode { Fast, Level(u8), Named { n: u8 } }`
/// with `#[feldane(word)]` on `Fast`.
#[derive(Debug, PartialEq)]
enum Mode {
    Fast,
    Level(u8),
    Named { n: u8 },
}

impl ::feldane::FromMeta for Mode {
    fn from_list(__outer: &[::feldane::export::NestedMeta]) -> ::feldane::Result<Self> {
        match __outer.len() {
            0 => ::feldane::export::Err(::feldane::Error::too_few_items(1)),
            1 => {
                if let ::feldane::export::NestedMeta::Meta(ref __nested) = __outer[0] {
                    let __name = ::feldane::util::path_to_string(__nested.path());
                    match &*::feldane::util::unraw_name(&__name) {
                        "fast" => {
                            if let ::feldane::export::syn::Meta::Path(_) = *__nested {
                                ::feldane::export::Ok(Mode::Fast)
                            } else {
                                ::feldane::export::Err(::feldane::Error::unsupported_format(
                                    "non-path",
                                ))
                            }
                        }
                        "level" => ::feldane::export::Ok(Mode::Level(
                            ::feldane::FromMeta::from_meta(__nested).map_err(|e| e.at("level"))?,
                        )),
                        "named" => {
                            if let ::feldane::export::syn::Meta::List(ref __data) = *__nested {
                                let __items = ::feldane::export::NestedMeta::parse_meta_list(
                                    __data.tokens.clone(),
                                )?;
                                let __items = &__items;
                                let mut __errors = ::feldane::Error::accumulator();
                                let mut n: (bool, ::feldane::export::Option<u8>) = (false, None);
                                for __item in __items {
                                    if let ::feldane::export::NestedMeta::Meta(ref __inner) =
                                        *__item
                                    {
                                        match ::feldane::util::path_to_string(__inner.path())
                                            .as_str()
                                        {
                                            "n" => {
                                                n = (
                                                    true,
                                                    __errors.handle(
                                                        ::feldane::FromMeta::from_meta(__inner)
                                                            .map_err(|e| {
                                                                e.with_span(&__inner).at("n")
                                                            }),
                                                    ),
                                                );
                                            }
                                            __other => __errors.push(
                                                ::feldane::Error::unknown_field(__other)
                                                    .with_span(__inner),
                                            ),
                                        }
                                    }
                                }
                                if !n.0 {
                                    __errors.push(::feldane::Error::missing_field("n"));
                                }
                                __errors.finish().map_err(|e| e.at("named"))?;
                                ::feldane::export::Ok(Mode::Named {
                                    n: n.1.expect("checked"),
                                })
                            } else {
                                ::feldane::export::Err(::feldane::Error::unsupported_format(
                                    "non-list",
                                ))
                            }
                        }
                        _ => ::feldane::export::Err(
                            ::feldane::Error::unknown_field_with_alts(
                                &__name,
                                &["fast", "level", "named"],
                            )
                            .with_span(__nested),
                        ),
                    }
                } else {
                    ::feldane::export::Err(::feldane::Error::unsupported_format("literal"))
                }
            }
            _ => ::feldane::export::Err(::feldane::Error::too_many_items(1)),
        }
    }

    fn from_string(lit: &str) -> ::feldane::Result<Self> {
        match lit {
            "fast" => ::feldane::export::Ok(Mode::Fast),
            "level" => match <u8 as ::feldane::FromMeta>::from_none() {
                ::feldane::export::Some(__value) => ::feldane::export::Ok(Mode::Level(__value)),
                ::feldane::export::None => {
                    ::feldane::export::Err(::feldane::Error::unsupported_format("literal"))
                }
            },
            "named" => ::feldane::export::Err(::feldane::Error::unsupported_format("literal")),
            __other => ::feldane::export::Err(::feldane::Error::unknown_value(__other)),
        }
    }

    fn from_word() -> ::feldane::Result<Self> {
        ::feldane::export::identity::<fn() -> ::feldane::Result<Self>>(|| {
            ::feldane::export::Ok(Self::Fast)
        })()
    }

    fn from_none() -> ::feldane::export::Option<Self> {
        ::feldane::export::identity::<fn() -> ::feldane::export::Option<Self>>(|| None)()
    }
}

#[test]
fn an_enum_reader_selects_one_variant() {
    check_cases::<Mode>(
        &[
            ("mode", Ok("Fast")),
            (r#"mode = "fast""#, Ok("Fast")),
            ("mode(fast)", Ok("Fast")),
            ("mode(level = 3)", Ok("Level(3)")),
            ("mode(named(n = 4))", Ok("Named { n: 4 }")),
            (
                "mode()",
                Err(("Too few items: Expected at least 1", "mode()")),
            ),
            (
                "mode(fast, fast)",
                Err((
                    "Too many items: Expected no more than 1",
                    "mode(fast, fast)",
                )),
            ),
            (
                "mode(fast = 1)",
                Err(("Unexpected meta-item format `non-path`", "mode(fast = 1)")),
            ),
            (
                "mode(slow)",
                Err((
                    "Unknown field: `slow`. Available values: `fast`, `level`, `named`",
                    "slow",
                )),
            ),
            (
                "mode(fats)",
                Err(("Unknown field: `fats`. Did you mean `fast`?", "fats")),
            ),
            (
                "mode(level = 300)",
                Err(("number too large to fit in target type at level", "300")),
            ),
            (
                "mode(named(m = 1))",
                Err((
                    "Multiple errors: (Unknown field: `m`, Missing field `n`) at named",
                    "mode(named(m = 1))",
                )),
            ),
            (
                "mode(named(=))",
                Err(("expected identifier or literal", "=")),
            ),
            (
                r#"mode = "level""#,
                Err(("Unexpected meta-item format `literal`", r#""level""#)),
            ),
            (
                r#"mode = "slow""#,
                Err(("Unknown literal value `slow`", r#""slow""#)),
            ),
            (
                r#"mode("fast")"#,
                Err(("Unexpected meta-item format `literal`", r#"mode("fast")"#)),
            ),
        ],
        debug,
    );
    assert_eq!(Mode::from_none(), None);
}

/// `#[derive(FromMeta)] struct Wrapper(u8);`
#[derive(Debug)]
struct Wrapper(u8);

impl ::feldane::FromMeta for Wrapper {
    fn from_meta(__item: &::feldane::export::syn::Meta) -> ::feldane::Result<Self> {
        ::feldane::FromMeta::from_meta(__item)
            .map_err(|e| e.with_span(&__item))
            .map(Wrapper)
    }
}

#[test]
fn a_newtype_reader_hands_the_item_to_its_field() {
    check_cases::<Wrapper>(
        &[
            ("w = 5", Ok("Wrapper(5)")),
            ("w(1)", Err(("Unexpected meta-item format `list`", "w(1)"))),
        ],
        debug,
    );
}

/// `#[derive(FromVariant)] #[feldane(attributes(my), supports(named, unit))]
/// struct VariantOpts { ident: syn::Ident, fields: feldane::ast::Fields<syn::Field>, skip: bool }`
#[derive(Debug)]
struct VariantOpts {
    ident: syn::Ident,
    fields: ::feldane::ast::Fields<syn::Field>,
    skip: bool,
}

impl ::feldane::FromVariant for VariantOpts {
    fn from_variant(__variant: &::feldane::export::syn::Variant) -> ::feldane::Result<Self> {
        let mut __errors = ::feldane::Error::accumulator();
        let mut skip: (bool, ::feldane::export::Option<bool>) = (false, None);
        __errors.handle(
            ::feldane::util::ShapeSet::new(vec![
                ::feldane::util::Shape::Named,
                ::feldane::util::Shape::Unit,
            ])
            .check(&__variant.fields),
        );
        use ::feldane::ToTokens;
        for __attr in &__variant.attrs {
            match ::feldane::export::ToString::to_string(&__attr.path().clone().into_token_stream())
                .as_str()
            {
                "my" => match ::feldane::util::parse_attribute_to_meta_list(__attr) {
                    ::feldane::export::Ok(__data) => {
                        match ::feldane::export::NestedMeta::parse_meta_list(__data.tokens) {
                            ::feldane::export::Ok(ref __items) => {
                                if __items.is_empty() {
                                    continue;
                                }
                                for __item in __items {
                                    match *__item {
                                        ::feldane::export::NestedMeta::Meta(ref __inner) => {
                                            let __name =
                                                ::feldane::util::path_to_string(__inner.path());
                                            match __name.as_str() {
                                                "skip" => {
                                                    skip = (
                                                        true,
                                                        __errors.handle(
                                                            ::feldane::FromMeta::from_meta(__inner)
                                                                .map_err(|e| {
                                                                    e.with_span(&__inner).at("skip")
                                                                }),
                                                        ),
                                                    );
                                                }
                                                __other => {
                                                    __errors.push(
                                                        ::feldane::Error::unknown_field_with_alts(
                                                            __other,
                                                            &["skip"],
                                                        )
                                                        .with_span(__inner),
                                                    );
                                                }
                                            }
                                        }
                                        ::feldane::export::NestedMeta::Lit(ref __inner) => {
                                            __errors.push(
                                                ::feldane::Error::unsupported_format("literal")
                                                    .with_span(__inner),
                                            );
                                        }
                                    }
                                }
                            }
                            ::feldane::export::Err(__err) => {
                                __errors.push(__err.into());
                            }
                        }
                    }
                    ::feldane::export::Err(__err) => {
                        __errors.push(__err);
                    }
                },
                _ => {}
            }
        }
        __errors.finish()?;
        ::feldane::export::Ok(Self {
            ident: __variant.ident.clone(),
            fields: ::feldane::ast::Fields::try_from(&__variant.fields)?,
            skip: skip.1.unwrap_or_default(),
        })
    }
}

#[test]
fn a_variant_reader_checks_the_shape_and_reads_its_attribute() {
    let variant: syn::Variant = parse("#[my(skip)] #[other] A { x: u8 }");
    let opts = VariantOpts::from_variant(&variant).unwrap();
    assert_eq!(opts.ident, "A");
    assert!(opts.skip);
    assert!(opts.fields.is_struct());

    let src = "#[my] #[my(skp, 1)] #[my(=)] A(u8)";
    let error = VariantOpts::from_variant(&parse(src)).unwrap_err();
    let leaves = error.into_vec();
    let shown: Vec<String> = leaves.iter().map(|e| e.to_string()).collect();
    assert_eq!(
        shown,
        [
            "Unsupported shape `newtype`. Expected named fields, unit.",
            "Unknown field: `skp`. Did you mean `skip`?",
            "Unexpected meta-item format `literal`",
            "expected identifier or literal",
        ]
    );
    for (leaf, needle) in leaves.iter().zip(["(u8)", "skp", "1", "="]) {
        assert_span(src, leaf.span(), needle);
    }
}

/// `#[derive(FromDeriveInput)] #[feldane(supports(struct_named, enum_unit),
/// forward_attrs)] struct InputOpts { ident, generics, data, attrs }`
#[derive(Debug)]
struct InputOpts {
    ident: syn::Ident,
    generics: syn::Generics,
    data: ::feldane::ast::Data<VariantOpts, syn::Field>,
    attrs: Vec<syn::Attribute>,
}

impl ::feldane::FromDeriveInput for InputOpts {
    fn from_derive_input(__di: &::feldane::export::syn::DeriveInput) -> ::feldane::Result<Self> {
        let mut __errors = ::feldane::Error::accumulator();
        let mut __fwd_attrs: ::feldane::export::Vec<::feldane::export::syn::Attribute> = vec![];
        let mut attrs: ::feldane::export::Option<_> = None;
        use ::feldane::ToTokens;
        for __attr in &__di.attrs {
            match ::feldane::export::ToString::to_string(&__attr.path().clone().into_token_stream())
                .as_str()
            {
                _ => __fwd_attrs.push(__attr.clone()),
            }
        }
        attrs = ::feldane::export::Some(__fwd_attrs);
        #[allow(unused_variables)]
        fn __validate_body(__body: &::feldane::export::syn::Data) -> ::feldane::Result<()> {
            ::feldane::export::check_body(
                __body,
                ::feldane::util::ShapeSet::new(vec![::feldane::util::Shape::Named]),
                ::feldane::util::ShapeSet::new(vec![::feldane::util::Shape::Unit]),
            )
        }
        __errors.handle(__validate_body(&__di.data));
        __errors.finish()?;
        ::feldane::export::Ok(InputOpts {
            ident: __di.ident.clone(),
            generics: ::feldane::FromGenerics::from_generics(&__di.generics)?,
            data: ::feldane::ast::Data::try_from(&__di.data)?,
            attrs: attrs.expect("Uninitialized fields without defaults were already checked"),
        })
    }
}

/// `supports()` with nothing in it: every struct and enum is rejected.
fn validate_with_empty_sets(__body: &::feldane::export::syn::Data) -> ::feldane::Result<()> {
    let struct_check = ::feldane::util::ShapeSet::new(vec![]);
    let enum_check = ::feldane::util::ShapeSet::new(vec![]);
    match *__body {
        ::feldane::export::syn::Data::Enum(_) if enum_check.is_empty() => {
            ::feldane::export::Err(::feldane::Error::unsupported_shape_with_expected(
                "enum",
                &format!("struct with {}", struct_check),
            ))
        }
        _ => ::feldane::export::Ok(()),
    }
}

#[test]
fn a_derive_input_reader_checks_shapes_and_reads_the_body() {
    let input: syn::DeriveInput = parse("#[doc = \"x\"] struct S<T> { a: T }");
    let opts = InputOpts::from_derive_input(&input).unwrap();
    assert_eq!(opts.ident, "S");
    assert_eq!(opts.generics.params.len(), 1);
    assert_eq!(opts.attrs.len(), 1);
    assert!(opts.data.take_struct().unwrap().is_struct());

    let opts = InputOpts::from_derive_input(&parse("enum E { A, B }")).unwrap();
    assert_eq!(opts.data.take_enum().unwrap().len(), 2);

    let src = "enum E { A, B(u8), C { x: u8 }, D(u8, u8) }";
    let error = InputOpts::from_derive_input(&parse(src)).unwrap_err();
    let leaves = error.into_vec();
    let shown: Vec<String> = leaves.iter().map(|e| e.to_string()).collect();
    assert_eq!(
        shown,
        [
            "Unsupported shape `newtype`. Expected unit.",
            "Unsupported shape `named fields`. Expected unit.",
            "Unsupported shape `tuple`. Expected unit.",
        ]
    );
    for (leaf, needle) in leaves.iter().zip(["B", "C", "D"]) {
        assert_span(src, leaf.span(), needle);
    }

    let src = "struct S(u8);";
    let error = InputOpts::from_derive_input(&parse(src)).unwrap_err();
    assert_error(
        src,
        &error,
        "Unsupported shape `one unnamed field`. Expected named fields.",
        "",
    );

    let error = validate_with_empty_sets(&parse::<syn::DeriveInput>("enum E {}").data).unwrap_err();
    assert_eq!(
        error.to_string(),
        "Unsupported shape `enum`. Expected struct with no shape."
    );
}

/// `#[derive(FromAttributes)] #[feldane(attributes(my))] struct Attrs { n: Option<u8> }`
#[derive(Debug)]
struct Attrs {
    n: Option<u8>,
}

impl ::feldane::FromAttributes for Attrs {
    fn from_attributes(__di: &[::feldane::export::syn::Attribute]) -> ::feldane::Result<Self> {
        let mut __errors = ::feldane::Error::accumulator();
        let mut n: (bool, ::feldane::export::Option<Option<u8>>) = (false, None);
        use ::feldane::ToTokens;
        for __attr in __di {
            match ::feldane::export::ToString::to_string(&__attr.path().clone().into_token_stream())
                .as_str()
            {
                "my" => match ::feldane::util::parse_attribute_to_meta_list(__attr) {
                    ::feldane::export::Ok(__data) => {
                        match ::feldane::export::NestedMeta::parse_meta_list(__data.tokens) {
                            ::feldane::export::Ok(ref __items) => {
                                for __item in __items {
                                    if let ::feldane::export::NestedMeta::Meta(ref __inner) =
                                        *__item
                                    {
                                        if ::feldane::util::path_to_string(__inner.path()) == "n" {
                                            n = (
                                                true,
                                                __errors.handle(
                                                    ::feldane::FromMeta::from_meta(__inner)
                                                        .map_err(|e| e.with_span(&__inner).at("n")),
                                                ),
                                            );
                                        }
                                    }
                                }
                            }
                            ::feldane::export::Err(__err) => __errors.push(__err.into()),
                        }
                    }
                    ::feldane::export::Err(__err) => __errors.push(__err),
                },
                _ => {}
            }
        }
        if !n.0 {
            n.1 = <Option<u8> as ::feldane::FromMeta>::from_none();
        }
        __errors.finish()?;
        ::feldane::export::Ok(Attrs {
            n: n.1.expect("checked"),
        })
    }
}

#[test]
fn an_attributes_reader_reads_a_slice_of_attributes() {
    let input: syn::DeriveInput = parse("#[my(n = 4)] #[x] struct S;");
    let attrs = <Attrs as ::feldane::FromAttributes>::from_attributes(&input.attrs).unwrap();
    assert_eq!(attrs.n, Some(4));
    let none = <Attrs as ::feldane::FromAttributes>::from_attributes(&[]).unwrap();
    assert_eq!(none.n, None);
}
