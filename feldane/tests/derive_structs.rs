//! `#[derive(FromMeta)]` on structs, read from real attribute tokens.

mod derive_support;

use std::marker::PhantomData;

use derive_support::{at, errors_of, read, unspanned};
use feldane::util::{Flag, SpannedValue};
use feldane::{Error, FromMeta, Result};

#[derive(Debug, PartialEq, FromMeta)]
struct Basic {
    name: String,
    #[feldane(default)]
    verbose: bool,
    retries: Option<u32>,
}

#[test]
fn reads_named_fields_in_any_order() {
    let basic: Basic = read(r#"opts(retries = 3, name = "job", verbose)"#).unwrap();
    assert_eq!(
        basic,
        Basic {
            name: "job".into(),
            verbose: true,
            retries: Some(3)
        }
    );
}

#[test]
fn absent_fields_take_their_default_or_their_types_fallback() {
    let basic: Basic = read(r#"opts(name = "job")"#).unwrap();
    assert_eq!(
        basic,
        Basic {
            name: "job".into(),
            verbose: false,
            retries: None
        }
    );
}

#[test]
fn absent_field_without_fallback_is_missing_under_its_attribute_name() {
    #[derive(Debug, FromMeta)]
    #[allow(dead_code)]
    struct Renamed {
        #[feldane(rename = "the-name")]
        name: String,
        other: String,
    }
    assert_eq!(
        errors_of::<Renamed>("opts()"),
        vec![
            unspanned("Missing field `the-name`"),
            unspanned("Missing field `other`")
        ]
    );
    // A single error gets the span of the whole item.
    assert_eq!(
        errors_of::<Basic>("opts(verbose)"),
        vec![at("Missing field `name`", "opts(verbose)", "opts", 0)]
    );
}

#[test]
fn first_value_is_kept_and_the_second_item_is_a_duplicate() {
    // The second item is not converted at all: its wrong type is not reported.
    let src = r#"opts(name = "a", name = 5, name = "c")"#;
    assert_eq!(
        errors_of::<Basic>(src),
        vec![
            at("Duplicate field `name`", src, "name", 1),
            at("Duplicate field `name`", src, "name", 2)
        ]
    );

    // The value that stays is the first one, whether or not it read.
    thread_local!(static SEEN: std::cell::RefCell<Vec<String>> = const { std::cell::RefCell::new(Vec::new()) });
    fn record(item: &syn::Meta) -> Result<String> {
        let value = String::from_meta(item)?;
        SEEN.with(|s| s.borrow_mut().push(value.clone()));
        Ok(value)
    }
    #[derive(Debug, FromMeta)]
    #[allow(dead_code)]
    struct Recorded {
        #[feldane(with = record)]
        name: String,
    }
    assert!(read::<Recorded>(r#"opts(name = "first", name = "second")"#).is_err());
    SEEN.with(|s| assert_eq!(*s.borrow(), vec!["first".to_string()]));
}

#[test]
fn failed_conversion_is_located_at_the_field_and_not_also_missing() {
    let src = r#"opts(name = 5, retries = true)"#;
    assert_eq!(
        errors_of::<Basic>(src),
        vec![
            at(
                "Unexpected type `int`. Expected a string. at name",
                src,
                "5",
                0
            ),
            at("Unexpected type `bool` at retries", src, "true", 0),
        ]
    );
}

#[derive(Debug, PartialEq, FromMeta)]
struct Tags {
    #[feldane(multiple, rename = "tag")]
    tags: Vec<String>,
    #[feldane(multiple, default = "two_ports")]
    port: Vec<u16>,
}

fn two_ports() -> Vec<u16> {
    vec![80, 443]
}

#[test]
fn multiple_collects_every_occurrence() {
    let tags: Tags = read(r#"opts(tag = "a", port = 1, tag = "b")"#).unwrap();
    assert_eq!(tags.tags, vec!["a", "b"]);
    assert_eq!(tags.port, vec![1]);

    let none: Tags = read("opts()").unwrap();
    assert_eq!(none.tags, Vec::<String>::new());
    assert_eq!(none.port, vec![80, 443]);
}

#[test]
fn multiple_reports_a_failure_with_the_index_of_the_occurrence() {
    // A failed occurrence adds nothing, so the one after it has the same index.
    let src = r#"opts(tag = "a", tag = 2, tag = 3, tag = "d")"#;
    assert_eq!(
        errors_of::<Tags>(src),
        vec![
            at(
                "Unexpected type `int`. Expected a string. at tag[1]",
                src,
                "2",
                0
            ),
            at(
                "Unexpected type `int`. Expected a string. at tag[1]",
                src,
                "3",
                0
            ),
        ]
    );
}

#[test]
fn unknown_names_are_reported_with_a_hint_at_the_item() {
    let src = r#"opts(nmae = "x", verbose, colour = 1)"#;
    assert_eq!(
        errors_of::<Basic>(src),
        vec![
            at(
                "Unknown field: `nmae`. Did you mean `name`?",
                src,
                "nmae",
                0
            ),
            at(
                "Unknown field: `colour`. Available values: `name`, `retries`, `verbose`",
                src,
                "colour",
                0
            ),
            unspanned("Missing field `name`"),
        ]
    );
}

#[test]
fn multi_segment_paths_never_match_a_field() {
    let src = r#"opts(name::x = "a", name = "b")"#;
    assert_eq!(
        errors_of::<Basic>(src),
        vec![at(
            "Unknown field: `name::x`. Did you mean `name`?",
            src,
            "name::x",
            0
        )]
    );
}

#[test]
fn bare_literals_are_rejected_even_when_unknown_names_are_allowed() {
    #[derive(Debug, FromMeta)]
    #[feldane(allow_unknown_fields)]
    #[allow(dead_code)]
    struct Lenient {
        name: Option<String>,
    }
    let lenient: Lenient = read(r#"opts(whatever = 1, other(a, b), name = "x", more)"#).unwrap();
    assert_eq!(lenient.name.as_deref(), Some("x"));

    let src = r#"opts("lit", name = "x", 7)"#;
    assert_eq!(
        errors_of::<Lenient>(src),
        vec![
            at("Unexpected meta-item format `literal`", src, "\"lit\"", 0),
            at("Unexpected meta-item format `literal`", src, "7", 0),
        ]
    );
    let src = r#"opts(name = "x", "lit")"#;
    assert_eq!(
        errors_of::<Basic>(src),
        vec![at(
            "Unexpected meta-item format `literal`",
            src,
            "\"lit\"",
            0
        )]
    );
}

#[derive(Debug, PartialEq, FromMeta)]
struct Size {
    width: u32,
    height: u32,
}

#[derive(Debug, PartialEq, FromMeta)]
struct Window {
    title: String,
    #[feldane(flatten)]
    size: Size,
}

#[test]
fn flatten_reads_the_items_no_sibling_claims() {
    let window: Window = read(r#"opts(width = 3, title = "t", height = 4)"#).unwrap();
    assert_eq!(
        window,
        Window {
            title: "t".into(),
            size: Size {
                width: 3,
                height: 4
            }
        }
    );
}

#[test]
fn flatten_offers_the_sibling_names_as_candidates() {
    let src = r#"opts(titel = "t", width = 3, heigth = 4)"#;
    assert_eq!(
        errors_of::<Window>(src),
        vec![
            at(
                "Unknown field: `titel`. Did you mean `title`?",
                src,
                "titel",
                0
            ),
            at(
                "Unknown field: `heigth`. Did you mean `height`?",
                src,
                "heigth",
                0
            ),
            unspanned("Missing field `height`"),
            unspanned("Missing field `title`"),
        ]
    );
}

#[test]
fn flatten_collects_unknown_names_even_when_they_are_allowed() {
    #[derive(Debug, FromMeta)]
    #[feldane(allow_unknown_fields)]
    #[allow(dead_code)]
    struct Outer {
        #[feldane(flatten)]
        size: Size,
    }
    let src = "opts(width = 1, height = 2, depth = 3)";
    assert_eq!(
        errors_of::<Outer>(src),
        vec![at(
            "Unknown field: `depth`. Available values: `height`, `width`",
            src,
            "depth",
            0
        )]
    );
}

fn parse_upper(item: &syn::Meta) -> Result<String> {
    String::from_meta(item).map(|s| s.to_uppercase())
}

fn non_empty(s: String) -> Result<String> {
    if s.is_empty() {
        Err(Error::custom("must not be empty"))
    } else {
        Ok(s)
    }
}

fn trimmed(s: String) -> String {
    s.trim().to_owned()
}

#[derive(Debug, PartialEq, FromMeta)]
struct Converted {
    #[feldane(with = parse_upper)]
    shout: String,
    #[feldane(with = |m: &syn::Meta| u8::from_meta(m).map(u32::from))]
    small: u32,
    #[feldane(and_then = non_empty)]
    label: String,
    #[feldane(map = trimmed)]
    padded: String,
    #[feldane(skip)]
    cache: Vec<u8>,
}

#[test]
fn with_map_and_then_and_skip() {
    let c: Converted =
        read(r#"opts(shout = "hey", small = 7, label = "l", padded = "  p  ")"#).unwrap();
    assert_eq!(
        c,
        Converted {
            shout: "HEY".into(),
            small: 7,
            label: "l".into(),
            padded: "p".into(),
            cache: vec![]
        }
    );

    // An `and_then` error is reported at the item, located at the field.
    let src = r#"opts(shout = "a", small = 300, label = "", padded = "", cache = 1)"#;
    assert_eq!(
        errors_of::<Converted>(src),
        vec![
            at(
                "number too large to fit in target type at small",
                src,
                "300",
                0
            ),
            at("must not be empty at label", src, "label", 0),
            at(
                "Unknown field: `cache`. Available values: `label`, `padded`, `shout`, `small`",
                src,
                "cache",
                0
            ),
        ]
    );
}

#[derive(Debug, PartialEq, FromMeta)]
#[feldane(default = "Defaults::new", rename_all = "camelCase")]
struct Defaults {
    max_depth: u32,
    #[feldane(default = "seven")]
    min_depth: u32,
    #[feldane(skip)]
    label: String,
}

impl Defaults {
    fn new() -> Self {
        Defaults {
            max_depth: 10,
            min_depth: 1,
            label: "from the container".into(),
        }
    }
}

fn seven() -> u32 {
    7
}

#[test]
fn container_default_fills_what_the_input_leaves_out() {
    let d: Defaults = read("opts(maxDepth = 3)").unwrap();
    assert_eq!(
        d,
        Defaults {
            max_depth: 3,
            min_depth: 7,
            label: "from the container".into()
        }
    );
    let src = "opts(max_depth = 3)";
    assert_eq!(
        errors_of::<Defaults>(src),
        vec![at(
            "Unknown field: `max_depth`. Did you mean `maxDepth`?",
            src,
            "max_depth",
            0
        )]
    );
}

fn checked(w: Window) -> Result<Window> {
    if w.title.is_empty() {
        Err(Error::custom("empty title"))
    } else {
        Ok(w)
    }
}

#[derive(Debug, FromMeta)]
#[feldane(and_then = "checked_titled", from_word = || Ok(Titled { title: "word".into() }))]
struct Titled {
    title: String,
}

fn checked_titled(t: Titled) -> Result<Titled> {
    checked(Window {
        title: t.title,
        size: Size {
            width: 0,
            height: 0,
        },
    })
    .map(|w| Titled { title: w.title })
}

#[test]
fn container_transform_and_word_override() {
    assert_eq!(read::<Titled>("opts").unwrap().title, "word");
    assert_eq!(read::<Titled>(r#"opts(title = "x")"#).unwrap().title, "x");
    assert_eq!(
        derive_support::reported(read::<Titled>(r#"opts(title = "")"#).unwrap_err()),
        vec![at("empty title", r#"opts(title = "")"#, "opts", 0)]
    );
}

#[derive(Debug, PartialEq, FromMeta)]
struct Nested {
    window: Window,
    #[feldane(default)]
    extra: Option<Size>,
}

#[test]
fn nested_option_structs_locate_their_errors() {
    let n: Nested = read(r#"opts(window(title = "t", width = 1, height = 2))"#).unwrap();
    assert_eq!(n.window.size.height, 2);
    assert_eq!(n.extra, None);

    let src = r#"opts(window(title = "t", width = 1), extra(width = 1, height = 'x'))"#;
    assert_eq!(
        errors_of::<Nested>(src),
        vec![
            at("Missing field `height` at window", src, "window", 0),
            at("Unexpected type `char` at extra/height", src, "'x'", 0),
        ]
    );
}

#[test]
fn named_struct_rejects_other_forms() {
    assert_eq!(
        errors_of::<Basic>("opts"),
        vec![at("Unexpected meta-item format `word`", "opts", "opts", 0)]
    );
    let src = r#"opts = "x""#;
    assert_eq!(
        errors_of::<Basic>(src),
        vec![at("Unexpected type `string`", src, "\"x\"", 0)]
    );
}

#[derive(Debug, PartialEq, FromMeta)]
struct Unit;

#[derive(Debug, PartialEq, FromMeta)]
struct Newtype(Vec<String>);

#[derive(Debug, PartialEq, FromMeta)]
struct NewtypeFlag(Flag);

#[test]
fn unit_structs_read_a_word() {
    assert_eq!(read::<Unit>("unit").unwrap(), Unit);
    let src = "unit(a)";
    assert_eq!(
        errors_of::<Unit>(src),
        vec![at("Unexpected meta-item format `list`", src, "unit", 0)]
    );
    assert_eq!(Unit::from_none(), None);
}

#[test]
fn newtype_structs_read_whatever_their_inner_type_reads() {
    assert_eq!(
        read::<Newtype>(r#"n("a", "b")"#).unwrap(),
        Newtype(vec!["a".into(), "b".into()])
    );
    assert!(read::<NewtypeFlag>("n").unwrap().0.is_present());
    // The trait's fallback, not the inner type's.
    assert_eq!(NewtypeFlag::from_none(), None);
    assert!(Flag::from_none().is_some());
    let src = "n(a)";
    assert_eq!(
        errors_of::<NewtypeFlag>(src),
        vec![at("Unexpected meta-item format `list`", src, "n", 0)]
    );
}

#[derive(Debug, PartialEq, FromMeta)]
#[feldane(map = "Unit::seen", from_none = || Some(Marked(false)))]
struct Marked(bool);

impl Unit {
    fn seen(_: Marked) -> Marked {
        Marked(true)
    }
}

#[derive(Debug, PartialEq, FromMeta)]
#[feldane(from_none = || Some(Tick), and_then = "tick_ok")]
struct Tick;

fn tick_ok(t: Tick) -> Result<Tick> {
    Ok(t)
}

#[test]
fn unit_and_newtype_structs_honour_transforms_and_from_none() {
    assert_eq!(read::<Marked>("m = false").unwrap(), Marked(true));
    assert_eq!(Marked::from_none(), Some(Marked(false)));
    assert_eq!(read::<Tick>("t").unwrap(), Tick);
    assert_eq!(Tick::from_none(), Some(Tick));
}

/// Not readable: a type parameter bound to it would not compile.
#[derive(Debug, PartialEq)]
struct NotMeta;

#[derive(Debug, FromMeta)]
struct Generic<T, U, V = u8> {
    value: T,
    #[feldane(skip)]
    marker: PhantomData<U>,
    #[feldane(default)]
    extra: Option<V>,
}

#[test]
fn generic_structs_bound_only_the_parameters_readable_fields_use() {
    let g: Generic<u32, NotMeta> = read("opts(value = 5, extra = 2)").unwrap();
    assert_eq!(g.value, 5);
    assert_eq!(g.extra, Some(2));
    let g: Generic<String, NotMeta, bool> = read(r#"opts(value = "s")"#).unwrap();
    assert_eq!(g.extra, None);
}

#[derive(Debug, FromMeta)]
#[feldane(bound = "T: FromMeta + Default")]
struct Bounded<T> {
    #[feldane(default)]
    value: T,
}

#[test]
fn container_bound_replaces_the_inferred_bounds() {
    let b: Bounded<u8> = read("opts()").unwrap();
    assert_eq!(b.value, 0);
}

#[derive(Debug, FromMeta)]
struct Spanned {
    name: SpannedValue<String>,
    flag: Flag,
}

#[test]
fn spanned_values_keep_the_users_tokens() {
    let src = r#"opts(flag, name = "x")"#;
    let s: Spanned = read(src).unwrap();
    assert!(s.flag.is_present());
    assert_eq!(s.name.as_str(), "x");
    assert_eq!(s.name.span().start().column, src.find("\"x\"").unwrap());
}

#[test]
fn reads_from_a_parsed_attribute() {
    let attr: syn::Attribute = syn::parse_quote!(#[my_attr(name = "q", retries = 1)]);
    let basic = Basic::from_meta(&attr.meta).unwrap();
    assert_eq!(basic.retries, Some(1));
}

#[derive(Debug, PartialEq, FromMeta)]
struct Keywords {
    r#type: String,
    #[feldane(default)]
    r#async: bool,
}

#[test]
fn raw_identifier_fields_are_matched_without_their_prefix() {
    let k: Keywords = read(r#"opts(type = "t", async)"#).unwrap();
    assert_eq!(
        k,
        Keywords {
            r#type: "t".into(),
            r#async: true
        }
    );
    assert_eq!(
        errors_of::<Keywords>("opts(async)"),
        vec![at("Missing field `type`", "opts(async)", "opts", 0)]
    );
}

// Options declared by a macro: `$f` reaches the derive wrapped in an
// invisible group, which the `with` reader looks through.
macro_rules! option_struct_with {
    ($name:ident, $f:path, $e:expr) => {
        #[derive(Debug, FromMeta)]
        struct $name {
            #[feldane(with = $f)]
            upper: String,
            #[feldane(with = $e)]
            plain: String,
            #[feldane(multiple, with = $f)]
            many: Vec<String>,
        }
    };
}

option_struct_with!(FromMacro, parse_upper, String::from_meta);

#[test]
fn with_callables_from_macro_fragments() {
    let m: FromMacro = read(r#"opts(upper = "a", plain = "b", many = "c", many = "d")"#).unwrap();
    assert_eq!((m.upper.as_str(), m.plain.as_str()), ("A", "b"));
    assert_eq!(m.many, ["C", "D"]);
}

fn forty_two() -> u32 {
    42
}

// Every option value from a macro fragment: paths, expressions, literals
// and types reach the derive wrapped in invisible groups.
macro_rules! option_struct_from_fragments {
    ($name:ident, $field:ident: $ty:ty, $default:expr, $rename:literal, $case:literal) => {
        #[derive(Debug, FromMeta)]
        #[feldane(rename_all = $case)]
        struct $name {
            #[feldane(default = $default, rename = $rename)]
            $field: $ty,
            #[feldane(multiple)]
            other_items: Vec<$ty>,
        }
    };
}

option_struct_from_fragments!(Fragments, answer: u32, forty_two, "the_answer", "SCREAMING_SNAKE_CASE");

#[test]
fn options_from_macro_fragments() {
    let f: Fragments = read(r#"opts(OTHER_ITEMS = 1, OTHER_ITEMS = 2)"#).unwrap();
    assert_eq!((f.answer, f.other_items), (42, vec![1, 2]));
    let f: Fragments = read(r#"opts(the_answer = 7)"#).unwrap();
    assert_eq!(f.answer, 7);
    assert_eq!(
        errors_of::<Fragments>(r#"opts(OTHER_ITEMS = 1, OTHER_ITEMS = "x")"#),
        vec![at(
            "invalid digit found in string. Expected a number. at OTHER_ITEMS[1]",
            r#"opts(OTHER_ITEMS = 1, OTHER_ITEMS = "x")"#,
            "\"x\"",
            0
        )]
    );
}
