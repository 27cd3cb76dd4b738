// A listed attribute written bare asks for no options; with a value it is
// an error at the attribute.
use feldane_probe::Probe;

#[derive(Probe)]
#[probe]
#[probe(each)]
struct Bare {
    #[probe]
    a: u8,
}

#[derive(Probe)]
#[probe]
#[probe = "fast"]
struct NameValue {
    a: u8,
}

#[derive(Probe)]
struct NameValueOnAField {
    #[probe]
    a: u8,
    #[probe = 1]
    b: u8,
}

fn main() {}
