use ported_record::record;

struct NotAnAdapter;

// The adapter is checked by the compiler where it is named.
#[record]
struct Account {
    #[record(as = "NotAnAdapter")]
    flags: u32,
}

fn main() {}
