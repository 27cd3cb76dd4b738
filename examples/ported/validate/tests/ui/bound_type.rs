use ported_validate::Validate;

// A bound of the wrong type is reported at the bound, inside its string.
#[derive(Validate)]
struct Wrong {
    #[validate(range(min = "\"eighteen\""))]
    age: u32,
}

fn main() {}
