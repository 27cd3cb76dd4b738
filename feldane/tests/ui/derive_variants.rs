// Mistakes in variant attributes.
use feldane::FromMeta;

#[derive(FromMeta)]
enum Duplicates {
    #[feldane(rename = "a", rename = "b")]
    A,
    #[feldane(skip, skip)]
    B,
    #[feldane(word, word)]
    C,
}

#[derive(FromMeta)]
enum WordOnData {
    #[feldane(word = false)]
    Tuple(u8),
    #[feldane(word)]
    Struct { a: u8 },
    #[feldane(colour)]
    Unknown,
}

// A variant's own attribute error hides its fields' errors; of its fields
// only the first that fails is reported.
#[derive(FromMeta)]
enum Order {
    #[feldane(nope)]
    Hidden {
        #[feldane(also_nope)]
        a: u8,
    },
    Fields {
        #[feldane(first, first_again)]
        a: u8,
        #[feldane(second)]
        b: u8,
    },
}

fn main() {}
