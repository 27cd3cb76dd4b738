// Items for feldane-bench: a few representative option types, from small
// to large. Not compiled; the benchmark only expands them.
use feldane::{FromDeriveInput, FromField, FromMeta};

#[derive(FromMeta)]
struct Small {
    name: String,
    #[feldane(default)]
    verbose: bool,
}

#[derive(FromMeta)]
#[feldane(rename_all = "kebab-case")]
struct Large {
    #[feldane(default)]
    field_0: Option<u32>,
    #[feldane(default)]
    field_1: Option<u32>,
    #[feldane(default)]
    field_2: Option<u32>,
    #[feldane(default)]
    field_3: Option<u32>,
    #[feldane(default)]
    field_4: Option<u32>,
    #[feldane(default)]
    field_5: Option<u32>,
    #[feldane(default)]
    field_6: Option<u32>,
    #[feldane(default)]
    field_7: Option<u32>,
    #[feldane(default)]
    field_8: Option<u32>,
    #[feldane(default)]
    field_9: Option<u32>,
    #[feldane(default)]
    field_10: Option<u32>,
    #[feldane(default)]
    field_11: Option<u32>,
    #[feldane(default)]
    field_12: Option<u32>,
    #[feldane(default)]
    field_13: Option<u32>,
    #[feldane(default)]
    field_14: Option<u32>,
    #[feldane(default)]
    field_15: Option<u32>,
    #[feldane(default)]
    field_16: Option<u32>,
    #[feldane(default)]
    field_17: Option<u32>,
    #[feldane(default)]
    field_18: Option<u32>,
    #[feldane(default)]
    field_19: Option<u32>,
    #[feldane(default)]
    field_20: Option<u32>,
    #[feldane(default)]
    field_21: Option<u32>,
    #[feldane(default)]
    field_22: Option<u32>,
    #[feldane(default)]
    field_23: Option<u32>,
    #[feldane(default)]
    field_24: Option<u32>,
    #[feldane(default)]
    field_25: Option<u32>,
    #[feldane(default)]
    field_26: Option<u32>,
    #[feldane(default)]
    field_27: Option<u32>,
    #[feldane(default)]
    field_28: Option<u32>,
    #[feldane(default)]
    field_29: Option<u32>,
    #[feldane(default)]
    field_30: Option<u32>,
    #[feldane(default)]
    field_31: Option<u32>,
    #[feldane(default)]
    field_32: Option<u32>,
    #[feldane(default)]
    field_33: Option<u32>,
    #[feldane(default)]
    field_34: Option<u32>,
    #[feldane(default)]
    field_35: Option<u32>,
    #[feldane(default)]
    field_36: Option<u32>,
    #[feldane(default)]
    field_37: Option<u32>,
    #[feldane(default)]
    field_38: Option<u32>,
    #[feldane(default)]
    field_39: Option<u32>,
}

#[derive(FromMeta)]
enum Choice {
    Variant0,
    Variant1,
    Variant2,
    Variant3,
    Variant4,
    Variant5,
    Variant6,
    Variant7,
    Variant8,
    Variant9,
    Variant10,
    Variant11,
    Variant12,
    Variant13,
    Variant14,
    Variant15,
    Variant16,
    Variant17,
    Variant18,
    Variant19,
    Variant20,
    Variant21,
    Variant22,
    Variant23,
    Variant24,
    Variant25,
    Variant26,
    Variant27,
    Variant28,
    Variant29,
    Named { a: u8, b: String },
    Wrapped(Large),
}

#[derive(FromMeta)]
struct Generic<T, U: Clone> where U: Default {
    value: T,
    #[feldane(multiple)]
    other: Vec<U>,
    #[feldane(flatten)]
    rest: Small,
}

#[derive(FromDeriveInput)]
#[feldane(attributes(my_macro), forward_attrs(doc, allow), supports(struct_named, enum_unit))]
struct Input {
    ident: syn::Ident,
    generics: syn::Generics,
    attrs: Vec<syn::Attribute>,
    #[feldane(default)]
    rename: Option<String>,
    #[feldane(default)]
    skip: bool,
}

#[derive(FromField)]
#[feldane(attributes(my_macro))]
struct FieldOpts {
    ident: Option<syn::Ident>,
    ty: syn::Type,
    #[feldane(default)]
    with: Option<syn::Path>,
}
