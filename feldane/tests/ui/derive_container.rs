// Mistakes in the container attribute of `#[derive(FromMeta)]`: each is
// reported at the item that is wrong, and every mistake of an attribute is
// reported at once.
use feldane::FromMeta;

#[derive(FromMeta)]
#[feldane(default, default = "make")]
struct DefaultTwice {}

#[derive(FromMeta)]
#[feldane(map = a, map = b)]
struct MapTwice {}

#[derive(FromMeta)]
#[feldane(and_then = a, and_then = b)]
struct AndThenTwice {}

#[derive(FromMeta)]
#[feldane(map = a, and_then = b)]
struct MapThenAndThen {}

#[derive(FromMeta)]
#[feldane(and_then = a, map = b)]
struct AndThenThenMap {}

#[derive(FromMeta)]
#[feldane(allow_unknown_fields, allow_unknown_fields = false)]
struct AllowTwice {}

// Both unknown keywords and the one in the second attribute, together.
#[derive(FromMeta)]
#[feldane(colour = 1, some::path)]
#[doc = "other attributes are not read"]
#[feldane(rename_all = "Title")]
struct Unknown {}

#[derive(FromMeta)]
#[feldane(default(x), bound = 3, allow_unknown_fields = "yes")]
struct BadValues {}

// A container error comes together with the field errors.
#[derive(FromMeta)]
#[feldane(unknown)]
struct HidesNoFields {
    #[feldane(also_unknown)]
    a: u8,
}

#[derive(FromMeta)]
struct ThreeFlattened {
    #[feldane(flatten)]
    a: Inner,
    #[feldane(flatten)]
    b: Inner,
    c: u8,
    #[feldane(flatten)]
    d: Inner,
}

#[derive(FromMeta)]
#[feldane(from_word = || Ok(Self {}), from_word = || Ok(Self {}), from_none = f, from_none = f)]
struct OverridesTwice {}

#[derive(FromMeta)]
#[feldane(from_word = || Ok(UnitWord))]
struct UnitWord;

#[derive(FromMeta)]
#[feldane(from_word = || Ok(NewtypeWord(1)))]
struct NewtypeWord(u8);

#[derive(FromMeta)]
#[feldane(from_word = || Ok(Self::A))]
enum WordAndFromWord {
    A,
    #[feldane(word = false)]
    B,
}

#[derive(FromMeta)]
enum TwoWords {
    #[feldane(word)]
    A,
    #[feldane(word = false)]
    B,
    C,
}

#[derive(FromMeta)]
union NotSupported {
    a: u8,
}

#[derive(FromMeta)]
struct Inner {}

fn main() {}
