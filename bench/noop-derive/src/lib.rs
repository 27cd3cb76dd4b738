//! `#[derive(FromMeta)]` that accepts feldane's helper attribute and returns
//! nothing: what compiling the generated option structs costs without any
//! derive work.

use proc_macro::TokenStream;

/// Expands to nothing.
#[proc_macro_derive(FromMeta, attributes(feldane))]
pub fn derive_nothing(_input: TokenStream) -> TokenStream {
    TokenStream::new()
}
