// A field whose type has no reader: rustc says how to give it one.
use feldane::ast::Data;
use feldane::{FromDeriveInput, FromField, FromMeta};

struct Foreign;

#[derive(FromMeta)]
struct Options {
    plain: Foreign,
    list: Vec<Foreign>,
}

struct NotAField;

#[derive(FromDeriveInput)]
struct Input {
    data: Data<(), NotAField>,
}

struct Unread;

// An attribute-reading derive reads its fields the same way.
#[derive(FromField)]
#[feldane(attributes(column))]
struct Column {
    #[feldane(default)]
    option: Option<Unread>,
}

fn main() {}
