// The names fields and variants are read under: aliases that clash with
// another item's name or alias, or with the item's own, are reported at the
// later name; keywords may be written raw and are reported as written.
use feldane::FromMeta;

#[derive(FromMeta)]
struct SharedAlias {
    #[feldane(alias = "old")]
    first: u8,
    #[feldane(alias = "older", alias = "old")]
    second: u8,
    #[feldane(alias = "first")]
    third: u8,
}

#[derive(FromMeta)]
struct NameTakenByAnAlias {
    #[feldane(alias = "b")]
    a: u8,
    b: u8,
}

#[derive(FromMeta)]
#[feldane(rename_all = "camelCase")]
struct OwnName {
    #[feldane(alias = "maxLen")]
    max_len: u8,
    #[feldane(alias = "x", alias = "x")]
    other: u8,
}

#[derive(FromMeta)]
struct RawAndPlain {
    r#type: u8,
    #[feldane(alias = "r#type")]
    kind: u8,
}

#[derive(FromMeta)]
struct FlattenAlias {
    #[feldane(flatten, alias = "rest")]
    rest: Inner,
}

#[derive(FromMeta)]
struct AliasValue {
    #[feldane(alias = old, alias)]
    a: u8,
}

#[derive(FromMeta)]
enum Variants {
    #[feldane(alias = "slow")]
    Fast,
    Slow,
    #[feldane(alias = "medium", alias = "medium")]
    Medium,
    #[feldane(skip, alias = "fast")]
    Hidden,
}

#[derive(FromMeta)]
struct RawKeywords {
    #[feldane(r#renam = "x")]
    a: u8,
    #[feldane(rename = "y", r#rename = "z")]
    b: u8,
}

#[derive(Default, FromMeta)]
struct Inner {
    depth: u8,
}

fn main() {}
