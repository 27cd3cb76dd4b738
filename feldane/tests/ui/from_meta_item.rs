// `FromMetaItem` is the old name of `FromMeta`: whatever the item, deriving
// it gives exactly one error, at the derive.
use feldane::FromMetaItem;

#[derive(FromMetaItem)]
struct Options {
    #[feldane(not, a = "valid", (option))]
    name: String,
}

#[derive(Debug, feldane::FromMetaItem)]
enum Shape<'a, T: ?Sized + 'a>
where
    T: std::fmt::Debug,
{
    Borrowed(&'a T),
}

fn main() {}
