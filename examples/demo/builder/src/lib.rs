//! `#[derive(Builder)]`: a builder type with one setter per field, steered
//! by `#[builder(...)]` on the struct and its fields. See
//! `demo_builder_core` for the options.

use proc_macro::TokenStream;

/// Derives a builder for a struct with named fields.
#[proc_macro_derive(Builder, attributes(builder))]
pub fn derive_builder(input: TokenStream) -> TokenStream {
    let input = syn::parse_macro_input!(input as syn::DeriveInput);
    demo_builder_core::expand(&input).into()
}
