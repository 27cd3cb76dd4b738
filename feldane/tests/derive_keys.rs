//! How derived readers match what users write: a listed attribute written as
//! a bare word, keys written as raw identifiers, and fields and variants
//! read under aliases.

#![deny(warnings)]
#![allow(dead_code)]

mod derive_support;

use derive_support::{at, errors_of, read, reported, Reported};
use feldane::util::Flag;
use feldane::{
    FromAttributes, FromDeriveInput, FromField, FromMeta, FromTypeParam, FromVariant, Result,
};

fn expect_errors<T: std::fmt::Debug>(read: Result<T>) -> Vec<Reported> {
    match read {
        Ok(value) => panic!("read as {value:?}, expected errors"),
        Err(e) => reported(e),
    }
}

fn input(src: &str) -> syn::DeriveInput {
    syn::parse_str(src).unwrap_or_else(|e| panic!("`{src}` is no derive input: {e}"))
}

// ------------------------------------------------ a listed attribute, bare

#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(builder))]
struct BuilderOpts {
    #[feldane(default)]
    name: Option<String>,
    each: Flag,
}

#[derive(Debug, FromField)]
#[feldane(attributes(builder))]
struct BuilderField {
    ident: Option<syn::Ident>,
    each: Flag,
}

#[derive(Debug, FromVariant)]
#[feldane(attributes(builder))]
struct BuilderVariant {
    ident: syn::Ident,
    each: Flag,
}

#[derive(Debug, FromTypeParam)]
#[feldane(attributes(builder))]
struct BuilderParam {
    ident: syn::Ident,
    each: Flag,
}

#[derive(Debug, FromAttributes)]
#[feldane(attributes(builder))]
struct BuilderAttrs {
    each: Flag,
}

#[test]
fn a_bare_listed_attribute_asks_for_no_options() {
    let o = BuilderOpts::from_derive_input(&input("#[builder] struct S;")).unwrap();
    assert_eq!(o.name, None);
    assert!(!o.each.is_present());
    // Among other attributes of the same name it changes nothing.
    let o = BuilderOpts::from_derive_input(&input(
        r#"#[builder] #[builder(each)] #[builder] #[builder(name = "n")] struct S;"#,
    ))
    .unwrap();
    assert_eq!(o.name.as_deref(), Some("n"));
    assert!(o.each.is_present());

    let item: syn::ItemStruct = syn::parse_str("struct S { #[builder] a: u8 }").unwrap();
    let f = BuilderField::from_field(item.fields.iter().next().unwrap()).unwrap();
    assert!(!f.each.is_present());

    let v: syn::Variant = syn::parse_str("#[builder] A").unwrap();
    assert!(!BuilderVariant::from_variant(&v).unwrap().each.is_present());

    let p: syn::TypeParam = syn::parse_str("#[builder] T").unwrap();
    assert!(!BuilderParam::from_type_param(&p).unwrap().each.is_present());

    let attrs = syn::parse::Parser::parse_str(syn::Attribute::parse_outer, "#[builder]").unwrap();
    assert!(!BuilderAttrs::from_attributes(&attrs)
        .unwrap()
        .each
        .is_present());
}

#[test]
fn a_listed_attribute_with_a_value_is_still_an_error_at_its_value() {
    let src = r#"#[builder] #[builder = "x"] #[builder(nmae = "n")] struct S;"#;
    assert_eq!(
        expect_errors(BuilderOpts::from_derive_input(&input(src))),
        vec![
            at(
                "Unexpected meta-item format `name-value`. Expected a list such as `builder(...)`.",
                src,
                "\"x\"",
                0
            ),
            at(
                "Unknown field: `nmae`. Did you mean `name`?",
                src,
                "nmae",
                0
            ),
        ]
    );
}

// ------------------------------------------------------------- raw keys

#[derive(Debug, PartialEq, FromMeta)]
struct Keywords {
    #[feldane(default)]
    r#as: Option<String>,
    #[feldane(default)]
    r#type: Option<String>,
    #[feldane(default, rename = "r#fn")]
    function: Option<String>,
    #[feldane(default, multiple)]
    r#use: Vec<u8>,
}

#[test]
fn raw_and_plain_keys_name_the_same_field() {
    let k: Keywords = read(r#"k(r#as = "a", type = "t", r#fn = "f", use = 1, r#use = 2)"#).unwrap();
    assert_eq!(k.r#as.as_deref(), Some("a"));
    assert_eq!(k.r#type.as_deref(), Some("t"));
    assert_eq!(k.function.as_deref(), Some("f"));
    assert_eq!(k.r#use, vec![1, 2]);
    let k: Keywords = read(r#"k(as = "a", r#type = "t", fn = "f")"#).unwrap();
    assert_eq!(k.r#as.as_deref(), Some("a"));
    assert_eq!(k.r#type.as_deref(), Some("t"));
    assert_eq!(k.function.as_deref(), Some("f"));
}

#[test]
fn raw_keys_are_reported_as_written() {
    // Both spellings at once are one field given twice.
    let src = r#"k(as = "a", r#as = "b")"#;
    assert_eq!(
        errors_of::<Keywords>(src),
        vec![at("Duplicate field `as`", src, "r#as", 0)]
    );
    // An unknown raw key is shown as written, and compared without `r#`.
    let src = r#"k(r#tpye = "t", r#typ = "t")"#;
    assert_eq!(
        errors_of::<Keywords>(src),
        vec![
            at(
                "Unknown field: `r#tpye`. Did you mean `type`?",
                src,
                "r#tpye",
                0
            ),
            at(
                "Unknown field: `r#typ`. Did you mean `type`?",
                src,
                "r#typ",
                0
            ),
        ]
    );
}

#[derive(Debug, PartialEq, FromMeta)]
enum Kind {
    r#Fn,
    r#Struct { r#type: u8 },
    Plain(u8),
}

#[derive(Debug, FromMeta)]
struct Holder {
    kind: Kind,
}

#[test]
fn variant_names_and_the_fields_of_struct_variants_match_raw_keys_too() {
    assert_eq!(read::<Holder>("h(kind(r#fn))").unwrap().kind, Kind::r#Fn);
    assert_eq!(read::<Holder>("h(kind(fn))").unwrap().kind, Kind::r#Fn);
    assert_eq!(
        read::<Holder>("h(kind(r#struct(r#type = 3)))")
            .unwrap()
            .kind,
        Kind::r#Struct { r#type: 3 }
    );
    let src = "h(kind(r#plian = 1))";
    assert_eq!(
        errors_of::<Holder>(src),
        vec![at(
            "Unknown field: `r#plian`. Did you mean `plain`? at kind",
            src,
            "r#plian",
            0
        )]
    );
}

#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(my))]
struct OuterKeywords {
    #[feldane(default)]
    r#as: Option<String>,
    #[feldane(default)]
    r#type: Flag,
}

#[test]
fn the_attribute_loop_of_outer_derives_matches_raw_keys() {
    let o =
        OuterKeywords::from_derive_input(&input(r#"#[my(r#as = "x", r#type)] struct S;"#)).unwrap();
    assert_eq!(o.r#as.as_deref(), Some("x"));
    assert!(o.r#type.is_present());
}

/// The derive's own keywords written raw, as a macro that builds option
/// structs may write them.
#[derive(Debug, PartialEq, FromMeta)]
#[feldane(r#rename_all = "camelCase")]
struct RawOptions {
    #[feldane(r#rename = "given", r#default)]
    value: u8,
    #[feldane(r#alias = "older", r#default)]
    max_len: u8,
}

#[test]
fn the_derives_own_keywords_may_be_written_raw() {
    let o: RawOptions = read("o(given = 1, older = 2)").unwrap();
    assert_eq!(
        o,
        RawOptions {
            value: 1,
            max_len: 2
        }
    );
    assert_eq!(read::<RawOptions>("o(maxLen = 3)").unwrap().max_len, 3);
}

// -------------------------------------------------------------- aliases

#[derive(Debug, PartialEq, FromMeta)]
struct Renamed {
    #[feldane(alias = "colour", alias = "hue")]
    color: String,
    #[feldane(rename = "size", alias = "len", default)]
    length: u8,
    #[feldane(multiple, alias = "tags")]
    tag: Vec<String>,
}

#[test]
fn a_field_is_read_under_its_name_or_any_alias() {
    let r: Renamed = read(r#"r(colour = "red", len = 3, tag = "a", tags = "b")"#).unwrap();
    assert_eq!(
        r,
        Renamed {
            color: "red".into(),
            length: 3,
            tag: vec!["a".into(), "b".into()]
        }
    );
    assert_eq!(read::<Renamed>(r#"r(hue = "h")"#).unwrap().color, "h");
    assert_eq!(
        read::<Renamed>(r#"r(color = "c", size = 1)"#)
            .unwrap()
            .length,
        1
    );
    // Errors name the field, wherever it was read from.
    let src = r#"r(hue = 1)"#;
    assert_eq!(
        errors_of::<Renamed>(src),
        vec![at(
            "Unexpected type `int`. Expected a string. at color",
            src,
            "1",
            0
        )]
    );
    let src = "r(len = 1)";
    assert_eq!(
        errors_of::<Renamed>(src),
        vec![at("Missing field `color`", src, "r", 0)]
    );
}

#[test]
fn a_field_given_under_two_of_its_names_is_a_duplicate_at_the_later() {
    let src = r#"r(color = "a", colour = "b", hue = "c")"#;
    assert_eq!(
        errors_of::<Renamed>(src),
        vec![
            at("Duplicate field `color`", src, "colour", 0),
            at("Duplicate field `color`", src, "hue", 0),
        ]
    );
    let src = r#"r(colour = "a", colour = "b")"#;
    assert_eq!(
        errors_of::<Renamed>(src),
        vec![at("Duplicate field `color`", src, "colour", 1)]
    );
}

#[test]
fn aliases_are_did_you_mean_candidates() {
    let src = r#"r(color = "c", colr = "x", huw = "y")"#;
    assert_eq!(
        errors_of::<Renamed>(src),
        vec![
            at(
                "Unknown field: `colr`. Did you mean `color`?",
                src,
                "colr",
                0
            ),
            at("Unknown field: `huw`. Did you mean `hue`?", src, "huw", 0),
        ]
    );
}

#[derive(Debug, Default, PartialEq, FromMeta)]
struct Inner {
    #[feldane(default)]
    depth: u8,
}

#[derive(Debug, PartialEq, FromMeta)]
struct WithRest {
    #[feldane(alias = "label", default)]
    name: String,
    #[feldane(flatten)]
    rest: Inner,
}

#[test]
fn a_flattened_fields_errors_offer_its_siblings_aliases() {
    let r: WithRest = read(r#"w(label = "l", depth = 2)"#).unwrap();
    assert_eq!(r.name, "l");
    assert_eq!(r.rest.depth, 2);
    let src = r#"w(labl = "x")"#;
    assert_eq!(
        errors_of::<WithRest>(src),
        vec![at(
            "Unknown field: `labl`. Did you mean `label`?",
            src,
            "labl",
            0
        )]
    );
}

#[derive(Debug, PartialEq, FromMeta)]
enum Speed {
    #[feldane(alias = "quick", alias = "swift")]
    Fast,
    #[feldane(alias = "careful")]
    Slow { level: u8 },
    #[feldane(alias = "n")]
    Named(u8),
    #[feldane(skip, alias = "legacy")]
    Old,
}

#[derive(Debug, FromMeta)]
struct SpeedHolder {
    speed: Speed,
}

#[test]
fn a_variant_is_selected_by_its_name_or_any_alias() {
    for written in [
        r#"s(speed = "quick")"#,
        r#"s(speed = "swift")"#,
        "s(speed(quick))",
        "s(speed(fast))",
    ] {
        assert_eq!(
            read::<SpeedHolder>(written).unwrap().speed,
            Speed::Fast,
            "{written}"
        );
    }
    assert_eq!(
        read::<SpeedHolder>("s(speed(careful(level = 2)))")
            .unwrap()
            .speed,
        Speed::Slow { level: 2 }
    );
    assert_eq!(
        read::<SpeedHolder>("s(speed(n = 4))").unwrap().speed,
        Speed::Named(4)
    );
    // A skipped variant is not read under its aliases either, and neither
    // its name nor its aliases are offered.
    let src = "s(speed(legacy))";
    assert_eq!(
        errors_of::<SpeedHolder>(src),
        vec![at(
            "Unknown field: `legacy`. Available values: `careful`, `fast`, `n`, `named`, `quick`, \
             `slow`, `swift` at speed",
            src,
            "legacy",
            0
        )]
    );
    let src = "s(speed(swfit))";
    assert_eq!(
        errors_of::<SpeedHolder>(src),
        vec![at(
            "Unknown field: `swfit`. Did you mean `swift`? at speed",
            src,
            "swfit",
            0
        )]
    );
    let src = "s(speed(legac))";
    assert_eq!(
        errors_of::<SpeedHolder>(src),
        vec![at(
            "Unknown field: `legac`. Available values: `careful`, `fast`, `n`, `named`, `quick`, \
             `slow`, `swift` at speed",
            src,
            "legac",
            0
        )]
    );
}

#[derive(Debug, FromField)]
#[feldane(attributes(my))]
struct FieldAliases {
    #[feldane(alias = "old_name", default)]
    name: Option<String>,
}

#[test]
fn aliases_work_in_the_attribute_loop_of_outer_derives() {
    let item: syn::ItemStruct =
        syn::parse_str(r#"struct S { #[my(old_name = "n")] a: u8 }"#).unwrap();
    let f = FieldAliases::from_field(item.fields.iter().next().unwrap()).unwrap();
    assert_eq!(f.name.as_deref(), Some("n"));

    let src = r#"struct S { #[my(name = "a")] #[my(old_name = "b")] a: u8 }"#;
    let item: syn::ItemStruct = syn::parse_str(src).unwrap();
    assert_eq!(
        expect_errors(FieldAliases::from_field(item.fields.iter().next().unwrap())),
        vec![at("Duplicate field `name`", src, "old_name", 0)]
    );
}
