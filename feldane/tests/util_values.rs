//! `Ignored`, `Override` and `WithOriginal`: by hand and as the fields of
//! derived readers.

#![deny(warnings)]

mod common;

use common::*;
use feldane::ast::Data;
use feldane::util::{Ignored, Override, SpannedValue, WithOriginal};
use feldane::{
    FromAttributes, FromDeriveInput, FromField, FromGenerics, FromMeta, FromTypeParam, FromVariant,
};

fn derive_input(src: &str) -> syn::DeriveInput {
    parse(src)
}

#[test]
fn ignored_reads_every_form_and_every_node() {
    for src in [
        "x",
        "x(a, b = 1, \"c\")",
        "x = 1",
        "x = a + b",
        "x = \"s\"",
        "x = 'c'",
        "x = true",
    ] {
        assert_eq!(read::<Ignored>(src).unwrap(), Ignored, "`{src}`");
    }
    assert_eq!(Ignored::from_none(), Some(Ignored));
    // The elements of a list, bare literals included.
    assert_eq!(read::<Vec<Ignored>>("x(a, 1, b(c))").unwrap().len(), 3);

    let input = derive_input("#[a(b)] enum E { V(u8) }");
    assert_eq!(Ignored::from_derive_input(&input).unwrap(), Ignored);
    let syn::Data::Enum(body) = &input.data else {
        unreachable!()
    };
    let variant = &body.variants[0];
    assert_eq!(Ignored::from_variant(variant).unwrap(), Ignored);
    assert_eq!(
        Ignored::from_field(variant.fields.iter().next().unwrap()).unwrap(),
        Ignored
    );
    assert_eq!(
        Ignored::from_type_param(&parse("T: Clone")).unwrap(),
        Ignored
    );
    assert_eq!(Ignored::from_attributes(&input.attrs).unwrap(), Ignored);
    assert_eq!(Ignored::from_generics(&input.generics).unwrap(), Ignored);
}

#[derive(Debug, FromField)]
#[feldane(attributes(opt))]
struct NamedField {
    ident: Option<syn::Ident>,
    #[feldane(default)]
    skip: bool,
}

/// A struct-only derive: the variants are never read.
#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(opt), supports(struct_named))]
struct StructOnly {
    data: Data<Ignored, NamedField>,
    #[feldane(default)]
    legacy: Option<Ignored>,
}

#[test]
fn ignored_variants_in_the_body_of_a_struct_only_derive() {
    let read = StructOnly::from_derive_input(&derive_input(
        "#[opt(legacy(anything = 1, at_all))] struct S { #[opt(skip)] a: u8, b: u8 }",
    ))
    .unwrap();
    assert_eq!(read.legacy, Some(Ignored));
    let fields = read.data.take_struct().unwrap();
    let names: Vec<_> = fields
        .iter()
        .map(|f| (f.ident.as_ref().unwrap().to_string(), f.skip))
        .collect();
    assert_eq!(names, [("a".to_owned(), true), ("b".to_owned(), false)]);

    let error = StructOnly::from_derive_input(&derive_input("enum E { A }")).unwrap_err();
    assert!(
        error.to_string().starts_with("Unsupported shape `enum`"),
        "{error}"
    );
}

#[derive(Debug, FromMeta)]
struct Naming {
    rename: Override<String>,
    #[feldane(default)]
    prefix: Override<String>,
    case: Option<Override<feldane::util::CaseRule>>,
}

#[test]
fn override_is_inherit_as_a_word_and_explicit_with_a_value() {
    check_cases::<Override<u8>>(
        &[
            ("x", Ok("Inherit")),
            ("x = 3", Ok("Explicit(3)")),
            (r#"x = "4""#, Ok("Explicit(4)")),
            (
                "x = 300",
                Err(("number too large to fit in target type", "300")),
            ),
            ("x(1)", Err(("Unexpected meta-item format `list`", "x(1)"))),
            ("x = a", Err(("Unexpected type `path`", "a"))),
        ],
        debug,
    );
    // A list is the inner type's when it reads one.
    check_cases::<Override<Vec<u8>>>(
        &[("x", Ok("Inherit")), ("x(1, 2)", Ok("Explicit([1, 2])"))],
        debug,
    );
    // Elements of a list and of an array: a bare literal is explicit.
    check_cases::<Vec<Override<u8>>>(
        &[
            ("x(1, a, b = 2)", Ok("[Explicit(1), Inherit, Explicit(2)]")),
            ("x = [1, 2]", Ok("[Explicit(1), Explicit(2)]")),
        ],
        debug,
    );
    assert_eq!(<Override<u8>>::from_none(), None);

    let n: Naming = read(r#"n(rename, case = "snake_case")"#).unwrap();
    assert!(n.rename.is_inherit());
    assert_eq!(n.prefix, Override::Inherit);
    assert_eq!(
        n.case,
        Some(Override::Explicit(feldane::util::CaseRule::SnakeCase))
    );
    let n: Naming = read(r#"n(rename = "r", prefix = "p", case)"#).unwrap();
    assert_eq!(n.rename.explicit().as_deref(), Some("r"));
    assert_eq!(n.prefix.to_string(), "p");
    assert_eq!(n.case, Some(Override::Inherit));
    let n: Naming = read(r#"n(rename)"#).unwrap();
    assert_eq!(n.case, None);

    let src = r#"n(rename = 1, prefix(x))"#;
    let errors = read::<Naming>(src).unwrap_err().into_vec();
    assert_eq!(errors.len(), 2);
    assert_error(
        src,
        &errors[0],
        "Unexpected type `int`. Expected a string. at rename",
        "1",
    );
    assert_error(
        src,
        &errors[1],
        "Unexpected meta-item format `list` at prefix",
        "prefix(x)",
    );
    let src = "n(prefix)";
    let error = read::<Naming>(src).unwrap_err();
    assert_error(src, &error, "Missing field `rename`", "n(prefix)");
}

#[test]
fn override_helpers() {
    let mut explicit = Override::Explicit(2u8);
    let inherit = Override::<u8>::Inherit;
    assert!(explicit.is_explicit() && !explicit.is_inherit());
    assert!(inherit.is_inherit() && !inherit.is_explicit());
    assert_eq!(explicit.as_ref(), Override::Explicit(&2));
    if let Override::Explicit(value) = explicit.as_mut() {
        *value += 1;
    }
    assert_eq!(explicit, Override::Explicit(3));
    assert_eq!(explicit.map(|v| v * 2), Override::Explicit(6));
    assert_eq!(inherit.map(|v| v * 2), Override::Inherit);
    assert_eq!(explicit.unwrap_or(9), 3);
    assert_eq!(inherit.unwrap_or(9), 9);
    assert_eq!(inherit.unwrap_or_else(|| 8), 8);
    assert_eq!(inherit.unwrap_or_default(), 0);
    assert_eq!(explicit.explicit(), Some(3));
    assert_eq!(inherit.explicit(), None);
    assert_eq!(Option::<u8>::from(explicit), Some(3));
    assert_eq!(Override::from(5u8), Override::Explicit(5));
    assert_eq!(Override::<u8>::default(), Override::Inherit);
    assert_eq!(explicit.to_string(), "3");
    assert_eq!(inherit.to_string(), "inherit");
}

#[derive(Debug, PartialEq, FromMeta)]
struct Limits {
    min: u32,
    #[feldane(default)]
    max: Option<u32>,
}

#[derive(Debug, FromMeta)]
struct Checks {
    limits: WithOriginal<Limits, syn::Meta>,
    #[feldane(multiple)]
    check: Vec<WithOriginal<syn::Path, SpannedValue<syn::Expr>>>,
}

#[test]
fn with_original_reads_one_value_twice() {
    let src = "c(limits(min = 1), check = a::b, check = c)";
    let c: Checks = read(src).unwrap();
    assert_eq!(c.limits.parsed, Limits { min: 1, max: None });
    assert_eq!(tokens(&c.limits.original), "limits (min = 1)");
    assert_eq!(c.check.len(), 2);
    assert_eq!(tokens(&c.check[0].parsed), "a :: b");
    assert_span(src, c.check[1].original.span(), "check = ‸c");

    // Both readers fail: both errors, each at its tokens.
    let src = "x = 1 + 2";
    let errors = read::<WithOriginal<syn::Path, u8>>(src)
        .unwrap_err()
        .into_vec();
    assert_eq!(errors.len(), 2);
    assert_error(src, &errors[0], "Unexpected type `binary`", "1 + 2");
    assert_error(src, &errors[1], "Unexpected type `binary`", "1 + 2");
    // One fails: its error alone.
    let src = "c(limits(max = 2))";
    let error = read::<Checks>(src).unwrap_err();
    assert_error(
        src,
        &error,
        "Missing field `min` at limits",
        "limits(max = 2)",
    );

    // Absent: a value only when both sides have one.
    assert!(<WithOriginal<Option<u8>, Option<syn::Meta>>>::from_none().is_some());
    assert!(<WithOriginal<Option<u8>, syn::Meta>>::from_none().is_none());
    assert_eq!(
        WithOriginal::new(1, "one"),
        WithOriginal {
            parsed: 1,
            original: "one"
        }
    );
}

#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(opt))]
struct InputOpts {
    ident: syn::Ident,
    #[feldane(default)]
    name: Option<String>,
}

#[derive(Debug, FromVariant)]
#[feldane(attributes(opt))]
struct VariantOpts {
    ident: syn::Ident,
    #[feldane(default)]
    skip: bool,
}

#[derive(Debug, FromTypeParam)]
#[feldane(attributes(opt))]
struct ParamOpts {
    ident: syn::Ident,
}

#[derive(Debug, FromAttributes)]
#[feldane(attributes(opt))]
struct AttrOpts {
    #[feldane(default)]
    level: u8,
}

#[test]
fn with_original_reads_every_kind_of_node() {
    let input = derive_input(r#"#[opt(name = "n")] enum E<T> { #[opt(skip)] V(T) }"#);
    let read: WithOriginal<InputOpts, syn::DeriveInput> =
        WithOriginal::from_derive_input(&input).unwrap();
    assert_eq!(read.parsed.ident, "E");
    assert_eq!(read.parsed.name.as_deref(), Some("n"));
    assert_eq!(read.original, input);

    let syn::Data::Enum(body) = &input.data else {
        unreachable!()
    };
    let variant: WithOriginal<VariantOpts, syn::Variant> =
        WithOriginal::from_variant(&body.variants[0]).unwrap();
    assert!(variant.parsed.skip);
    assert_eq!(variant.parsed.ident, "V");
    assert_eq!(variant.original.ident, "V");

    let field = body.variants[0].fields.iter().next().unwrap();
    let field: WithOriginal<NamedField, syn::Field> = WithOriginal::from_field(field).unwrap();
    assert!(field.parsed.ident.is_none());
    assert_eq!(tokens(&field.original.ty), "T");

    let param: WithOriginal<ParamOpts, syn::TypeParam> =
        WithOriginal::from_type_param(&parse("T: Clone")).unwrap();
    assert_eq!(param.parsed.ident, "T");
    assert_eq!(tokens(&param.original), "T : Clone");

    let attrs = derive_input("#[opt(level = 3)] #[doc = \"d\"] struct S;").attrs;
    let read: WithOriginal<AttrOpts, Vec<syn::Attribute>> =
        WithOriginal::from_attributes(&attrs).unwrap();
    assert_eq!(read.parsed.level, 3);
    assert_eq!(read.original.len(), 2);

    let attrs = derive_input("#[opt(level = 300)] struct S;").attrs;
    let error = <WithOriginal<AttrOpts, Vec<syn::Attribute>>>::from_attributes(&attrs).unwrap_err();
    assert_eq!(
        error.to_string(),
        "number too large to fit in target type at level"
    );
}
