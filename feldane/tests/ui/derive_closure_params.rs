// A closure given as an option value must be a closure: parameters that are
// no patterns fail at the first token that cannot continue one, before any
// code is generated.
use feldane::FromMeta;

#[derive(FromMeta)]
struct WithClosure {
    #[feldane(with = |a b| a)]
    a: u8,
    #[feldane(with = |(x y)| x)]
    b: u8,
}

#[derive(FromMeta)]
#[feldane(from_none = |x: Vec<u8>, y z| 0)]
struct FromNoneClosure {
    a: u8,
}

#[derive(FromMeta)]
#[feldane(from_word = |ref| Ok(Words))]
struct Words;

fn main() {}
