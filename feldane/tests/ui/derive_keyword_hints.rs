// feldane's own keywords: a near miss gets the name it was close to, a
// keyword in the wrong place says where it belongs, a value from a fixed set
// gets the close value, and a value of the wrong type says what was
// expected.
use feldane::{FromDeriveInput, FromMeta};

#[derive(FromMeta)]
#[feldane(defualt)]
struct MisspeltContainerKeyword {
    #[feldane(flaten)]
    a: u8,
}

#[derive(FromMeta)]
#[feldane(skip)]
struct FieldKeywordOnTheStruct {
    a: u8,
}

#[derive(FromMeta)]
#[feldane(skip)]
enum FieldOrVariantKeywordOnTheEnum {
    A,
}

#[derive(FromMeta)]
struct ContainerKeywordOnAField {
    #[feldane(rename_all = "camelCase")]
    a: u8,
}

#[derive(FromMeta)]
#[feldane(supports(struct_named), attributes(my_attr))]
struct KeywordsOfOtherDerives {
    a: u8,
}

#[derive(FromDeriveInput)]
#[feldane(attributes(my_attr), from_word = make)]
struct FromMetaKeywordOnFromDeriveInput {
    a: u8,
}

#[derive(FromDeriveInput)]
#[feldane(attributes(my_attr), supports(struct_nmaed))]
struct MisspeltShape {
    a: u8,
}

#[derive(FromMeta)]
#[feldane(rename_all = "camel", allow_unknown_fields = "ture")]
struct MisspeltValues {
    a: u8,
}

#[derive(FromMeta)]
struct WhatWasExpected {
    #[feldane(with = 3)]
    a: u8,
    #[feldane(rename = 1)]
    b: u8,
}

fn main() {}
