//! `#[derive(FromDeriveInput)]` read from real derive inputs: magic fields,
//! the attribute loop, forwarding, `from_ident`, shape checks, newtype
//! delegation and generic option structs.

#![deny(warnings)]
#![allow(dead_code)]

mod derive_support;

use derive_support::{at, reported, unspanned, Reported};
use feldane::ast::{Data, Style};
use feldane::{Error, FromDeriveInput, FromField, FromMeta, Result};
use quote::ToTokens;

fn input(src: &str) -> syn::DeriveInput {
    syn::parse_str(src).unwrap_or_else(|e| panic!("`{src}` is no derive input: {e}"))
}

fn read<T: FromDeriveInput>(src: &str) -> Result<T> {
    T::from_derive_input(&input(src))
}

fn errors<T: FromDeriveInput + std::fmt::Debug>(src: &str) -> Vec<Reported> {
    match read::<T>(src) {
        Ok(value) => panic!("`{src}` was read as {value:?}, expected errors"),
        Err(e) => reported(e),
    }
}

fn text<T: ToTokens>(node: &T) -> String {
    node.to_token_stream().to_string()
}

#[derive(Debug, FromField)]
#[feldane(attributes(my_attr))]
struct FieldOpts {
    ident: Option<syn::Ident>,
    ty: syn::Type,
    rename: Option<String>,
}

#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(my_attr), forward_attrs(doc, allow))]
struct Receiver {
    // The magic fields in another order than the generated struct literal's.
    data: Data<syn::Variant, FieldOpts>,
    attrs: Vec<syn::Attribute>,
    vis: syn::Visibility,
    generics: syn::Generics,
    ident: syn::Ident,
    name: Option<String>,
    #[feldane(default)]
    verbose: bool,
}

#[test]
fn magic_fields_take_the_inputs_parts_and_readable_fields_the_listed_attributes() {
    let r: Receiver = read(
        r#"#[my_attr(name = "n")] #[doc = "one"] #[other(x)] #[allow(unused)] #[my_attr(verbose)]
           pub(crate) struct S<T: Clone> where T: Copy { #[my_attr(rename = "y")] a: T, b: u8 }"#,
    )
    .unwrap();
    assert_eq!(r.ident, "S");
    assert_eq!(text(&r.vis), "pub (crate)");
    assert_eq!(text(&r.generics.params), "T : Clone");
    assert_eq!(text(&r.generics.where_clause), "where T : Copy");
    assert_eq!(r.name.as_deref(), Some("n"));
    assert!(r.verbose);
    // Only the attributes of the filter, in source order; read ones never.
    let forwarded: Vec<String> = r.attrs.iter().map(text).collect();
    assert_eq!(forwarded, ["# [doc = \"one\"]", "# [allow (unused)]"]);
    // The body is read with the nested FromField reader.
    let fields = r.data.take_struct().unwrap();
    assert_eq!(fields.style, Style::Struct);
    let fields: Vec<_> = fields.into_iter().collect();
    assert_eq!(fields.len(), 2);
    assert_eq!(fields[0].ident.as_ref().unwrap(), "a");
    assert_eq!(text(&fields[0].ty), "T");
    assert_eq!(fields[0].rename.as_deref(), Some("y"));
    assert_eq!(fields[1].rename, None);
}

#[test]
fn an_enum_input_gives_its_variants_to_data() {
    let r: Receiver = read("enum E { A, B(u8), C { x: u8 } }").unwrap();
    let names: Vec<String> = r
        .data
        .take_enum()
        .unwrap()
        .iter()
        .map(|v| v.ident.to_string())
        .collect();
    assert_eq!(names, ["A", "B", "C"]);
    assert_eq!(text(&r.vis), "");
    assert!(r.attrs.is_empty());
}

#[test]
fn errors_of_every_attribute_are_reported_together_at_their_tokens() {
    let src = r#"#[my_attr(nmae = "a")] #[my_attr] #[my_attr = 3] #[my_attr(name = 1)] #[my_attr(, x)] #[my_attr(verbose, verbose)] struct S;"#;
    assert_eq!(
        errors::<Receiver>(src),
        vec![
            at(
                "Unknown field: `nmae`. Did you mean `name`?",
                src,
                "nmae",
                0
            ),
            at(
                "Unexpected meta-item format `name-value`. Expected a list such as `my_attr(...)`.",
                src,
                "3",
                0
            ),
            at(
                "Unexpected type `int`. Expected a string. at name",
                src,
                "1",
                0
            ),
            at("expected identifier or literal", src, ",", 0),
            at("Duplicate field `verbose`", src, "verbose", 1),
        ]
    );
}

#[test]
fn the_attribute_loop_skips_empty_lists_and_reads_repeated_attributes_in_order() {
    let r: Receiver =
        read(r#"#[my_attr()] #[my_attr(verbose)] #[my_attr()] #[my_attr(name = "x")] struct S;"#)
            .unwrap();
    assert!(r.verbose);
    assert_eq!(r.name.as_deref(), Some("x"));

    // A keyword in two attributes is a duplicate; the first value stays.
    let src = r#"#[my_attr(name = "a")] #[my_attr(name = "b")] struct S;"#;
    assert_eq!(
        errors::<Receiver>(src),
        vec![at("Duplicate field `name`", src, "name", 1)]
    );
}

#[test]
fn listed_names_are_compared_whole_and_with_case() {
    // Neither `My_attr` nor `my_attr2` nor `x::my_attr` is read, nor does it
    // reach the forwarding filter.
    let r: Receiver = read(
        r#"#[My_attr(name = "a")] #[my_attr2(name = "b")] #[x::my_attr(name = "c")] struct S;"#,
    )
    .unwrap();
    assert_eq!(r.name, None);
    assert!(r.attrs.is_empty());
}

/// Names of several segments match the attributes written with that path.
#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(tool::opts), forward_attrs(rustfmt::skip))]
struct ToolAttrs {
    attrs: Vec<syn::Attribute>,
    level: Option<u8>,
}

#[test]
fn listed_names_of_several_segments_match_paths_of_several_segments() {
    let r: ToolAttrs =
        read("#[tool::opts(level = 2)] #[opts(level = 3)] #[rustfmt::skip] #[skip] struct S;")
            .unwrap();
    assert_eq!(r.level, Some(2));
    let forwarded: Vec<String> = r.attrs.iter().map(text).collect();
    assert_eq!(forwarded, ["# [rustfmt :: skip]"]);
}

#[derive(Debug, FromDeriveInput)]
#[feldane(forward_attrs)]
struct ForwardAll {
    attrs: Vec<syn::Attribute>,
}

#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(my_attr), forward_attrs)]
struct ReadAndForwardAll {
    attrs: Vec<syn::Attribute>,
    #[feldane(default)]
    verbose: bool,
}

#[derive(Debug, FromDeriveInput)]
#[feldane(forward_attrs())]
struct ForwardNone {
    attrs: Vec<syn::Attribute>,
}

#[test]
fn forward_attrs_as_a_word_forwards_everything_not_read() {
    let src = "#[doc = \"d\"] #[my_attr(verbose)] #[serde(rename = \"x\")] #[inline] struct S;";
    let all: ForwardAll = read(src).unwrap();
    let forwarded: Vec<String> = all.attrs.iter().map(text).collect();
    assert_eq!(
        forwarded,
        [
            "# [doc = \"d\"]",
            "# [my_attr (verbose)]",
            "# [serde (rename = \"x\")]",
            "# [inline]"
        ]
    );

    // A read attribute is never forwarded.
    let read_too: ReadAndForwardAll = read(src).unwrap();
    assert!(read_too.verbose);
    assert_eq!(read_too.attrs.len(), 3);

    let none: ForwardNone = read(src).unwrap();
    assert!(none.attrs.is_empty());
}

fn doc_lines(attrs: Vec<syn::Attribute>) -> Result<Vec<String>> {
    let mut errors = Error::accumulator();
    let mut lines = Vec::new();
    for attr in &attrs {
        match &attr.meta {
            syn::Meta::NameValue(nv) => lines.push(nv.value.to_token_stream().to_string()),
            other => errors.push(Error::custom("not a doc line").with_span(other)),
        }
    }
    errors.finish_with(lines)
}

fn count_fields(body: &syn::Data) -> Result<usize> {
    match body {
        syn::Data::Struct(s) => Ok(s.fields.len()),
        _ => Err(Error::custom("structs only")),
    }
}

#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(my_attr), forward_attrs(doc))]
struct Converted {
    #[feldane(with = doc_lines)]
    attrs: Vec<String>,
    #[feldane(with = count_fields)]
    data: usize,
    name: String,
}

#[test]
fn with_functions_convert_the_forwarded_attributes_and_the_body() {
    let c: Converted =
        read(r#"#[doc = "a"] #[my_attr(name = "n")] #[doc = "b"] struct S { x: u8, y: u8 }"#)
            .unwrap();
    assert_eq!(c.attrs, ["\"a\"", "\"b\""]);
    assert_eq!(c.data, 2);
    assert_eq!(c.name, "n");
}

// The same readers declared by a macro, the functions given as fragments.
macro_rules! converted_from_fragments {
    ($name:ident, $attrs:path, $data:expr) => {
        #[derive(Debug, FromDeriveInput)]
        #[feldane(attributes(my_attr), forward_attrs(doc))]
        struct $name {
            #[feldane(with = $attrs)]
            attrs: Vec<String>,
            #[feldane(with = $data)]
            data: usize,
        }
    };
}

converted_from_fragments!(ConvertedByMacro, doc_lines, count_fields);

#[test]
fn with_functions_from_macro_fragments() {
    let c: ConvertedByMacro = read(r#"#[doc = "a"] struct S { x: u8 }"#).unwrap();
    assert_eq!((c.attrs, c.data), (vec!["\"a\"".to_string()], 1));
}

#[test]
fn a_failing_attrs_function_is_reported_with_the_other_errors() {
    let src = "#[doc(hidden)] enum E {}";
    assert_eq!(
        errors::<Converted>(src),
        vec![
            at("not a doc line", src, "doc", 0),
            unspanned("Missing field `name`"),
        ]
    );
}

#[test]
fn a_failing_data_function_is_returned_after_the_checked_errors() {
    // With the attribute errors present, only they are reported.
    assert_eq!(
        errors::<Converted>("enum E {}"),
        vec![unspanned("Missing field `name`")]
    );
    // Once they pass, the body's error comes back alone.
    assert_eq!(
        errors::<Converted>(r#"#[my_attr(name = "n")] enum E {}"#),
        vec![unspanned("structs only")]
    );
}

#[test]
fn errors_of_the_nested_body_readers_are_located_at_their_field() {
    let src = r#"struct S { #[my_attr(renam = "x")] a: u8 }"#;
    let e = read::<Receiver>(src).unwrap_err();
    assert_eq!(
        reported(e),
        vec![at(
            "Unknown field: `renam`. Did you mean `rename`? at a",
            src,
            "renam",
            0
        )]
    );
}

/// The default of the whole struct is built from the input's identifier.
#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(my_attr), from_ident)]
struct Named {
    ident: syn::Ident,
    name: String,
    retries: u8,
}

impl From<syn::Ident> for Named {
    fn from(ident: syn::Ident) -> Self {
        Named {
            name: format!("{ident}-default"),
            retries: 3,
            ident,
        }
    }
}

#[test]
fn from_ident_fills_absent_fields_from_the_identifiers_conversion() {
    let n: Named = read("#[my_attr(retries = 5)] struct Thing;").unwrap();
    assert_eq!(n.ident, "Thing");
    assert_eq!(n.name, "Thing-default");
    assert_eq!(n.retries, 5);
}

#[derive(Debug, FromDeriveInput)]
#[feldane(supports(struct_named, struct_unit))]
struct NamedOrUnit {
    ident: syn::Ident,
}

#[derive(Debug, FromDeriveInput)]
#[feldane(supports(struct_any, enum_unit))]
struct AnyStructUnitEnum {}

#[derive(Debug, FromDeriveInput)]
#[feldane(supports(enum_any))]
struct EnumsOnly {}

#[derive(Debug, FromDeriveInput)]
#[feldane(supports(any))]
struct Anything {}

#[derive(Debug, FromDeriveInput)]
#[feldane(supports())]
struct Nothing {}

#[test]
fn supports_accepts_the_listed_shapes() {
    let cases: &[(&str, [bool; 5])] = &[
        // NamedOrUnit, AnyStructUnitEnum, EnumsOnly, Anything, Nothing
        ("struct S { a: u8 }", [true, true, false, true, false]),
        ("struct S;", [true, true, false, true, false]),
        ("struct S(u8);", [false, true, false, true, false]),
        ("struct S(u8, u16);", [false, true, false, true, false]),
        ("enum E { A, B }", [false, true, true, true, false]),
        ("enum E { A, B(u8) }", [false, false, true, true, false]),
        ("enum E {}", [false, true, true, true, false]),
    ];
    for (src, expected) in cases {
        let got = [
            read::<NamedOrUnit>(src).is_ok(),
            read::<AnyStructUnitEnum>(src).is_ok(),
            read::<EnumsOnly>(src).is_ok(),
            read::<Anything>(src).is_ok(),
            read::<Nothing>(src).is_ok(),
        ];
        assert_eq!(&got, expected, "{src}");
    }
}

#[test]
fn supports_reports_the_wrong_kind_once_and_every_rejected_variant() {
    let src = "enum E { A, B(u8) }";
    assert_eq!(
        errors::<NamedOrUnit>(src),
        vec![unspanned(
            "Unsupported shape `enum`. Expected struct with named fields, unit."
        )]
    );
    let src = "struct S(u8);";
    assert_eq!(
        errors::<NamedOrUnit>(src),
        vec![unspanned(
            "Unsupported shape `one unnamed field`. Expected named fields, unit."
        )]
    );
    let src = "struct S { a: u8 }";
    assert_eq!(
        errors::<EnumsOnly>(src),
        vec![unspanned(
            "Unsupported shape `struct`. Expected enum with named fields, tuple, newtype, unit."
        )]
    );
    let src = "enum E { A, B(u8), C { x: u8 }, D }";
    assert_eq!(
        errors::<AnyStructUnitEnum>(src),
        vec![
            at("Unsupported shape `newtype`. Expected unit.", src, "B", 0),
            at(
                "Unsupported shape `named fields`. Expected unit.",
                src,
                "C",
                0
            ),
        ]
    );
}

#[test]
fn supports_rejects_a_union_at_the_derive_naming_what_is_accepted() {
    let src = "pub union U { a: u8, b: f32 }";
    let cases: [(&str, Vec<Reported>); 4] = [
        ("struct with named fields, unit", errors::<NamedOrUnit>(src)),
        (
            "enum with named fields, tuple, newtype, unit",
            errors::<EnumsOnly>(src),
        ),
        (
            "struct with named fields, tuple, newtype, unit or enum with unit",
            errors::<AnyStructUnitEnum>(src),
        ),
        (
            "struct with no shape or enum with no shape",
            errors::<Nothing>(src),
        ),
    ];
    for (expected, got) in cases {
        let message = format!("Unsupported shape `union`. Expected {expected}.");
        assert_eq!(got, vec![unspanned(&message)]);
    }
    // `any` takes every body without looking at it.
    assert!(read::<Anything>(src).is_ok());
}

#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(my_attr), supports(struct_named))]
struct ShapeAndAttrs {
    name: String,
}

#[test]
fn a_wrong_shape_is_reported_with_the_attribute_errors() {
    let src = "#[my_attr(nme = 1)] struct S(u8);";
    assert_eq!(
        errors::<ShapeAndAttrs>(src),
        vec![
            at("Unknown field: `nme`. Did you mean `name`?", src, "nme", 0),
            unspanned("Unsupported shape `one unnamed field`. Expected named fields."),
            unspanned("Missing field `name`"),
        ]
    );
}

/// A newtype hands the whole input to its inner type.
#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(ignored), supports(enum_any))]
struct Wrapper(Receiver);

/// Also when the inner type is a parameter, which then reads the input.
#[derive(Debug, FromDeriveInput)]
#[feldane(map = Generic::checked)]
struct Generic<T>(T);

impl<T> Generic<T> {
    fn checked(self) -> Self {
        self
    }
}

#[test]
fn a_newtype_delegates_whatever_its_options() {
    let w: Wrapper = read(r#"#[my_attr(name = "n")] struct S;"#).unwrap();
    assert_eq!(w.0.name.as_deref(), Some("n"));
    let src = "#[my_attr(bad)] struct S;";
    assert_eq!(
        errors::<Wrapper>(src),
        vec![at(
            "Unknown field: `bad`. Available values: `name`, `verbose`",
            src,
            "bad",
            0
        )]
    );

    let g: Generic<syn::DeriveInput> = read("struct Inner;").unwrap();
    assert_eq!(g.0.ident, "Inner");
    let g: Generic<Receiver> = read(r#"#[my_attr(name = "m")] struct S;"#).unwrap();
    assert_eq!(g.0.name.as_deref(), Some("m"));
}

/// The readable field's type parameter is bounded by `FromMeta`; the one only
/// a magic field mentions is not.
#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(my_attr))]
struct Options<T, F: FromField> {
    data: Data<(), F>,
    value: T,
    #[feldane(multiple)]
    extra: Vec<T>,
}

#[test]
fn generic_option_structs_read_their_parameters_values() {
    let o: Options<u16, syn::Field> =
        read("#[my_attr(value = 7, extra = 1, extra = 2)] struct S { a: u8 }").unwrap();
    assert_eq!(o.value, 7);
    assert_eq!(o.extra, [1, 2]);
    assert_eq!(o.data.take_struct().unwrap().len(), 1);

    let o: Options<String, ()> = read(r#"#[my_attr(value = "s")] struct S(u8, u8);"#).unwrap();
    assert_eq!(o.value, "s");
}

/// The container transform runs on the built value.
#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(my_attr), and_then = Checked::validate)]
struct Checked {
    ident: syn::Ident,
    limit: u8,
}

impl Checked {
    fn validate(self) -> Result<Self> {
        if self.limit == 0 {
            return Err(Error::custom(format!("{} needs a limit", self.ident)));
        }
        Ok(self)
    }
}

#[test]
fn and_then_checks_the_built_value() {
    assert_eq!(
        read::<Checked>("#[my_attr(limit = 2)] struct S;")
            .unwrap()
            .limit,
        2
    );
    assert_eq!(
        errors::<Checked>("#[my_attr(limit = 0)] struct S;"),
        vec![unspanned("S needs a limit")]
    );
}

/// The reader of a type with a FromMeta field reads nested lists too.
#[derive(Debug, Default, FromMeta)]
struct Limits {
    low: u8,
    high: u8,
}

#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(my_attr))]
struct Nested {
    #[feldane(default)]
    limits: Limits,
}

/// A flattened field takes the items of every listed attribute that no other
/// field claims.
#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(my_attr, limits))]
struct Flattened {
    name: Option<String>,
    #[feldane(flatten)]
    limits: Limits,
}

#[test]
fn a_flattened_field_reads_the_unclaimed_items_of_all_attributes() {
    let f: Flattened =
        read(r#"#[my_attr(low = 1, name = "n")] #[limits(high = 9)] struct S;"#).unwrap();
    assert_eq!(f.name.as_deref(), Some("n"));
    assert_eq!((f.limits.low, f.limits.high), (1, 9));

    let src = "#[my_attr(low = 1, hihg = 2)] struct S;";
    assert_eq!(
        errors::<Flattened>(src),
        vec![
            at(
                "Unknown field: `hihg`. Did you mean `high`?",
                src,
                "hihg",
                0
            ),
            unspanned("Missing field `high`"),
        ]
    );
}

#[test]
fn nested_errors_are_located_under_the_field_name() {
    let src = "#[my_attr(limits(low = 1, high = 300))] struct S;";
    assert_eq!(
        errors::<Nested>(src),
        vec![at(
            "number too large to fit in target type at limits/high",
            src,
            "300",
            0
        )]
    );
    let n: Nested = read("#[my_attr(limits(low = 1, high = 3))] struct S;").unwrap();
    assert_eq!((n.limits.low, n.limits.high), (1, 3));
}
