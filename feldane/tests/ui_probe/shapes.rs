// A struct of a shape `supports(struct_named)` does not take is reported at
// the derive, worded by its fields, like an enum.
use feldane_probe::Probe;

#[derive(Probe)]
struct OneUnnamed(String);

#[derive(Probe)]
struct SeveralUnnamed(String, u8);

#[derive(Probe)]
struct Unit;

#[derive(Probe)]
struct EmptyTuple();

#[derive(Probe)]
enum Enum {
    A,
}

#[derive(Probe)]
struct Named {
    a: u8,
}

fn main() {}
