use ported_builder::Builder;

#[derive(Builder)]
enum NotAStruct {
    A,
}

#[derive(Builder)]
struct Tuple(u8);

fn main() {}
