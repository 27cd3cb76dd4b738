// Mistakes of the macro author that would otherwise compile and do nothing:
// `default` on a magic field, option fields that no attribute can reach, and
// container mistakes that used to hide the field mistakes.
use feldane::{FromDeriveInput, FromField, FromTypeParam};

#[derive(FromDeriveInput)]
#[feldane(attributes(my_attr))]
struct DefaultOnMagicFields {
    #[feldane(default)]
    ident: syn::Ident,
    #[feldane(default = make_generics)]
    generics: syn::Generics,
}

#[derive(FromField)]
#[feldane(attributes(my_attr))]
struct DefaultOnTheType {
    #[feldane(default)]
    ty: syn::Type,
}

#[derive(FromDeriveInput)]
struct NoAttributesNamed {
    ident: syn::Ident,
    #[feldane(skip)]
    skipped: u8,
    count: u8,
    name: String,
}

#[derive(FromTypeParam)]
struct NoAttributesNamedForATypeParam {
    ident: syn::Ident,
    #[feldane(default)]
    count: u8,
}

// Container and field mistakes come together, in source order; the checks
// over the whole body (here: `attrs` without `forward_attrs`) wait until the
// container reads.
#[derive(FromDeriveInput)]
#[feldane(attributes(my_attr), rename_al = "camelCase")]
struct ContainerAndFieldMistakes {
    #[feldane(renam = "b")]
    a: u8,
    attrs: Vec<syn::Attribute>,
}

fn main() {}
