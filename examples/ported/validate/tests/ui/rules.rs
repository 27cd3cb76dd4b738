use ported_validate::Validate;

// Every bad rule is reported at its tokens; the method is still written
// with the good rules, so the call in `main` raises no further error.
#[derive(Validate)]
struct Rules {
    #[validate(range())]
    a: u32,
    #[validate(range(min = "1 +"), length(min = 3, max = 1))]
    b: String,
    #[validate(length(equal = 2, min = 1), custom = 3, custom = "ok")]
    c: String,
    #[validate(range(min = 5, max = 2))]
    d: u8,
    #[validate(length(min = -1))]
    e: String,
    #[validate(length(mni = 1))]
    f: String,
}

fn ok(_: &String) -> Result<(), String> {
    Ok(())
}

fn main() {
    let _ = Rules { a: 0, b: String::new(), c: String::new(), d: 0, e: String::new(), f: String::new() }.validate();
}
