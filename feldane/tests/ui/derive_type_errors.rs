// Type errors in the generated code point at the user's own tokens: the
// field type, the `with` reader, the default, the word handler.
use feldane::FromMeta;

struct NotReadable;

struct NoDefault;

impl FromMeta for NoDefault {}

fn wrong_reader(_: &str) -> u8 {
    0
}

fn make_string() -> String {
    String::new()
}

#[derive(FromMeta)]
struct Opts {
    plain: NotReadable,
    #[feldane(with = wrong_reader)]
    read_wrong: u8,
    #[feldane(default = make_string)]
    default_wrong: u8,
    #[feldane(default)]
    no_default: NoDefault,
    #[feldane(skip)]
    skipped: NoDefault,
}

#[derive(FromMeta)]
#[feldane(from_word = wrong_reader)]
struct Word {
    a: u8,
}

fn main() {}
