//! `#[derive(FromMeta)]` on enums, read from real attribute tokens.

mod derive_support;

use derive_support::{at, errors_of, read, unspanned};
use feldane::{Error, FromMeta, Result};

#[derive(Debug, PartialEq, FromMeta)]
#[allow(dead_code)]
enum Mode {
    Fast,
    SlowAndSteady {
        level: u8,
        #[feldane(default)]
        retries: u8,
    },
    Named(String),
    Maybe(Option<u8>),
    #[feldane(rename = "off")]
    Disabled,
    #[feldane(skip)]
    Hidden,
}

#[test]
fn a_string_names_a_unit_variant() {
    assert_eq!(read::<Mode>(r#"mode = "fast""#).unwrap(), Mode::Fast);
    assert_eq!(read::<Mode>(r#"mode = "off""#).unwrap(), Mode::Disabled);
    // A newtype variant is selectable by name only when its type has a
    // fallback for an absent value.
    assert_eq!(
        read::<Mode>(r#"mode = "maybe""#).unwrap(),
        Mode::Maybe(None)
    );
    for (src, needle, message) in [
        (
            r#"mode = "named""#,
            "\"named\"",
            "Unexpected meta-item format `literal`. Expected a list such as `mode(named(...))`.",
        ),
        (
            r#"mode = "slow_and_steady""#,
            "\"slow_and_steady\"",
            "Unexpected meta-item format `literal`. Expected a list such as \
             `mode(slow_and_steady(...))`.",
        ),
        (
            r#"mode = "Fast""#,
            "\"Fast\"",
            "Unknown literal value `Fast`. Did you mean `fast`?",
        ),
        (
            r#"mode = "hidden""#,
            "\"hidden\"",
            "Unknown literal value `hidden`. Available values: `fast`, `maybe`, `named`, `off`, \
             `slow_and_steady`",
        ),
    ] {
        assert_eq!(
            errors_of::<Mode>(src),
            vec![at(message, src, needle, 0)],
            "{src}"
        );
    }
}

#[test]
fn a_list_of_one_item_names_any_variant() {
    assert_eq!(read::<Mode>("mode(fast)").unwrap(), Mode::Fast);
    assert_eq!(
        read::<Mode>("mode(slow_and_steady(level = 2))").unwrap(),
        Mode::SlowAndSteady {
            level: 2,
            retries: 0
        }
    );
    assert_eq!(
        read::<Mode>(r#"mode(named = "x")"#).unwrap(),
        Mode::Named("x".into())
    );
    assert_eq!(
        read::<Mode>("mode(maybe = 3)").unwrap(),
        Mode::Maybe(Some(3))
    );
}

#[test]
fn a_variant_in_the_wrong_form() {
    // A wrong form of a known variant is reported at the whole item.
    for (src, needle, message) in [
        (
            "mode(fast = 1)",
            "mode",
            "Unexpected meta-item format `non-path`",
        ),
        (
            "mode(fast(a))",
            "mode",
            "Unexpected meta-item format `non-path`",
        ),
        (
            "mode(slow_and_steady)",
            "mode",
            "Unexpected meta-item format `non-list`",
        ),
        (
            r#"mode("fast")"#,
            "mode",
            "Unexpected meta-item format `literal`",
        ),
        (
            "mode(named = 1)",
            "1",
            "Unexpected type `int`. Expected a string. at named",
        ),
        ("mode", "mode", "Unexpected meta-item format `word`"),
    ] {
        assert_eq!(
            errors_of::<Mode>(src),
            vec![at(message, src, needle, 0)],
            "{src}"
        );
    }
}

#[test]
fn too_few_and_too_many_items() {
    assert_eq!(
        errors_of::<Mode>("mode()"),
        vec![at(
            "Too few items: Expected at least 1",
            "mode()",
            "mode",
            0
        )]
    );
    let src = "mode(fast, off)";
    assert_eq!(
        errors_of::<Mode>(src),
        vec![at(
            "Too many items: Expected no more than 1",
            src,
            "mode",
            0
        )]
    );
}

#[test]
fn unknown_variants_get_a_hint_and_skipped_variants_are_never_offered() {
    let src = "mode(fsat)";
    assert_eq!(
        errors_of::<Mode>(src),
        vec![at(
            "Unknown field: `fsat`. Did you mean `fast`?",
            src,
            "fsat",
            0
        )]
    );
    // A skipped variant reads from no list, so a name close to it gets no
    // hint towards it.
    let src = "mode(hiden)";
    assert_eq!(
        errors_of::<Mode>(src),
        vec![at(
            "Unknown field: `hiden`. Available values: `fast`, `maybe`, `named`, `off`, \
             `slow_and_steady`",
            src,
            "hiden",
            0
        )]
    );
    // Its own name is unknown, and never listed either.
    let src = "mode(hidden)";
    assert_eq!(
        errors_of::<Mode>(src),
        vec![at(
            "Unknown field: `hidden`. Available values: `fast`, `maybe`, `named`, `off`, \
             `slow_and_steady`",
            src,
            "hidden",
            0
        )]
    );
}

#[test]
fn errors_inside_a_struct_variant_are_located_at_the_variant() {
    let src = "mode(slow_and_steady(retries = 1, levle = 3, retries = 2))";
    assert_eq!(
        errors_of::<Mode>(src),
        vec![
            at(
                "Unknown field: `levle`. Did you mean `level`? at slow_and_steady",
                src,
                "levle",
                0
            ),
            at(
                "Duplicate field `retries` at slow_and_steady",
                src,
                "retries",
                1
            ),
            unspanned("Missing field `level` at slow_and_steady"),
        ]
    );
    let src = "mode(slow_and_steady())";
    assert_eq!(
        errors_of::<Mode>(src),
        vec![at(
            "Missing field `level` at slow_and_steady",
            src,
            "mode",
            0
        )]
    );
}

#[derive(Debug, PartialEq, FromMeta)]
enum Switch {
    On,
    #[feldane(word)]
    Off,
}

#[test]
fn a_word_variant_is_chosen_by_the_bare_word() {
    assert_eq!(read::<Switch>("switch").unwrap(), Switch::Off);
    assert_eq!(read::<Switch>(r#"switch = "on""#).unwrap(), Switch::On);
}

#[derive(Debug, PartialEq, FromMeta)]
#[feldane(rename_all = "SCREAMING_SNAKE_CASE", allow_unknown_fields)]
enum Loud {
    QuietPlease,
    Config { max_size: u8 },
}

#[test]
fn enum_rename_all_and_unknown_fields_in_struct_variants() {
    assert_eq!(
        read::<Loud>(r#"x = "QUIET_PLEASE""#).unwrap(),
        Loud::QuietPlease
    );
    // The variant's fields are renamed too, and unknown names are ignored.
    assert_eq!(
        read::<Loud>("x(CONFIG(MAX_SIZE = 4, whatever = 1))").unwrap(),
        Loud::Config { max_size: 4 }
    );
    let src = r#"x = "quiet_please""#;
    assert_eq!(
        errors_of::<Loud>(src),
        vec![at(
            "Unknown literal value `quiet_please`. Available values: `CONFIG`, `QUIET_PLEASE`",
            src,
            "\"quiet_please\"",
            0
        )]
    );
}

#[derive(Debug, PartialEq, FromMeta)]
enum Empty {}

#[test]
fn an_empty_enum_rejects_everything() {
    let src = "e(anything)";
    assert_eq!(
        errors_of::<Empty>(src),
        vec![at("Unknown field: `anything`", src, "anything", 0)]
    );
    let src = r#"e = "anything""#;
    assert_eq!(
        errors_of::<Empty>(src),
        vec![at(
            "Unknown literal value `anything`",
            src,
            "\"anything\"",
            0
        )]
    );
}

#[derive(Debug, PartialEq, FromMeta)]
#[allow(dead_code)]
enum AllSkipped {
    #[feldane(skip)]
    First,
    #[feldane(skip)]
    Second(u8, u8),
}

#[test]
fn an_enum_of_skipped_variants_offers_no_name() {
    let src = "e(secnd)";
    assert_eq!(
        errors_of::<AllSkipped>(src),
        vec![at("Unknown field: `secnd`", src, "secnd", 0)]
    );
    let src = "e(second)";
    assert_eq!(
        errors_of::<AllSkipped>(src),
        vec![at("Unknown field: `second`", src, "second", 0)]
    );
}

#[derive(Debug, PartialEq, Default, FromMeta)]
#[feldane(default)]
enum Level {
    #[default]
    Info,
    Debug {
        #[feldane(skip)]
        depth: u8,
        verbose: bool,
    },
}

#[derive(Debug, PartialEq, FromMeta)]
struct Logging {
    level: Level,
    #[feldane(default)]
    other: Option<Level>,
}

#[test]
fn an_enum_default_stands_for_the_absent_value() {
    assert_eq!(Level::from_none(), Some(Level::Info));
    let logging: Logging = read("log()").unwrap();
    assert_eq!(logging.level, Level::Info);
    // The variant's fields do not inherit it: an absent field is missing.
    let src = "log(level(debug()))";
    assert_eq!(
        errors_of::<Logging>(src),
        vec![at(
            "Missing field `verbose` at level/debug",
            src,
            "level",
            0
        )]
    );
    let logging: Logging = read("log(level(debug(verbose)))").unwrap();
    assert_eq!(
        logging.level,
        Level::Debug {
            depth: 0,
            verbose: true
        }
    );
}

#[derive(Debug, PartialEq, FromMeta)]
#[feldane(default = "Fallback::second", from_none = || None)]
enum Fallback {
    First,
    Second,
}

impl Fallback {
    fn second() -> Self {
        Fallback::Second
    }
}

#[test]
fn an_explicit_from_none_wins_over_the_enum_default() {
    assert_eq!(Fallback::from_none(), None);
    assert_eq!(read::<Fallback>(r#"f = "first""#).unwrap(), Fallback::First);
    let _ = Fallback::second();
}

#[derive(Debug, PartialEq, FromMeta)]
#[feldane(and_then = "Shape::check")]
enum Shape {
    #[feldane(word)]
    Dot,
    Square(u8),
    Rect {
        w: u8,
        h: u8,
    },
}

impl Shape {
    fn check(self) -> Result<Self> {
        match self {
            Shape::Rect { w, h } if w == h => Err(Error::custom("a square rect: use `square`")),
            other => Ok(other),
        }
    }
}

#[test]
fn an_enum_transform_applies_to_every_way_of_choosing_a_variant() {
    assert_eq!(read::<Shape>("s").unwrap(), Shape::Dot);
    assert_eq!(read::<Shape>(r#"s = "dot""#).unwrap(), Shape::Dot);
    assert_eq!(read::<Shape>("s(square = 2)").unwrap(), Shape::Square(2));
    assert_eq!(
        read::<Shape>("s(rect(w = 1, h = 2))").unwrap(),
        Shape::Rect { w: 1, h: 2 }
    );
    let src = "s(rect(w = 2, h = 2))";
    assert_eq!(
        errors_of::<Shape>(src),
        vec![at("a square rect: use `square`", src, "s", 0)]
    );
}

#[derive(Debug, PartialEq, FromMeta)]
struct Extra {
    color: String,
}

#[derive(Debug, PartialEq, FromMeta)]
enum WithFlatten {
    Paint {
        brush: u8,
        #[feldane(flatten)]
        extra: Extra,
    },
}

#[test]
fn a_flattened_field_of_a_struct_variant_reads_the_unclaimed_items() {
    assert_eq!(
        read::<WithFlatten>(r#"x(paint(color = "red", brush = 2))"#).unwrap(),
        WithFlatten::Paint {
            brush: 2,
            extra: Extra {
                color: "red".into()
            }
        }
    );
    let src = r#"x(paint(colr = "red", brsh = 2))"#;
    assert_eq!(
        errors_of::<WithFlatten>(src),
        vec![
            at(
                "Unknown field: `colr`. Did you mean `color`? at paint",
                src,
                "colr",
                0
            ),
            at(
                "Unknown field: `brsh`. Did you mean `brush`? at paint",
                src,
                "brsh",
                0
            ),
            unspanned("Missing field `color` at paint"),
            unspanned("Missing field `brush` at paint"),
        ]
    );
}

#[derive(Debug, PartialEq, FromMeta)]
#[allow(dead_code)]
enum Generic<T, U> {
    Value(T),
    #[feldane(skip)]
    Other(U),
}

struct NotMeta;

#[test]
fn a_generic_enum_bounds_only_what_readable_variants_use() {
    match read::<Generic<u8, NotMeta>>("g(value = 4)").unwrap() {
        Generic::Value(v) => assert_eq!(v, 4),
        Generic::Other(_) => panic!("skipped variant read"),
    }
}

impl std::fmt::Debug for NotMeta {
    fn fmt(&self, f: &mut std::fmt::Formatter<'_>) -> std::fmt::Result {
        f.write_str("NotMeta")
    }
}

impl PartialEq for NotMeta {
    fn eq(&self, _: &Self) -> bool {
        true
    }
}
