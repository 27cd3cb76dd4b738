// Keys written raw match the plain names; unknown ones are shown as
// written, with hints compared without `r#`. Aliases read the same field,
// so giving both is a duplicate.
use feldane_probe::Probe;

#[derive(Probe)]
#[probe(r#as = "a", mode = "careful")]
struct Raw {
    #[probe(r#type = "t", r#old_name = "n")]
    a: u8,
}

#[derive(Probe)]
#[probe(as = "a", r#as = "b", r#ass = "t")]
struct RawTwice {
    a: u8,
}

#[derive(Probe)]
struct RawTwiceOnAField {
    #[probe(type = "t", r#type = "u", r#tyep = "v")]
    a: u8,
}

#[derive(Probe)]
#[probe(color = "red", colour = "blue", colr = "x", mode = "carefull")]
struct Aliases {
    a: u8,
}

#[derive(Probe)]
struct AliasesOnAField {
    #[probe(old_name = "a", name = "b", old_nam = "c")]
    a: u8,
}

fn main() {}
