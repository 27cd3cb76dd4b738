use ported_builder::Builder;

// Checks across options run once every option has read, and report
// together.
#[derive(Builder)]
struct Skipped {
    #[builder(skip, setter = "b2")]
    b: u8,
    #[builder(each = "item", skip)]
    c: Vec<u8>,
}

fn main() {}
