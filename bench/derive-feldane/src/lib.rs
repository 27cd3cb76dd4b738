//! `#[derive(Describe)]`: an associated constant describing the struct,
//! steered by `#[describe(name = "...", verbose)]`, read with feldane's
//! `FromDeriveInput`.

use feldane::FromDeriveInput;
use proc_macro::TokenStream;
use quote::quote;

#[derive(FromDeriveInput)]
#[feldane(attributes(describe), supports(struct_named))]
struct Options {
    ident: syn::Ident,
    #[feldane(default)]
    name: Option<String>,
    #[feldane(default)]
    verbose: bool,
}

/// Adds `DESCRIPTION` to the struct.
#[proc_macro_derive(Describe, attributes(describe))]
pub fn derive_describe(input: TokenStream) -> TokenStream {
    let input = syn::parse_macro_input!(input as syn::DeriveInput);
    let options = match Options::from_derive_input(&input) {
        Ok(options) => options,
        Err(error) => return error.write_errors().into(),
    };
    let ident = &options.ident;
    let mut text = options.name.unwrap_or_else(|| ident.to_string());
    if options.verbose {
        text.push_str(" (a struct)");
    }
    quote!(impl #ident { pub const DESCRIPTION: &'static str = #text; }).into()
}
