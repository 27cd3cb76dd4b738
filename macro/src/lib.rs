//! The derive macros of feldane.
//!
//! Each derive hands the item it is placed on to feldane's engine and returns
//! what the engine generates: an implementation of the derive's trait of the
//! `feldane` crate, or compile errors that point at the item's own tokens.
//! Use them through the `feldane` crate, which re-exports them.

use proc_macro::TokenStream;

mod backend;
mod bridge;
mod wire;

#[cfg(test)]
mod corpus_tests;

use bridge::DeriveKind;

#[cfg(not(test))]
fn run(kind: DeriveKind, input: TokenStream) -> TokenStream {
    bridge::expand(kind, input)
}

// The tests build the bridge on proc_macro2.
#[cfg(test)]
fn run(kind: DeriveKind, input: TokenStream) -> TokenStream {
    bridge::expand(kind, input.into()).into()
}

/// Derives `feldane::FromMeta`: reads a value from one meta item, such as
/// `#[my_attr(name = "x", flag)]` or one of the items nested in it.
#[proc_macro_derive(FromMeta, attributes(feldane))]
pub fn derive_from_meta(input: TokenStream) -> TokenStream {
    run(DeriveKind::FromMeta, input)
}

/// The old name of `FromMeta`; deriving it is an error that names its
/// replacement.
#[proc_macro_derive(FromMetaItem, attributes(feldane))]
pub fn derive_from_meta_item(_input: TokenStream) -> TokenStream {
    run(DeriveKind::FromMetaItem, TokenStream::new())
}

/// Derives `feldane::FromAttributes`: reads a value from a list of
/// attributes.
#[proc_macro_derive(FromAttributes, attributes(feldane))]
pub fn derive_from_attributes(input: TokenStream) -> TokenStream {
    run(DeriveKind::FromAttributes, input)
}

/// Derives `feldane::FromDeriveInput`: reads a value from the whole input of
/// a derive macro (its attributes, name, generics and body).
#[proc_macro_derive(FromDeriveInput, attributes(feldane))]
pub fn derive_from_input(input: TokenStream) -> TokenStream {
    run(DeriveKind::FromDeriveInput, input)
}

/// Derives `feldane::FromField`: reads a value from one field of a struct or
/// variant.
#[proc_macro_derive(FromField, attributes(feldane))]
pub fn derive_field(input: TokenStream) -> TokenStream {
    run(DeriveKind::FromField, input)
}

/// Derives `feldane::FromTypeParam`: reads a value from one type parameter.
#[proc_macro_derive(FromTypeParam, attributes(feldane))]
pub fn derive_type_param(input: TokenStream) -> TokenStream {
    run(DeriveKind::FromTypeParam, input)
}

/// Derives `feldane::FromVariant`: reads a value from one enum variant.
#[proc_macro_derive(FromVariant, attributes(feldane))]
pub fn derive_variant(input: TokenStream) -> TokenStream {
    run(DeriveKind::FromVariant, input)
}
