// feldane's own keywords read their literals strictly: a suffix that is no
// part of the value is refused at the literal rather than dropped, a C
// string is named as its kind, where predicates are written without
// `where`, and a keyword written with a leading `::` is named as written.
use feldane::{FromDeriveInput, FromMeta};

#[derive(FromMeta)]
#[feldane(rename_all = "snake_case"x)]
struct CaseRuleWithASuffix {
    a: u8,
}

#[derive(FromMeta)]
struct RenameWithASuffix {
    #[feldane(rename = "x"y)]
    a: u8,
}

#[derive(FromMeta)]
struct RawRenameWithASuffix {
    #[feldane(rename = r#"x"#y)]
    a: u8,
}

#[derive(FromMeta)]
enum AliasWithASuffix {
    #[feldane(alias = "b"_c)]
    A,
}

#[derive(FromMeta)]
struct DefaultPathWithASuffix {
    #[feldane(default = "Default::default"x)]
    a: u8,
}

#[derive(FromMeta)]
#[feldane(map = "std::convert::identity"x)]
struct TransformWithASuffix {
    a: u8,
}

#[derive(FromMeta)]
#[feldane(allow_unknown_fields = "true"x)]
struct BooleanWithASuffix {
    a: u8,
}

#[derive(FromMeta)]
#[feldane(bound = "T: Copy"x)]
struct BoundWithASuffix<T> {
    a: T,
}

// A value that would not be read anyway says so first.
#[derive(FromMeta)]
#[feldane(rename_all = "snake"x)]
struct UnknownCaseRuleWithASuffix {
    a: u8,
}

#[derive(FromMeta)]
struct CString {
    #[feldane(rename = c"x")]
    a: u8,
}

#[derive(FromMeta)]
struct RawCString {
    #[feldane(rename = cr#"x"#)]
    a: u8,
}

#[derive(FromMeta)]
#[feldane(bound = c"T: Copy")]
struct BoundAsACString<T> {
    a: T,
}

#[derive(FromMeta)]
#[feldane(bound = "where T: Copy")]
struct BoundWithWhere<T> {
    a: T,
}

#[derive(FromMeta)]
#[feldane(bound = "where")]
struct BoundOfWhereAlone<T> {
    a: T,
}

#[derive(FromMeta)]
#[feldane(::default)]
struct KeywordWithALeadingColon {
    a: u8,
}

#[derive(FromMeta)]
struct FieldKeywordWithALeadingColon {
    #[feldane(::skip, ::serde::rename = "b")]
    a: u8,
}

#[derive(FromDeriveInput)]
#[feldane(::attributes(x))]
struct OuterKeywordWithALeadingColon {
    a: u8,
}

fn main() {}
