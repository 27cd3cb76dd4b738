// What `#[derive(FromMeta)]` cannot generate stops that derive with one
// message; the other derives of the file still run.
use feldane::FromMeta;

#[derive(FromMeta)]
struct Pair(u8, u8);

#[derive(FromMeta)]
struct NoFields();

#[derive(FromMeta)]
enum TupleVariant {
    A,
    Pair(u8, u8),
}

// Skipping the variant avoids it.
#[derive(FromMeta)]
enum SkippedTupleVariant {
    A,
    #[feldane(skip)]
    Pair(u8, u8),
}

#[derive(FromMeta)]
#[feldane]
struct BareWord {}

#[derive(FromMeta)]
#[feldane = "x"]
struct NameValue {}

#[derive(FromMeta)]
struct LiteralItem {
    #[feldane(skip, "literal")]
    a: u8,
}

fn main() {}
