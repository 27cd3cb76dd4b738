// A macro's readers take literals strictly: a suffix that is no part of the
// value is refused at the literal rather than dropped, also inside a
// string whose contents are parsed; a number type's suffix is a number's
// own; a C string is named as its kind.
use feldane_probe::Probe;

#[derive(Probe)]
#[probe(prefix = "x"y, case = "snake_case"x, mode = "fast"x)]
struct Strings {
    a: u8,
}

#[derive(Probe)]
#[probe(serialize_as = "u8"x, rename = "a"x, vis = "pub"x)]
struct ContentsOfStrings {
    a: u8,
}

#[derive(Probe)]
#[probe(attempts = 5ms, color = "red")]
struct NumberWithAWordSuffix {
    a: u8,
}

#[derive(Probe)]
#[probe(attempts = 5u8)]
struct NumberWithATypeSuffix {
    #[probe(name = "x"y)]
    a: u8,
}

#[derive(Probe)]
#[probe(prefix = c"x", r#as = cr#"y"#)]
struct CStrings {
    a: u8,
}

fn main() {}
