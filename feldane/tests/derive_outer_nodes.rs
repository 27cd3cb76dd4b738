//! `#[derive(FromField)]`, `#[derive(FromVariant)]`, `#[derive(FromTypeParam)]`
//! and `#[derive(FromAttributes)]` read from real syntax nodes: each one's
//! magic fields, attributes read and forwarded, `from_ident`, shape checks
//! and errors at the user's tokens.

#![deny(warnings)]
#![allow(dead_code)]

mod derive_support;

use derive_support::{at, reported, unspanned, Reported};
use feldane::ast::{Fields, Style};
use feldane::util::Flag;
use feldane::{Error, FromAttributes, FromField, FromTypeParam, FromVariant, Result};
use quote::ToTokens;

fn text<T: ToTokens>(node: &T) -> String {
    node.to_token_stream().to_string()
}

fn texts<T: ToTokens>(nodes: &[T]) -> Vec<String> {
    nodes.iter().map(text).collect()
}

fn expect_errors<T: std::fmt::Debug>(read: Result<T>) -> Vec<Reported> {
    match read {
        Ok(value) => panic!("read as {value:?}, expected errors"),
        Err(e) => reported(e),
    }
}

// ---------------------------------------------------------------- FromField

/// The fields of a struct written in `src`.
fn fields_of(src: &str) -> Vec<syn::Field> {
    let item: syn::ItemStruct =
        syn::parse_str(src).unwrap_or_else(|e| panic!("`{src}` is no struct: {e}"));
    item.fields.into_iter().collect()
}

fn field<T: FromField>(src: &str) -> Result<T> {
    T::from_field(&fields_of(src)[0])
}

#[derive(Debug, FromField)]
#[feldane(attributes(opt), forward_attrs(doc))]
struct FieldReceiver {
    attrs: Vec<syn::Attribute>,
    vis: syn::Visibility,
    ty: syn::Type,
    ident: Option<syn::Ident>,
    rename: Option<String>,
    skip: Flag,
}

#[test]
fn from_field_fills_the_magic_fields_from_the_field() {
    let f: FieldReceiver = field(
        r#"struct S { #[doc = "x"] #[opt(rename = "b", skip)] #[serde(skip)] pub(crate) a: Vec<u8> }"#,
    )
    .unwrap();
    assert_eq!(f.ident.unwrap(), "a");
    assert_eq!(text(&f.vis), "pub (crate)");
    assert_eq!(text(&f.ty), "Vec < u8 >");
    assert_eq!(texts(&f.attrs), ["# [doc = \"x\"]"]);
    assert_eq!(f.rename.as_deref(), Some("b"));
    assert!(f.skip.is_present());

    // A tuple field has no identifier.
    let f: FieldReceiver = field("struct S(#[opt(skip)] u8);").unwrap();
    assert_eq!(f.ident, None);
    assert!(f.skip.is_present());
    assert_eq!(text(&f.vis), "");
}

#[test]
fn from_field_reports_every_error_at_the_fields_tokens() {
    let src = "struct S { #[opt(renam = 1)] #[opt(skip = 3)] #[opt] a: u8 }";
    assert_eq!(
        expect_errors(field::<FieldReceiver>(src)),
        vec![
            at(
                "Unknown field: `renam`. Did you mean `rename`?",
                src,
                "renam",
                0
            ),
            at("Unexpected type `int` at skip", src, "3", 0),
        ]
    );
}

/// The default of the whole struct is built from the field's optional name.
#[derive(Debug, FromField)]
#[feldane(attributes(opt), from_ident)]
struct FieldNamed {
    label: String,
    #[feldane(rename = "n")]
    count: u8,
}

impl From<Option<syn::Ident>> for FieldNamed {
    fn from(ident: Option<syn::Ident>) -> Self {
        FieldNamed {
            label: ident.map_or_else(|| "unnamed".to_owned(), |i| i.to_string()),
            count: 1,
        }
    }
}

#[test]
fn from_field_from_ident_defaults_from_the_optional_identifier() {
    let f: FieldNamed = field("struct S { #[opt(n = 4)] width: u8 }").unwrap();
    assert_eq!((f.label.as_str(), f.count), ("width", 4));
    let f: FieldNamed = field("struct S(u8);").unwrap();
    assert_eq!((f.label.as_str(), f.count), ("unnamed", 1));
}

/// A generic option struct; `T` is bounded by `FromMeta` for its field.
#[derive(Debug, FromField)]
#[feldane(attributes(opt), map = Generic::doubled)]
struct Generic<T: Clone> {
    ty: syn::Type,
    values: Option<Vec<T>>,
}

impl<T: Clone> Generic<T> {
    fn doubled(mut self) -> Self {
        if let Some(v) = &mut self.values {
            v.extend(v.clone());
        }
        self
    }
}

#[test]
fn from_field_reads_generic_option_structs_and_applies_the_transform() {
    let g: Generic<u8> = field("struct S { #[opt(values(1, 2))] a: u8 }").unwrap();
    assert_eq!(g.values, Some(vec![1, 2, 1, 2]));
    let g: Generic<String> = field("struct S { a: u8 }").unwrap();
    assert_eq!(g.values, None);
}

// -------------------------------------------------------------- FromVariant

fn variant<T: FromVariant>(src: &str) -> Result<T> {
    let v: syn::Variant =
        syn::parse_str(src).unwrap_or_else(|e| panic!("`{src}` is no variant: {e}"));
    T::from_variant(&v)
}

#[derive(Debug, FromField)]
#[feldane(attributes(opt))]
struct VariantField {
    ident: Option<syn::Ident>,
    #[feldane(default)]
    hidden: bool,
}

#[derive(Debug, FromVariant)]
#[feldane(attributes(opt), forward_attrs)]
struct VariantReceiver {
    fields: Fields<VariantField>,
    attrs: Vec<syn::Attribute>,
    discriminant: Option<syn::Expr>,
    ident: syn::Ident,
    rename: Option<String>,
}

#[test]
fn from_variant_fills_the_magic_fields_from_the_variant() {
    let v: VariantReceiver =
        variant(r#"#[doc = "d"] #[opt(rename = "x")] #[other] A { #[opt(hidden)] a: u8, b: u16 }"#)
            .unwrap();
    assert_eq!(v.ident, "A");
    assert_eq!(v.rename.as_deref(), Some("x"));
    assert_eq!(v.discriminant, None);
    assert_eq!(texts(&v.attrs), ["# [doc = \"d\"]", "# [other]"]);
    assert_eq!(v.fields.style, Style::Struct);
    let fields: Vec<(String, bool)> = v
        .fields
        .iter()
        .map(|f| (f.ident.as_ref().unwrap().to_string(), f.hidden))
        .collect();
    assert_eq!(fields, [("a".to_owned(), true), ("b".to_owned(), false)]);

    // The discriminant is the expression after `=`.
    let v: VariantReceiver = variant("B = 1 << 3").unwrap();
    assert_eq!(text(&v.discriminant.unwrap()), "1 << 3");
    assert_eq!(v.fields.style, Style::Unit);
    assert!(v.fields.is_empty());
}

#[test]
fn from_variant_reports_field_errors_after_the_attribute_errors() {
    let src = "#[opt(rename = 1)] A(#[opt(hiden)] u8)";
    assert_eq!(
        expect_errors(variant::<VariantReceiver>(src)),
        vec![at(
            "Unexpected type `int`. Expected a string. at rename",
            src,
            "1",
            0
        )]
    );
    let src = "A(#[opt(hiden)] u8)";
    assert_eq!(
        expect_errors(variant::<VariantReceiver>(src)),
        vec![at(
            "Unknown field: `hiden`. Did you mean `hidden`? at 0",
            src,
            "hiden",
            0
        )]
    );
}

#[derive(Debug, FromVariant)]
#[feldane(attributes(opt), supports(unit, newtype))]
struct UnitOrNewtype {
    ident: syn::Ident,
    #[feldane(default)]
    weight: u8,
}

#[derive(Debug, FromVariant)]
#[feldane(supports(tuple))]
struct AnyTuple {}

#[derive(Debug, FromVariant)]
#[feldane(supports())]
struct NoShape {}

#[test]
fn from_variant_supports_accepts_the_listed_shapes() {
    let cases: &[(&str, [bool; 3])] = &[
        // UnitOrNewtype, AnyTuple, NoShape
        ("A", [true, false, false]),
        ("A(u8)", [true, true, false]),
        ("A(u8, u8)", [false, true, false]),
        ("A { a: u8 }", [false, false, false]),
        ("A = 3", [true, false, false]),
    ];
    for (src, expected) in cases {
        let got = [
            variant::<UnitOrNewtype>(src).is_ok(),
            variant::<AnyTuple>(src).is_ok(),
            variant::<NoShape>(src).is_ok(),
        ];
        assert_eq!(&got, expected, "{src}");
    }
}

#[test]
fn from_variant_reports_a_wrong_shape_with_the_attribute_errors() {
    let src = "#[opt(weight = 300)] A { a: u8 }";
    assert_eq!(
        expect_errors(variant::<UnitOrNewtype>(src)),
        vec![
            at(
                "number too large to fit in target type at weight",
                src,
                "300",
                0
            ),
            at(
                "Unsupported shape `named fields`. Expected newtype, unit.",
                src,
                "{",
                0
            ),
        ]
    );
}

/// Variants of every enum of an input, read through `ast::Data`.
#[test]
fn from_variant_reports_every_rejected_variant_of_a_body() {
    let src = "enum E { A, B { x: u8 }, C(u8, u8), D(u8) }";
    let input: syn::DeriveInput = syn::parse_str(src).unwrap();
    let read = feldane::ast::Data::<UnitOrNewtype, ()>::try_from(&input.data);
    assert_eq!(
        expect_errors(read.map(|d| d.is_enum())),
        vec![
            at(
                "Unsupported shape `named fields`. Expected newtype, unit. at B",
                src,
                "{ x",
                0
            ),
            at(
                "Unsupported shape `tuple`. Expected newtype, unit. at C",
                src,
                "(u8, u8)",
                0
            ),
        ]
    );
}

#[derive(Debug, FromVariant)]
#[feldane(from_ident, attributes(opt))]
struct VariantNamed {
    ident: syn::Ident,
    label: String,
}

impl From<syn::Ident> for VariantNamed {
    fn from(ident: syn::Ident) -> Self {
        VariantNamed {
            label: ident.to_string().to_lowercase(),
            ident,
        }
    }
}

#[test]
fn from_variant_from_ident_defaults_from_the_identifier() {
    let v: VariantNamed = variant("Alpha").unwrap();
    assert_eq!(v.label, "alpha");
    let v: VariantNamed = variant(r#"#[opt(label = "z")] Alpha"#).unwrap();
    assert_eq!(
        (v.ident.to_string().as_str(), v.label.as_str()),
        ("Alpha", "z")
    );
}

// ------------------------------------------------------------ FromTypeParam

fn type_param<T: FromTypeParam>(src: &str) -> Result<T> {
    let generics: syn::Generics =
        syn::parse_str(src).unwrap_or_else(|e| panic!("`{src}` is no generics list: {e}"));
    let param = generics
        .type_params()
        .next()
        .unwrap_or_else(|| panic!("`{src}` has no type parameter"));
    T::from_type_param(param)
}

#[derive(Debug, FromTypeParam)]
#[feldane(attributes(opt), forward_attrs(doc))]
struct ParamReceiver {
    default: Option<syn::Type>,
    attrs: Vec<syn::Attribute>,
    bounds: Vec<syn::TypeParamBound>,
    ident: syn::Ident,
    #[feldane(default)]
    phantom: bool,
}

#[test]
fn from_type_param_fills_the_magic_fields_from_the_parameter() {
    let p: ParamReceiver =
        type_param(r#"<#[doc = "t"] #[opt(phantom)] #[cfg(x)] T: Clone + 'static = Vec<u8>>"#)
            .unwrap();
    assert_eq!(p.ident, "T");
    assert_eq!(texts(&p.bounds), ["Clone", "'static"]);
    assert_eq!(text(&p.default.unwrap()), "Vec < u8 >");
    assert_eq!(texts(&p.attrs), ["# [doc = \"t\"]"]);
    assert!(p.phantom);

    // Bounds in the where clause are not the parameter's.
    let p: ParamReceiver = type_param("<U>").unwrap();
    assert!(p.bounds.is_empty());
    assert_eq!(p.default, None);
    assert!(!p.phantom);
}

#[test]
fn from_type_param_reports_errors_at_the_parameters_attributes() {
    let src = "<#[opt(phantm)] #[opt(phantom = 1)] T>";
    assert_eq!(
        expect_errors(type_param::<ParamReceiver>(src)),
        vec![
            at(
                "Unknown field: `phantm`. Did you mean `phantom`?",
                src,
                "phantm",
                0
            ),
            at("Unexpected type `int` at phantom", src, "1", 0),
        ]
    );
}

#[derive(Debug, FromTypeParam)]
#[feldane(from_ident, attributes(opt))]
struct ParamNamed {
    lower: String,
}

impl From<syn::Ident> for ParamNamed {
    fn from(ident: syn::Ident) -> Self {
        ParamNamed {
            lower: ident.to_string().to_lowercase(),
        }
    }
}

#[test]
fn from_type_param_from_ident_defaults_from_the_identifier() {
    assert_eq!(type_param::<ParamNamed>("<Key>").unwrap().lower, "key");
    let p: ParamNamed = type_param(r#"<#[opt(lower = "k")] Key>"#).unwrap();
    assert_eq!(p.lower, "k");
}

// ----------------------------------------------------------- FromAttributes

fn attributes<T: FromAttributes>(src: &str) -> Result<T> {
    let expr: syn::ExprBlock =
        syn::parse_str(&format!("{src} {{}}")).unwrap_or_else(|e| panic!("`{src}`: {e}"));
    T::from_attributes(&expr.attrs)
}

#[derive(Debug, FromAttributes)]
#[feldane(attributes(opt, tool::opt), forward_attrs(doc, allow))]
struct AttrsReceiver {
    attrs: Vec<syn::Attribute>,
    name: Option<String>,
    #[feldane(multiple)]
    tag: Vec<String>,
}

#[test]
fn from_attributes_reads_the_slice_and_forwards_in_slice_order() {
    let a: AttrsReceiver = attributes(
        r#"#[allow(x)] #[opt(tag = "a")] #[doc = "d"] #[tool::opt(name = "n", tag = "b")] #[other]"#,
    )
    .unwrap();
    assert_eq!(a.name.as_deref(), Some("n"));
    assert_eq!(a.tag, ["a", "b"]);
    assert_eq!(texts(&a.attrs), ["# [allow (x)]", "# [doc = \"d\"]"]);

    let a: AttrsReceiver = AttrsReceiver::from_attributes(&[]).unwrap();
    assert!(a.attrs.is_empty() && a.tag.is_empty() && a.name.is_none());
}

#[test]
fn from_attributes_reports_every_error_of_the_slice() {
    let src = r#"#[opt(name = "a")] #[tool::opt(name = "b", nam = 1)] #[opt = 1]"#;
    assert_eq!(
        expect_errors(attributes::<AttrsReceiver>(src)),
        vec![
            at("Duplicate field `name`", src, "name", 1),
            at("Unknown field: `nam`. Did you mean `name`?", src, "nam", 2),
            at(
                "Unexpected meta-item format `name-value`. Expected a list such as `opt(...)`.",
                src,
                "1",
                1
            ),
        ]
    );
}

/// A newtype hands the slice to its inner type, even a parameter.
#[derive(Debug, FromAttributes)]
struct Wrapped<T>(T);

/// The struct literal names the type; its arguments are inferred.
#[derive(Debug, FromAttributes)]
#[feldane(attributes(opt), default)]
struct GenericAttrs<T: Default> {
    name: Option<T>,
    limit: u8,
}

impl<T: Default> Default for GenericAttrs<T> {
    fn default() -> Self {
        GenericAttrs {
            name: None,
            limit: 10,
        }
    }
}

#[test]
fn from_attributes_newtypes_delegate_and_generic_structs_read() {
    let w: Wrapped<AttrsReceiver> = attributes(r#"#[opt(name = "x")]"#).unwrap();
    assert_eq!(w.0.name.as_deref(), Some("x"));
    let w: Wrapped<Vec<syn::Attribute>> = attributes("#[a] #[b]").unwrap();
    assert_eq!(w.0.len(), 2);

    let g: GenericAttrs<u32> = attributes("#[opt(name = 3)]").unwrap();
    assert_eq!((g.name, g.limit), (Some(3), 10));
}

fn at_most_one(attrs: Vec<syn::Attribute>) -> Result<Option<syn::Attribute>> {
    match attrs.len() {
        0 | 1 => Ok(attrs.into_iter().next()),
        _ => Err(Error::custom("one doc line only").with_span(&attrs[1])),
    }
}

#[derive(Debug, FromAttributes)]
#[feldane(attributes(opt), forward_attrs(doc))]
struct OneDoc {
    #[feldane(with = at_most_one)]
    attrs: Option<syn::Attribute>,
    level: u8,
}

#[test]
fn from_attributes_with_function_errors_join_the_others() {
    let src = r#"#[doc = "a"] #[doc = "b"]"#;
    assert_eq!(
        expect_errors(attributes::<OneDoc>(src)),
        vec![
            at("one doc line only", src, "#", 1),
            unspanned("Missing field `level`"),
        ]
    );
    let o: OneDoc = attributes(r#"#[doc = "a"] #[opt(level = 1)]"#).unwrap();
    assert_eq!(o.level, 1);
    assert!(o.attrs.is_some());
}
