// feldane's own keywords given a value of the wrong form: the message names
// what was written and then what the keyword takes, at the value. One case
// for each form of value.
use feldane::{FromDeriveInput, FromMeta, FromVariant};

#[derive(FromMeta)]
struct WordAlone {
    #[feldane(flatten = true)]
    a: u8,
}

#[derive(FromMeta)]
#[feldane(allow_unknown_fields = 1)]
struct Boolean {
    a: u8,
}

#[derive(FromMeta)]
struct SpannedBoolean {
    #[feldane(skip = 1)]
    a: u8,
}

#[derive(FromMeta)]
struct Name {
    #[feldane(rename)]
    a: u8,
}

#[derive(FromMeta)]
enum Alias {
    #[feldane(alias(b))]
    A,
}

#[derive(FromMeta)]
#[feldane(rename_all = snake_case)]
struct CaseRule {
    a: u8,
}

#[derive(FromMeta)]
struct DefaultPath {
    #[feldane(default = 1)]
    a: u8,
}

#[derive(FromMeta)]
struct WithCallable {
    #[feldane(with)]
    a: u8,
}

#[derive(FromMeta)]
#[feldane(from_word(make))]
struct FromWordCallable {
    a: u8,
}

#[derive(FromMeta)]
#[feldane(map = "1x")]
struct TransformPath {
    a: u8,
}

#[derive(FromMeta)]
#[feldane(bound = 3)]
struct Bound<T> {
    a: T,
}

#[derive(FromDeriveInput)]
#[feldane(attributes = "probe")]
struct Attributes;

#[derive(FromDeriveInput)]
#[feldane(attributes(probe = 1))]
struct AttributeName;

#[derive(FromDeriveInput)]
#[feldane(forward_attrs = true)]
struct ForwardAttrs {
    attrs: Vec<syn::Attribute>,
}

#[derive(FromDeriveInput)]
#[feldane(supports = struct_named)]
struct InputShapes;

#[derive(FromDeriveInput)]
#[feldane(supports(struct_named = 1))]
struct InputShapeWord;

#[derive(FromVariant)]
#[feldane(supports("named"))]
struct VariantShapeWord;

#[derive(FromDeriveInput)]
#[feldane(forward_attrs)]
struct ForwardedWith {
    #[feldane(with = 1)]
    attrs: Vec<syn::Attribute>,
}

// A hint says more than the form, and stays as it is.
#[derive(FromMeta)]
#[feldane(rename_all = "camel")]
struct Hint {
    a: u8,
}

fn main() {}
