//! Generated readers never panic, and every error they return says what is
//! wrong and points into the input.
//!
//! Random derive inputs (unit, tuple and named structs, enums with every
//! variant shape, unions; random attributes with nested meta items, paths,
//! literals of every kind, doc attributes, stray tokens) go through the
//! readers that the derives generate for option types that together use
//! every keyword (`FromMetaItem`, the seventh derive, generates no reader). A panic fails the test with the input; so does an error with an
//! empty message or with a span outside the input's tokens. An error without
//! a span of its own is allowed: the macro reports it at the derive.
//!
//! `cargo test` runs a fixed number of cases from a fixed seed. To search
//! longer or elsewhere:
//!
//! ```text
//! FELDANE_PROPTEST_CASES=100000 FELDANE_PROPTEST_SEED=7 \
//!     cargo test -p feldane --test readers_never_panic --release
//! ```
//!
//! `FELDANE_PROPTEST_CASES` (or `PROPTEST_CASES`) sets the number of cases,
//! 1000 by default; `FELDANE_PROPTEST_SEED` (any `u64`, 0 by default) picks
//! the sequence of inputs. A failure prints the smallest input found.

#![allow(dead_code)]

use std::cell::Cell;
use std::collections::BTreeMap;
use std::panic::{self, AssertUnwindSafe};

use feldane::ast::{Data, Fields};
use feldane::util::{Callable, Flag, PathList, Shape, SpannedValue};
use feldane::{
    Error, FromAttributes, FromDeriveInput, FromField, FromMeta, FromTypeParam, FromVariant, Result,
};
use proc_macro2::Span;
use proptest::prelude::*;
use proptest::test_runner::{Config, RngAlgorithm, TestCaseError, TestRng, TestRunner};

// ---------------------------------------------------------------------------
// Option types: together they use every keyword of every derive.

#[derive(Debug, Default, PartialEq, FromMeta)]
#[feldane(allow_unknown_fields)]
struct Inner {
    depth: Option<u8>,
    mode: Option<Mode>,
}

#[derive(Debug, Default, PartialEq, FromMeta)]
#[feldane(rename_all = "kebab-case")]
enum Mode {
    #[default]
    Fast,
    #[feldane(rename = "slow")]
    SlowAndSteady,
    #[feldane(word)]
    Auto,
    #[feldane(skip)]
    Hidden,
    Limit(u32),
    Named {
        name: String,
        #[feldane(default)]
        strict: bool,
    },
    Nested(Box<Inner>),
}

#[derive(Debug, PartialEq, FromMeta)]
#[feldane(default = "Level::low", from_none = || None, and_then = Level::checked)]
enum Level {
    Low,
    High(u8),
}

impl Level {
    fn low() -> Self {
        Level::Low
    }

    fn checked(self) -> Result<Self> {
        match self {
            Level::High(0) => Err(Error::custom("zero is no level")),
            other => Ok(other),
        }
    }
}

fn trimmed(s: String) -> String {
    s.trim().to_owned()
}

fn non_empty(s: Option<String>) -> Result<Option<String>> {
    match s {
        Some(s) if s.is_empty() => Err(Error::custom("empty")),
        s => Ok(s),
    }
}

fn seven() -> i64 {
    7
}

fn parse_upper(meta: &syn::Meta) -> Result<String> {
    String::from_meta(meta).map(|s| s.to_uppercase())
}

/// Every value type of the runtime behind every field keyword.
#[derive(Debug, Default, FromMeta)]
#[feldane(default, rename_all = "snake_case", and_then = MetaOpts::checked)]
struct MetaOpts {
    name: Option<String>,
    #[feldane(rename = "n")]
    count: Option<u32>,
    #[feldane(multiple)]
    tag: Vec<String>,
    #[feldane(default = "seven")]
    level: i64,
    #[feldane(with = |m: &syn::Meta| bool::from_meta(m).map(u8::from))]
    bit: u8,
    #[feldane(with = parse_upper, map = trimmed)]
    upper: String,
    #[feldane(and_then = non_empty)]
    text: Option<String>,
    #[feldane(skip)]
    skipped: u8,
    #[feldane(flatten)]
    inner: Inner,
    flag: Flag,
    spanned: Option<SpannedValue<char>>,
    list: Option<PathList>,
    callable: Option<Callable>,
    path: Option<syn::Path>,
    expr: Option<syn::Expr>,
    lit: Option<syn::Lit>,
    lit_str: Option<syn::LitStr>,
    ident: Option<syn::Ident>,
    ty: Option<syn::Type>,
    bound: Option<Vec<syn::WherePredicate>>,
    int: Option<i128>,
    float: Option<f64>,
    byte: Option<u8>,
    signed: Option<i8>,
    unit: Option<()>,
    boolean: Option<bool>,
    map: Option<BTreeMap<String, u8>>,
    ints: Option<Vec<u16>>,
    mode: Option<Mode>,
    level_choice: Option<Level>,
    case: Option<feldane::util::CaseRule>,
    meta: Option<syn::Meta>,
}

impl MetaOpts {
    fn checked(self) -> Result<Self> {
        if self.count == Some(13) {
            return Err(Error::custom("unlucky"));
        }
        Ok(self)
    }
}

/// A struct read from a word, from nothing, or from a list.
#[derive(Debug, FromMeta)]
#[feldane(
    from_word = || Ok(Words { name: "word".into(), size: 0 }),
    from_none = || Some(Words { name: "none".into(), size: 0 }),
    map = Words::checked_size
)]
struct Words {
    name: String,
    #[feldane(default)]
    size: u64,
}

impl Words {
    fn checked_size(self) -> Self {
        self
    }
}

/// Delegation to the inner reader.
#[derive(Debug, FromMeta)]
struct Newtype(MetaOpts);

/// A generic reader whose bounds are given by hand.
#[derive(Debug, FromMeta)]
#[feldane(bound = "T: FromMeta + Default")]
struct Generic<T> {
    #[feldane(default)]
    value: T,
    #[feldane(multiple)]
    more: Vec<T>,
}

#[derive(Debug, FromMeta)]
struct Marker;

#[derive(Debug, FromField)]
#[feldane(attributes(opt, tool::opt), forward_attrs(doc, allow), map = FieldOpts::checked)]
struct FieldOpts {
    ident: Option<syn::Ident>,
    vis: syn::Visibility,
    ty: syn::Type,
    attrs: Vec<syn::Attribute>,
    rename: Option<String>,
    #[feldane(default)]
    hidden: bool,
    #[feldane(multiple)]
    tag: Vec<String>,
    #[feldane(flatten)]
    inner: Inner,
    with: Option<Callable>,
}

impl FieldOpts {
    fn checked(self) -> Self {
        self
    }
}

#[derive(Debug, FromField)]
#[feldane(attributes(opt), forward_attrs, from_ident)]
struct FieldFromIdent {
    ident: Option<syn::Ident>,
    #[feldane(skip)]
    skipped: u8,
    skip: Option<bool>,
}

impl From<Option<syn::Ident>> for FieldFromIdent {
    fn from(ident: Option<syn::Ident>) -> Self {
        FieldFromIdent {
            ident,
            skipped: 0,
            skip: None,
        }
    }
}

impl Default for FieldFromIdent {
    fn default() -> Self {
        FieldFromIdent::from(None)
    }
}

#[derive(Debug, FromVariant)]
#[feldane(
    attributes(opt),
    forward_attrs(doc),
    supports(named, newtype, unit),
    and_then = VariantOpts::checked
)]
struct VariantOpts {
    ident: syn::Ident,
    fields: Fields<FieldOpts>,
    discriminant: Option<syn::Expr>,
    attrs: Vec<syn::Attribute>,
    rename: Option<String>,
    #[feldane(default)]
    skip: bool,
    word: Flag,
}

impl VariantOpts {
    fn checked(self) -> Result<Self> {
        Ok(self)
    }
}

#[derive(Debug, FromVariant)]
#[feldane(attributes(opt), supports(any), from_ident)]
struct VariantAny {
    ident: syn::Ident,
    #[feldane(default)]
    rename: Option<String>,
}

impl From<syn::Ident> for VariantAny {
    fn from(ident: syn::Ident) -> Self {
        VariantAny {
            ident,
            rename: None,
        }
    }
}

#[derive(Debug, FromVariant)]
#[feldane(supports(tuple))]
struct VariantTuple {
    fields: Fields<syn::Field>,
}

#[derive(Debug, FromTypeParam)]
#[feldane(attributes(opt, tool::opt), forward_attrs(doc))]
struct TypeParamOpts {
    ident: syn::Ident,
    bounds: Vec<syn::TypeParamBound>,
    default: Option<syn::Type>,
    attrs: Vec<syn::Attribute>,
    rename: Option<String>,
    #[feldane(multiple)]
    tag: Vec<u8>,
}

#[derive(Debug, FromAttributes)]
#[feldane(attributes(opt, tool::opt))]
struct AttrOpts {
    name: Option<String>,
    #[feldane(multiple)]
    tag: Vec<String>,
    #[feldane(default = "seven")]
    level: i64,
    #[feldane(flatten)]
    inner: Inner,
    mode: Option<Mode>,
}

#[derive(Debug, Default, FromAttributes)]
#[feldane(attributes(other), forward_attrs, default)]
struct AttrForward {
    attrs: Vec<syn::Attribute>,
    size: Option<usize>,
}

fn count_fields(data: &syn::Data) -> Result<usize> {
    match data {
        syn::Data::Struct(s) => Ok(s.fields.len()),
        syn::Data::Enum(e) => Ok(e.variants.len()),
        syn::Data::Union(u) => Err(Error::custom("no unions").with_span(&u.union_token)),
    }
}

/// Every magic field, the shapes of named and tuple structs and of any enum.
#[derive(Debug, FromDeriveInput)]
#[feldane(
    attributes(opt, tool::opt),
    forward_attrs(doc, allow),
    supports(struct_named, struct_tuple, enum_any)
)]
struct InputOpts {
    ident: syn::Ident,
    vis: syn::Visibility,
    generics: syn::Generics,
    attrs: Vec<syn::Attribute>,
    data: Data<VariantOpts, FieldOpts>,
    name: Option<String>,
    #[feldane(multiple)]
    tag: Vec<String>,
    #[feldane(flatten)]
    inner: Inner,
    #[feldane(default)]
    verbose: bool,
    bound: Option<String>,
}

/// `from_ident`, a `data` read by a function, unit and newtype structs and
/// unit variants only.
#[derive(Debug, FromDeriveInput)]
#[feldane(
    attributes(opt),
    forward_attrs,
    from_ident,
    supports(struct_unit, struct_newtype, enum_unit),
    map = InputUnits::checked
)]
struct InputUnits {
    ident: syn::Ident,
    #[feldane(with = count_fields)]
    data: usize,
    #[feldane(default)]
    rename_all: Option<feldane::util::CaseRule>,
}

impl From<syn::Ident> for InputUnits {
    fn from(ident: syn::Ident) -> Self {
        InputUnits {
            ident,
            data: 0,
            rename_all: None,
        }
    }
}

impl InputUnits {
    fn checked(self) -> Self {
        self
    }
}

/// A shape set with `enum_` words only, `default` and `and_then`.
#[derive(Debug, Default, FromDeriveInput)]
#[feldane(
    attributes(opt),
    default,
    supports(enum_named, enum_tuple, enum_newtype),
    and_then = InputEnums::checked
)]
struct InputEnums {
    name: Option<String>,
    mode: Option<Mode>,
}

impl InputEnums {
    fn checked(self) -> Result<Self> {
        Ok(self)
    }
}

/// No shape at all is accepted.
#[derive(Debug, FromDeriveInput)]
#[feldane(supports())]
struct InputNothing {
    ident: syn::Ident,
}

/// No `supports`: every body, unions included, reaches `Data::try_from`.
#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(opt))]
struct InputAnyBody {
    data: Data<VariantAny, FieldFromIdent>,
    #[feldane(default)]
    size: u8,
}

/// Delegation to another reader.
#[derive(Debug, FromDeriveInput)]
struct InputNewtype(InputEnums);

// ---------------------------------------------------------------------------
// Random source text of derive inputs.

#[rustfmt::skip]
const NAMES: &[&str] = &[
    "name", "n", "count", "tag", "level", "bit", "upper", "text", "skipped", "flag", "spanned",
    "list", "callable", "path", "expr", "lit", "lit_str", "ident", "ty", "bound", "int", "float",
    "byte", "signed", "unit", "boolean", "map", "ints", "mode", "level_choice", "case", "meta",
    "depth", "inner", "size", "rename", "hidden", "with", "skip", "word", "verbose", "fast", "slow",
    "auto", "limit", "named", "nested", "hidden", "strict", "low", "high", "r#type", "Name", "NAME",
    "nme", "x",
];

#[rustfmt::skip]
const ATTR_PATHS: &[&str] = &[
    "opt", "opt", "opt", "tool::opt", "doc", "allow", "other", "feldane", "::opt",
];

const LITERALS: &[&str] = &[
    "\"\"",
    "\"text\"",
    "\" padded \"",
    "\"a\\\"b\\n\\u{1F600}\"",
    "r#\"raw \"quoted\"\"#",
    "\"a::b\"",
    "\"Level::low\"",
    "\"seven\"",
    "\"kebab-case\"",
    "\"SCREAMING_SNAKE_CASE\"",
    "\"Vec<u8>\"",
    "\"T: Clone, U: Copy\"",
    "\"1 +\"",
    "\"where\"",
    "\"|x| x\"",
    "\"fast\"",
    "\"slow\"",
    "\"auto\"",
    "\"x\"",
    "\"é\"",
    "b\"bytes\"",
    "br\"raw\"",
    "c\"c string\"",
    "b'a'",
    "'x'",
    "'\\n'",
    "'\\u{10FFFF}'",
    "0",
    "1",
    "13",
    "255",
    "256",
    "-1",
    "42u8",
    "0x1F",
    "0o17",
    "0b1010",
    "1_000i64",
    "340282366920938463463374607431768211455",
    "99999999999999999999999999999999999999999",
    "1.5",
    "1e10",
    "2.5f32",
    "1e400",
    "true",
    "false",
];

/// Token soup for the inside of an attribute list: the nested-meta reader
/// must reject it, not trip over it.
#[rustfmt::skip]
const STRAY: &[&str] = &[
    "=", "= =", ",", ",,", "::", "a::", "::b", "fn", "if", "'a", "#", "#[x]", "!", "a!", "<T>",
    "a = ", "= 1", "a b", "()", "[]", "{}", "1 2", "a::b::c", "-", "- -1", "a = |x| x", "a = b c",
    "a(b = )", "a.b", "a = {1}", "a = [1, 2]", "a = (1)", "a = -x", "a = &b", "x = 'a",
];

fn name() -> impl Strategy<Value = String> {
    prop_oneof![
        4 => proptest::sample::select(NAMES).prop_map(str::to_owned),
        1 => "[a-z][a-z0-9_]{0,5}".prop_filter("plain identifier", |s| !is_keyword(s)),
    ]
}

fn is_keyword(word: &str) -> bool {
    #[rustfmt::skip]
    const KEYWORDS: &[&str] = &[
        "as", "async", "await", "box", "break", "const", "continue", "crate", "do", "dyn", "else",
        "enum", "extern", "false", "final", "fn", "for", "gen", "if", "impl", "in", "let", "loop",
        "macro", "match", "mod", "move", "mut", "override", "priv", "pub", "ref", "return", "self",
        "static", "struct", "super", "trait", "true", "try", "type", "typeof", "union", "unsafe",
        "unsized", "use", "virtual", "where", "while", "yield", "abstract", "become",
    ];
    KEYWORDS.contains(&word)
}

fn path() -> impl Strategy<Value = String> {
    prop_oneof![
        4 => name(),
        1 => (name(), name()).prop_map(|(a, b)| format!("{a}::{b}")),
        1 => name().prop_map(|a| format!("::{a}")),
        1 => (name(), name()).prop_map(|(a, b)| format!("{a}::<u8>::{b}")),
    ]
}

fn literal() -> impl Strategy<Value = String> {
    proptest::sample::select(LITERALS).prop_map(str::to_owned)
}

/// A value after `name =` inside a list.
fn value() -> impl Strategy<Value = String> {
    prop_oneof![
        6 => literal(),
        2 => path(),
        1 => Just("|m: &syn::Meta| Ok(1)".to_owned()),
        1 => Just("-x".to_owned()),
        1 => Just("[1, 2]".to_owned()),
        1 => Just("(1)".to_owned()),
        1 => Just("{ a }".to_owned()),
        1 => Just("a.b()".to_owned()),
    ]
}

/// One nested meta item.
fn nested() -> impl Strategy<Value = String> {
    let leaf = prop_oneof![
        3 => path(),
        3 => (path(), value()).prop_map(|(p, v)| format!("{p} = {v}")),
        2 => literal(),
        1 => proptest::sample::select(STRAY).prop_map(str::to_owned),
    ];
    leaf.prop_recursive(3, 24, 4, |inner| {
        prop_oneof![
            (path(), proptest::collection::vec(inner.clone(), 0..4))
                .prop_map(|(p, items)| format!("{p}({})", items.join(", "))),
            (path(), proptest::collection::vec(inner, 0..3))
                .prop_map(|(p, items)| format!("{p}({},)", items.join(", "))),
        ]
    })
}

/// One outer attribute.
fn attribute() -> impl Strategy<Value = String> {
    let path = proptest::sample::select(ATTR_PATHS);
    prop_oneof![
        5 => (path.clone(), proptest::collection::vec(nested(), 0..5))
            .prop_map(|(p, items)| format!("#[{p}({})]", items.join(", "))),
        1 => path.clone().prop_map(|p| format!("#[{p}]")),
        1 => (path.clone(), value()).prop_map(|(p, v)| format!("#[{p} = {v}]")),
        1 => (path, nested()).prop_map(|(p, n)| format!("#[{p}[{n}]]")),
        1 => literal().prop_map(|l| format!("#[doc = {l}]")),
        1 => "[a-z ]{0,8}".prop_map(|d| format!("/** {d} */")),
    ]
}

fn attributes() -> impl Strategy<Value = String> {
    proptest::collection::vec(attribute(), 0..4).prop_map(|a| a.join(" "))
}

fn visibility() -> impl Strategy<Value = &'static str> {
    proptest::sample::select(&["", "", "pub", "pub(crate)", "pub(super)", "pub(in a::b)"][..])
}

fn ty() -> impl Strategy<Value = &'static str> {
    proptest::sample::select(
        &[
            "u8",
            "String",
            "T",
            "Vec<T>",
            "Option<u8>",
            "&'a str",
            "(u8, u16)",
            "()",
            "[u8; 4]",
            "fn(u8) -> u8",
            "Box<dyn Fn() + 'a>",
            "<T as Iterator>::Item",
            "syn::Path",
        ][..],
    )
}

fn named_fields() -> impl Strategy<Value = String> {
    proptest::collection::vec((attributes(), visibility(), name(), ty()), 0..4).prop_map(|fields| {
        let fields: Vec<String> = fields
            .into_iter()
            .map(|(a, v, n, t)| format!("{a} {v} {n}: {t}"))
            .collect();
        format!("{{ {} }}", fields.join(", "))
    })
}

fn tuple_fields() -> impl Strategy<Value = String> {
    proptest::collection::vec((attributes(), visibility(), ty()), 0..4).prop_map(|fields| {
        let fields: Vec<String> = fields
            .into_iter()
            .map(|(a, v, t)| format!("{a} {v} {t}"))
            .collect();
        format!("({})", fields.join(", "))
    })
}

fn type_name() -> impl Strategy<Value = String> {
    "[A-Z][a-z]{0,4}".prop_filter("no keyword", |s| s != "Self")
}

fn variant() -> impl Strategy<Value = String> {
    let body = prop_oneof![
        Just(String::new()),
        tuple_fields(),
        named_fields(),
        (attributes(), ty()).prop_map(|(a, t)| format!("({a} {t})")),
    ];
    let discriminant = prop_oneof![
        3 => Just(String::new()),
        1 => proptest::sample::select(&[" = 1", " = -1", " = 1 << 3", " = X"][..])
            .prop_map(str::to_owned),
    ];
    (attributes(), type_name(), body, discriminant)
        .prop_map(|(a, n, b, d)| format!("{a} {n}{b}{d}"))
}

fn generics() -> impl Strategy<Value = (String, String)> {
    let param = prop_oneof![
        (attributes(), "[A-Z]").prop_map(|(a, n)| format!("{a} {n}")),
        (
            attributes(),
            "[A-Z]",
            proptest::sample::select(
                &[
                    ": Clone",
                    ": Clone + 'a",
                    ": ?Sized",
                    ": for<'b> Fn(&'b u8)",
                    " = u8",
                    ": Default = String",
                    ": Iterator<Item = u8>",
                ][..]
            )
        )
            .prop_map(|(a, n, rest)| format!("{a} {n}{rest}")),
        (attributes(), "'[a-z]").prop_map(|(a, n)| format!("{a} {n}")),
        (attributes(), "[A-Z]").prop_map(|(a, n)| format!("{a} const {n}: usize")),
    ];
    let where_clause = prop_oneof![
        3 => Just(String::new()),
        1 => Just("where T: Copy".to_owned()),
        1 => Just("where for<'x> &'x u8: Clone, u8: Copy,".to_owned()),
    ];
    (proptest::collection::vec(param, 0..4), where_clause).prop_map(|(params, w)| {
        if params.is_empty() {
            (String::new(), w)
        } else {
            (format!("<{}>", params.join(", ")), w)
        }
    })
}

/// The text of one derive input, on one line.
fn derive_input() -> impl Strategy<Value = String> {
    let body = prop_oneof![
        Just(("struct", ";".to_owned())),
        tuple_fields().prop_map(|f| ("struct", format!("{f};"))),
        (attributes(), ty()).prop_map(|(a, t)| ("struct", format!("({a} {t});"))),
        named_fields().prop_map(|f| ("struct", f)),
        proptest::collection::vec(variant(), 0..4)
            .prop_map(|v| ("enum", format!("{{ {} }}", v.join(", ")))),
        named_fields().prop_map(|f| ("union", f)),
    ];
    (
        attributes(),
        visibility(),
        "[A-Z][a-z]{0,4}",
        generics(),
        body,
    )
        .prop_map(
            |(attrs, vis, name, (generics, where_clause), (kind, body))| {
                // A where clause stands before a struct or enum body's braces but
                // after a tuple struct's parentheses.
                if body.starts_with('(') || body == ";" {
                    let fields = body.trim_end_matches(';');
                    format!("{attrs} {vis} {kind} {name}{generics}{fields} {where_clause};")
                } else {
                    format!("{attrs} {vis} {kind} {name}{generics} {where_clause} {body}")
                }
            },
        )
}

// ---------------------------------------------------------------------------
// Running the readers.

thread_local! {
    static IN_READER: Cell<bool> = const { Cell::new(false) };
}

/// Keeps the panic message of a reader off the output (the test reports it
/// with the input); every other panic is printed as usual.
fn install_quiet_hook() {
    let default = panic::take_hook();
    panic::set_hook(Box::new(move |info| {
        if !IN_READER.with(Cell::get) {
            default(info);
        }
    }));
}

/// The source text that the spans of `src` cover: its characters, on line 1.
struct Source<'a> {
    text: &'a str,
    chars: usize,
}

impl Source<'_> {
    fn check_span(&self, span: Span) -> std::result::Result<(), String> {
        if format!("{span:?}") == format!("{:?}", Span::call_site()) {
            return Err("the call site".to_owned());
        }
        let (start, end) = (span.start(), span.end());
        let inside = start.line == 1
            && end.line == 1
            && start.column <= end.column
            && end.column <= self.chars;
        if inside {
            Ok(())
        } else {
            Err(format!(
                "{}:{}..{}:{}",
                start.line, start.column, end.line, end.column
            ))
        }
    }
}

/// Runs one reader, failing on a panic, on an error without a message and
/// on an error whose span is not within `src`; gives back what it read.
fn run<T, F>(
    src: &Source<'_>,
    reader: &str,
    node: &str,
    read: F,
) -> std::result::Result<Option<T>, TestCaseError>
where
    F: FnOnce() -> Result<T>,
{
    IN_READER.with(|f| f.set(true));
    let outcome = panic::catch_unwind(AssertUnwindSafe(|| {
        let read = read();
        if let Err(error) = &read {
            // Writing the errors out must not panic either.
            let _ = error.clone().write_errors();
        }
        read
    }));
    IN_READER.with(|f| f.set(false));
    let error = match outcome {
        Ok(Ok(value)) => return Ok(Some(value)),
        Ok(Err(error)) => error,
        Err(payload) => {
            let message = payload
                .downcast_ref::<&str>()
                .map(|s| (*s).to_owned())
                .or_else(|| payload.downcast_ref::<String>().cloned())
                .unwrap_or_else(|| "a panic without a message".to_owned());
            return Err(TestCaseError::fail(format!(
                "{reader} panicked on {node}: {message}\ninput: {}",
                src.text
            )));
        }
    };
    for single in error.into_vec() {
        let message = single.to_string();
        if message.trim().is_empty() {
            return Err(TestCaseError::fail(format!(
                "{reader} returned an error without a message on {node}\ninput: {}",
                src.text
            )));
        }
        if let Some(span) = single.explicit_span() {
            if let Err(at) = src.check_span(span) {
                return Err(TestCaseError::fail(format!(
                    "{reader} reported \"{message}\" at {at}, outside the input ({} characters), on {node}\ninput: {}",
                    src.chars, src.text
                )));
            }
        }
    }
    Ok(None)
}

fn check_input(text: &str) -> std::result::Result<(), TestCaseError> {
    let input: syn::DeriveInput = syn::parse_str(text).map_err(|e| {
        TestCaseError::fail(format!("the generator wrote no derive input ({e}): {text}"))
    })?;
    let src = Source {
        text,
        chars: text.chars().count(),
    };
    let data = &input.data;

    let opts = run(&src, "InputOpts", "the input", || {
        InputOpts::from_derive_input(&input)
    })?;
    if let Some(opts) = &opts {
        prop_assert_eq!(&opts.ident, &input.ident, "input: {}", text);
    }
    // What each `supports` list lets through, by the rules of the shape words.
    check_accepted(
        &src,
        "InputOpts",
        opts.is_some(),
        data,
        |kind, shapes| match kind {
            "struct" => shapes[0] != Shape::Unit,
            "enum" => true,
            _ => false,
        },
    )?;
    let units = run(&src, "InputUnits", "the input", || {
        InputUnits::from_derive_input(&input)
    })?;
    check_accepted(
        &src,
        "InputUnits",
        units.is_some(),
        data,
        |kind, shapes| match kind {
            "struct" => matches!(shapes[0], Shape::Unit | Shape::Newtype),
            "enum" => shapes.iter().all(|s| *s == Shape::Unit),
            _ => false,
        },
    )?;
    let enums = run(&src, "InputEnums", "the input", || {
        InputEnums::from_derive_input(&input)
    })?;
    check_accepted(&src, "InputEnums", enums.is_some(), data, |kind, shapes| {
        kind == "enum" && shapes.iter().all(|s| *s != Shape::Unit)
    })?;
    let nothing = run(&src, "InputNothing", "the input", || {
        InputNothing::from_derive_input(&input)
    })?;
    check_accepted(&src, "InputNothing", nothing.is_some(), data, |_, _| false)?;
    run(&src, "InputAnyBody", "the input", || {
        InputAnyBody::from_derive_input(&input)
    })?;
    run(&src, "InputNewtype", "the input", || {
        InputNewtype::from_derive_input(&input)
    })?;

    let attrs = &input.attrs;
    run(&src, "AttrOpts", "the attributes", || {
        AttrOpts::from_attributes(attrs)
    })?;
    run(&src, "AttrForward", "the attributes", || {
        AttrForward::from_attributes(attrs)
    })?;
    for attr in attrs {
        let meta = &attr.meta;
        run(&src, "MetaOpts", "an attribute", || {
            MetaOpts::from_meta(meta)
        })?;
        run(&src, "Words", "an attribute", || Words::from_meta(meta))?;
        run(&src, "Newtype", "an attribute", || Newtype::from_meta(meta))?;
        run(&src, "Marker", "an attribute", || Marker::from_meta(meta))?;
        run(&src, "Generic<u8>", "an attribute", || {
            Generic::<u8>::from_meta(meta)
        })?;
        run(&src, "Mode", "an attribute", || Mode::from_meta(meta))?;
        run(&src, "Level", "an attribute", || Level::from_meta(meta))?;
        run(&src, "Option<Level>", "an attribute", || {
            Option::<Level>::from_meta(meta)
        })?;
    }

    for param in input.generics.type_params() {
        run(&src, "TypeParamOpts", "a type parameter", || {
            TypeParamOpts::from_type_param(param)
        })?;
    }

    let mut fields: Vec<&syn::Field> = Vec::new();
    match data {
        syn::Data::Struct(data) => fields.extend(data.fields.iter()),
        syn::Data::Union(data) => fields.extend(data.fields.named.iter()),
        syn::Data::Enum(data) => {
            for variant in &data.variants {
                let shape = Shape::of((&variant.fields).into(), variant.fields.len());
                let opts = run(&src, "VariantOpts", "a variant", || {
                    VariantOpts::from_variant(variant)
                })?;
                run(&src, "VariantAny", "a variant", || {
                    VariantAny::from_variant(variant)
                })?;
                let tuple = run(&src, "VariantTuple", "a variant", || {
                    VariantTuple::from_variant(variant)
                })?;
                let wrong = (opts.is_some() && shape == Shape::Tuple)
                    || (tuple.is_some() && !matches!(shape, Shape::Tuple | Shape::Newtype));
                prop_assert!(
                    !wrong,
                    "a {:?} variant was read against `supports`\ninput: {}",
                    shape,
                    text
                );
                fields.extend(variant.fields.iter());
            }
        }
    }
    for field in fields {
        run(&src, "FieldOpts", "a field", || {
            FieldOpts::from_field(field)
        })?;
        run(&src, "FieldFromIdent", "a field", || {
            FieldFromIdent::from_field(field)
        })?;
        run(&src, "AttrOpts", "a field's attributes", || {
            AttrOpts::from_attributes(&field.attrs)
        })?;
    }
    Ok(())
}

/// The shapes of a body as the shape words name them: the kind, and the
/// shape of the struct's fields or of every variant's.
fn shapes_of(data: &syn::Data) -> (&'static str, Vec<Shape>) {
    let shape = |fields: &syn::Fields| Shape::of(fields.into(), fields.len());
    match data {
        syn::Data::Struct(s) => ("struct", vec![shape(&s.fields)]),
        syn::Data::Enum(e) => (
            "enum",
            e.variants.iter().map(|v| shape(&v.fields)).collect(),
        ),
        syn::Data::Union(_) => ("union", Vec::new()),
    }
}

/// Fails when a reader with a shape check has read a body it must reject.
fn check_accepted(
    src: &Source<'_>,
    reader: &str,
    read: bool,
    data: &syn::Data,
    accepts: impl Fn(&str, &[Shape]) -> bool,
) -> std::result::Result<(), TestCaseError> {
    let (kind, shapes) = shapes_of(data);
    if read && !accepts(kind, &shapes) {
        return Err(TestCaseError::fail(format!(
            "{reader} read a {kind} of shapes {shapes:?} that its `supports` rejects\ninput: {}",
            src.text
        )));
    }
    Ok(())
}

fn env_number(names: &[&str], default: u64) -> u64 {
    for name in names {
        if let Ok(value) = std::env::var(name) {
            return value
                .trim()
                .parse()
                .unwrap_or_else(|_| panic!("{name}={value} is no number"));
        }
    }
    default
}

#[test]
fn generated_readers_never_panic_and_report_inside_the_input() {
    install_quiet_hook();
    let cases = env_number(&["FELDANE_PROPTEST_CASES", "PROPTEST_CASES"], 1000);
    let seed = env_number(&["FELDANE_PROPTEST_SEED"], 0);
    let config = Config {
        cases: u32::try_from(cases).unwrap_or(u32::MAX),
        failure_persistence: None,
        ..Config::default()
    };
    let mut seed_bytes = [0u8; 32];
    seed_bytes[..8].copy_from_slice(&seed.to_le_bytes());
    let rng = TestRng::from_seed(RngAlgorithm::ChaCha, &seed_bytes);
    let mut runner = TestRunner::new_with_rng(config, rng);
    if let Err(failure) = runner.run(&derive_input(), |text| check_input(&text)) {
        panic!("{failure}");
    }
}
