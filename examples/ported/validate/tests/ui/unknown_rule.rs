use ported_validate::Validate;

#[derive(Validate)]
struct Unknown {
    #[validate(rnage(min = 1))]
    a: String,
}

#[derive(Validate)]
enum NotAStruct {
    A,
}

fn main() {}
