//! `#[derive(Describe)]` as in `bench_derive_feldane`, with its options read
//! by hand through syn.

use proc_macro::TokenStream;
use quote::quote;

/// Adds `DESCRIPTION` to the struct.
#[proc_macro_derive(Describe, attributes(describe))]
pub fn derive_describe(input: TokenStream) -> TokenStream {
    let input = syn::parse_macro_input!(input as syn::DeriveInput);
    if !matches!(&input.data, syn::Data::Struct(s) if matches!(s.fields, syn::Fields::Named(_))) {
        return syn::Error::new_spanned(&input.ident, "only structs with named fields")
            .to_compile_error()
            .into();
    }
    let mut name = None;
    let mut verbose = false;
    for attr in input.attrs.iter().filter(|a| a.path().is_ident("describe")) {
        let read = attr.parse_nested_meta(|meta| {
            if meta.path.is_ident("name") {
                name = Some(meta.value()?.parse::<syn::LitStr>()?.value());
            } else if meta.path.is_ident("verbose") {
                verbose = true;
            } else {
                return Err(meta.error("unknown option"));
            }
            Ok(())
        });
        if let Err(error) = read {
            return error.to_compile_error().into();
        }
    }
    let ident = &input.ident;
    let mut text = name.unwrap_or_else(|| ident.to_string());
    if verbose {
        text.push_str(" (a struct)");
    }
    quote!(impl #ident { pub const DESCRIPTION: &'static str = #text; }).into()
}
