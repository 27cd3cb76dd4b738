// Values of the wrong kind say what was expected, at the value.
use feldane_probe::Probe;

// A name with no close match lists what is accepted, each as it is
// written, a keyword raw, in order.
#[derive(Probe)]
#[probe(arg = 1)]
struct NoCloseName {
    a: u8,
}

// Strings whose contents are not what is read.
#[derive(Probe)]
#[probe(serialize_as = "123", rename = "1abc", vis = "pub(nowhere)")]
struct Syntax {
    a: u8,
}

#[derive(Probe)]
#[probe(serialize_as = "Strin g")]
struct TypeWithASpace {
    a: u8,
}

#[derive(Probe)]
#[probe(prefix = 1, attempts = "three")]
struct Scalars {
    a: u8,
}

// Values chosen from a fixed set: a hint, or the list of them.
#[derive(Probe)]
#[probe(mode = "cpoy")]
struct EnumValueMisspelt {
    a: u8,
}

#[derive(Probe)]
#[probe(mode = "Copy")]
struct EnumValueInTheWrongCase {
    a: u8,
}

#[derive(Probe)]
#[probe(mode = "nothing_like_it")]
struct EnumValueFarOff {
    a: u8,
}

#[derive(Probe)]
#[probe(mode = "into")]
struct EnumValueThatTakesAList {
    a: u8,
}

#[derive(Probe)]
#[probe(mode(intoo(suffix = "x")))]
struct EnumListMisspelt {
    a: u8,
}

// A skipped variant is never offered: not even to a name close to it.
#[derive(Probe)]
#[probe(mode(legac))]
struct EnumListNearASkippedVariant {
    a: u8,
}

#[derive(Probe)]
#[probe(case = "camel")]
struct CaseRuleMisspelt {
    a: u8,
}

fn main() {}
