use ported_builder::Builder;

#[derive(Builder)]
struct Fields {
    #[builder(default = "1 +", setter = 3)]
    a: u8,
    #[builder(skip, setter = "b2")]
    b: u8,
    #[builder(each = "c", defualt)]
    c: Vec<u8>,
}

fn main() {}
