use ported_record::record;

// Every error at once, each at its tokens; serde's own options pass.
#[record(methd = "pairs")]
#[derive(serde::Serialize)]
struct Options {
    #[record(as = "&str", skip_if = 3)]
    a: u32,
    #[record(as = "Hex Adapter")]
    d: u32,
    #[record(skip_iff)]
    #[serde(default, skip_serializing_if = "String::is_empty")]
    b: String,
    #[serde(rename = "C", alias = "c")]
    c: u8,
}

fn main() {
    // The method is there even so: no further error here.
    let _ = Options { a: 1, b: String::new(), c: 0, d: 2 }.to_record();
}
