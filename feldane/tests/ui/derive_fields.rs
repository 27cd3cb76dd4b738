// Mistakes in field attributes: duplicates at the second keyword, conflicts
// at whichever keyword came second, every mistake of a field together.
use feldane::FromMeta;

#[derive(FromMeta)]
struct Duplicates {
    #[feldane(rename = "a", rename = "b")]
    a: u8,
    #[feldane(default, default = "make")]
    b: u8,
    #[feldane(with = f, with = g)]
    c: u8,
    #[feldane(skip, skip = false)]
    d: u8,
    #[feldane(multiple, multiple)]
    e: Vec<u8>,
    #[feldane(flatten, flatten)]
    f: Inner,
    #[feldane(map = f, map = g)]
    g: u8,
    #[feldane(map = f, and_then = g)]
    h: u8,
    #[feldane(and_then = f, map = g)]
    i: u8,
}

#[derive(FromMeta)]
struct FlattenFirst {
    #[feldane(flatten, rename = "x", with = f, skip, multiple)]
    a: Inner,
}

#[derive(FromMeta)]
struct FlattenLast {
    #[feldane(rename = "x", with = f, skip, multiple, flatten)]
    a: Inner,
}

// `false` values do not conflict.
#[derive(FromMeta)]
struct FalseDoesNotConflict {
    #[feldane(flatten, multiple = false, skip = false)]
    a: Inner,
    #[feldane(colour, rename = 1, with = "f")]
    b: u8,
}

#[derive(FromMeta)]
struct Inner {}

fn main() {}
