//! Every derive with a wide mix of options, in a crate that denies clippy's
//! `pedantic` and `nursery` groups (`scripts/test` runs clippy on this
//! target): the generated code must not trouble a macro author who lints
//! strictly. Each reader is also run once, so the code is not only linted
//! but works.

#![deny(clippy::pedantic, clippy::nursery)]

use feldane::ast::{Data, Fields};
use feldane::util::{Flag, PathList, SpannedValue};
use feldane::{
    FromAttributes, FromDeriveInput, FromField, FromMeta, FromTypeParam, FromVariant, Result,
};

#[derive(Debug, Default, PartialEq, Eq, FromMeta)]
#[feldane(default, rename_all = "camelCase")]
struct Limits {
    low_water: u32,
    #[feldane(default = high_default)]
    high_water: u32,
    #[feldane(rename = "hard")]
    hard_cap: Option<u32>,
    #[feldane(alias = "tag")]
    tags: Vec<String>,
}

const fn high_default() -> u32 {
    100
}

#[derive(Debug, PartialEq, Eq, FromMeta)]
#[feldane(and_then = Self::checked)]
struct Range {
    lo: i64,
    hi: i64,
    #[feldane(default)]
    inclusive: bool,
}

impl Range {
    fn checked(self) -> Result<Self> {
        if self.lo > self.hi {
            return Err(feldane::Error::custom("`lo` exceeds `hi`"));
        }
        Ok(self)
    }
}

#[derive(Debug, PartialEq, Eq, FromMeta)]
#[feldane(map = Self::normalized)]
struct Name {
    value: String,
}

impl Name {
    fn normalized(self) -> Self {
        Self {
            value: self.value.to_lowercase(),
        }
    }
}

#[derive(Debug, PartialEq, Eq, FromMeta)]
struct Inner {
    depth: u8,
    #[feldane(default)]
    label: Option<String>,
}

#[derive(Debug, FromMeta)]
#[feldane(allow_unknown_fields)]
struct Loose {
    known: Option<u8>,
}

fn parse_bounds(
    item: &syn::Meta,
) -> Result<syn::punctuated::Punctuated<syn::WherePredicate, syn::Token![,]>> {
    let text = String::from_meta(item)?;
    let clause: syn::WhereClause = syn::parse_str(&format!("where {text}"))?;
    Ok(clause.predicates)
}

fn parse_port(item: &syn::Meta) -> Result<u16> {
    u16::from_meta(item)
}

const fn twice(n: u32) -> u32 {
    n * 2
}

fn positive(n: i32) -> Result<u32> {
    u32::try_from(n).map_err(|_| feldane::Error::custom("not positive"))
}

#[derive(Debug, FromMeta)]
struct Everything {
    name: Name,
    limits: Limits,
    #[feldane(default)]
    range: Option<Range>,
    #[feldane(multiple)]
    include: Vec<String>,
    #[feldane(multiple, default = default_ports)]
    port: Vec<u16>,
    #[feldane(multiple, with = parse_port)]
    extra_port: Vec<u16>,
    #[feldane(with = parse_bounds)]
    bounds: syn::punctuated::Punctuated<syn::WherePredicate, syn::Token![,]>,
    #[feldane(with = |m: &syn::Meta| u8::from_meta(m), default)]
    level: u8,
    #[feldane(map = twice)]
    doubled: u32,
    #[feldane(and_then = positive, default)]
    checked: u32,
    #[feldane(multiple, map = twice)]
    doubled_each: Vec<u32>,
    #[feldane(skip)]
    cache: Vec<u8>,
    verbose: Flag,
    paths: Option<PathList>,
    spanned: Option<SpannedValue<String>>,
    mode: Mode,
    #[feldane(default)]
    loose: Option<Loose>,
    #[feldane(flatten)]
    inner: Inner,
}

fn default_ports() -> Vec<u16> {
    vec![80]
}

#[derive(Debug, PartialEq, Eq, FromMeta)]
#[feldane(rename_all = "snake_case")]
enum Mode {
    #[feldane(word)]
    Copy,
    MoveAll,
    Limit(u32),
    Custom {
        name: String,
        #[feldane(default)]
        force: bool,
    },
    // Never read, so never built.
    #[allow(dead_code)]
    #[feldane(skip)]
    Hidden,
}

#[derive(Debug, PartialEq, Eq, FromMeta)]
struct Wrapper(u32);

/// Generic, with bounds inline and in a where clause.
#[derive(Debug, FromMeta)]
struct Generic<T: Clone, U>
where
    U: Default,
{
    first: T,
    #[feldane(default)]
    second: U,
}

#[derive(Debug, PartialEq, Eq, FromMeta)]
struct Marker;

#[derive(Debug, PartialEq, Eq, FromMeta)]
#[feldane(from_word = || Ok(Self { on: true }))]
struct Switch {
    on: bool,
}

#[derive(Debug, FromField)]
#[feldane(attributes(col), forward_attrs(doc))]
struct Column {
    ident: Option<syn::Ident>,
    ty: syn::Type,
    vis: syn::Visibility,
    attrs: Vec<syn::Attribute>,
    #[feldane(default)]
    rename: Option<String>,
    #[feldane(default)]
    skip: bool,
}

#[derive(Debug, FromVariant)]
#[feldane(attributes(case), supports(unit, newtype, named))]
struct Case {
    ident: syn::Ident,
    discriminant: Option<syn::Expr>,
    fields: Fields<Column>,
    #[feldane(default)]
    rename: Option<String>,
}

#[derive(Debug, FromTypeParam)]
#[feldane(attributes(param), forward_attrs)]
struct Param {
    ident: syn::Ident,
    bounds: Vec<syn::TypeParamBound>,
    default: Option<syn::Type>,
    attrs: Vec<syn::Attribute>,
    #[feldane(default)]
    bound_name: Option<String>,
}

#[derive(Debug, FromDeriveInput)]
#[feldane(
    attributes(table, db::table),
    supports(struct_named, enum_any),
    forward_attrs(doc, allow)
)]
struct Table {
    ident: syn::Ident,
    vis: syn::Visibility,
    generics: syn::Generics,
    data: Data<Case, Column>,
    attrs: Vec<syn::Attribute>,
    #[feldane(default)]
    name: Option<String>,
    #[feldane(multiple)]
    index: Vec<String>,
    #[feldane(default)]
    limits: Limits,
}

#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(named), from_ident)]
struct Named {
    ident: syn::Ident,
    #[feldane(default)]
    title: Option<String>,
}

impl From<syn::Ident> for Named {
    fn from(ident: syn::Ident) -> Self {
        Self { ident, title: None }
    }
}

#[derive(Debug, FromDeriveInput)]
struct Whole(Table);

#[derive(Debug, FromAttributes)]
#[feldane(attributes(trace), forward_attrs(doc))]
struct Trace {
    attrs: Vec<syn::Attribute>,
    #[feldane(default)]
    level: Option<String>,
    #[feldane(default)]
    on: bool,
}

#[derive(Debug, FromAttributes)]
struct TraceWrapper(Trace);

fn meta(src: &str) -> syn::Meta {
    syn::parse_str(src).expect("test meta item")
}

#[test]
fn a_struct_of_every_field_option_reads() {
    let e = Everything::from_meta(&meta(
        r#"opts(name(value = "ABC"), limits(lowWater = 1, tag("x")), range(lo = 1, hi = 2),
                include = "a", include = "b", extra_port = 8080, bounds = "T: Clone",
                doubled = 4, doubled_each = 1, doubled_each = 2, verbose, paths(a, b::c), spanned = "s", mode = "move_all",
                depth = 3)"#,
    ))
    .expect("reads");
    assert_eq!(e.name.value, "abc");
    assert_eq!(e.limits.low_water, 1);
    assert_eq!(e.limits.high_water, 100);
    assert_eq!(e.limits.tags, ["x"]);
    assert_eq!(
        e.range,
        Some(Range {
            lo: 1,
            hi: 2,
            inclusive: false
        })
    );
    assert_eq!(e.include, ["a", "b"]);
    assert_eq!(e.port, [80]);
    assert_eq!(e.extra_port, [8080]);
    assert_eq!(e.bounds.len(), 1);
    assert_eq!(e.level, 0);
    assert_eq!(e.doubled, 8);
    assert_eq!(e.checked, 0);
    assert_eq!(e.doubled_each, [2, 4]);
    assert!(e.cache.is_empty());
    assert!(e.verbose.is_present());
    assert_eq!(e.paths.map(|p| p.len()), Some(2));
    assert_eq!(e.spanned.as_deref().map(String::as_str), Some("s"));
    assert_eq!(e.mode, Mode::MoveAll);
    assert!(e.loose.is_none());
    assert_eq!(
        e.inner,
        Inner {
            depth: 3,
            label: None
        }
    );
}

#[test]
fn enum_newtype_unit_struct_and_word_readers_read() {
    assert_eq!(Mode::from_meta(&meta("mode")).ok(), Some(Mode::Copy));
    assert_eq!(
        Mode::from_meta(&meta("mode(limit = 3)")).ok(),
        Some(Mode::Limit(3))
    );
    assert_eq!(
        Mode::from_meta(&meta(r#"mode(custom(name = "n"))"#)).ok(),
        Some(Mode::Custom {
            name: "n".to_owned(),
            force: false
        })
    );
    assert_eq!(Wrapper::from_meta(&meta("w = 5")).ok(), Some(Wrapper(5)));
    assert_eq!(Marker::from_meta(&meta("m")).ok(), Some(Marker));
    assert_eq!(
        Switch::from_meta(&meta("s")).ok(),
        Some(Switch { on: true })
    );
    let loose = Loose::from_meta(&meta("l(known = 1, other = 2)")).expect("reads");
    assert_eq!(loose.known, Some(1));
    assert!(Mode::from_meta(&meta(r#"mode = "hidden""#)).is_err());
    let generic = Generic::<String, u8>::from_meta(&meta(r#"g(first = "f")"#)).expect("reads");
    assert_eq!((generic.first.as_str(), generic.second), ("f", 0));
}

#[test]
fn the_outer_readers_read() {
    let input: syn::DeriveInput = syn::parse_str(
        r#"/// Doc.
           #[table(name = "t", index = "a", index = "b")]
           #[db::table(limits(lowWater = 2))]
           pub struct Row<T: Clone = u8> {
               /// A column.
               #[col(rename = "c")]
               pub a: T,
           }"#,
    )
    .expect("derive input");
    let table = Table::from_derive_input(&input).expect("reads");
    assert_eq!(table.ident, "Row");
    assert!(matches!(table.vis, syn::Visibility::Public(_)));
    assert_eq!(table.generics.params.len(), 1);
    assert_eq!(table.attrs.len(), 1);
    assert_eq!(table.name.as_deref(), Some("t"));
    assert_eq!(table.index, ["a", "b"]);
    assert_eq!(table.limits.low_water, 2);
    let columns = table.data.take_struct().expect("a struct").fields;
    assert_eq!(columns[0].rename.as_deref(), Some("c"));
    assert_eq!(columns[0].attrs.len(), 1);
    assert!(columns[0].ident.is_some());
    assert!(matches!(columns[0].vis, syn::Visibility::Public(_)));
    assert!(matches!(columns[0].ty, syn::Type::Path(_)));
    assert!(!columns[0].skip);
    assert_eq!(
        Whole::from_derive_input(&input).expect("reads").0.ident,
        "Row"
    );
    let named = Named::from_derive_input(&input).expect("reads");
    assert_eq!(named.ident, "Row");
    assert_eq!(named.title, None);

    let input: syn::DeriveInput =
        syn::parse_str("enum E { #[case(rename = \"x\")] A = 1, B(u8), C { f: u8 } }")
            .expect("enum");
    let cases = Table::from_derive_input(&input)
        .expect("reads")
        .data
        .take_enum()
        .expect("an enum");
    assert_eq!(cases[0].rename.as_deref(), Some("x"));
    assert!(cases[0].discriminant.is_some());
    assert_eq!(cases[1].fields.len(), 1);
    assert_eq!(cases[2].ident, "C");

    let param: syn::TypeParam =
        syn::parse_str("#[param(bound_name = \"b\")] T: Clone = u8").expect("param");
    let param = Param::from_type_param(&param).expect("reads");
    assert_eq!(param.ident, "T");
    assert_eq!(param.bounds.len(), 1);
    assert!(param.default.is_some());
    assert!(param.attrs.is_empty());
    assert_eq!(param.bound_name.as_deref(), Some("b"));

    let attrs = syn::Attribute::parse_outer
        .parse_str("/// Doc.\n#[trace(level = \"debug\", on)]")
        .expect("attributes");
    let trace = TraceWrapper::from_attributes(&attrs).expect("reads").0;
    assert_eq!(trace.level.as_deref(), Some("debug"));
    assert!(trace.on);
    assert_eq!(trace.attrs.len(), 1);
}

use syn::parse::Parser;
