// A transform whose function has the wrong type is reported at the user's
// tokens: a field's at the field type it must produce, a container's at the
// function.
use feldane::FromMeta;

fn to_string(_: String) -> String {
    String::new()
}

fn not_a_result(_: Container) -> Container {
    Container { a: 0 }
}

#[derive(FromMeta)]
struct Field {
    #[feldane(map = to_string)]
    mapped: u8,
}

#[derive(FromMeta)]
#[feldane(and_then = not_a_result)]
struct Container {
    a: u8,
}

fn main() {}
