use ported_record::record;

#[record]
struct Tuple(#[record(skip)] u8, String);

#[record]
enum NotAStruct {
    A,
}

fn main() {}
