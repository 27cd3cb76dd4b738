use ported_builder::Builder;

// The expression of `default = "..."` is checked by the compiler where it
// is written: a wrong type is reported at the string.
#[derive(Builder)]
struct Wrong {
    #[builder(default = "\"eight\"")]
    port: u16,
}

fn main() {}
