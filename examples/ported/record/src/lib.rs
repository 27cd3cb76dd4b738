//! `#[record]`: a serialization helper that writes a method listing a
//! struct's fields as `(name, text)` pairs, and sits next to serde's derives.
//!
//! `#[record(method = "to_pairs")]` names the method (`to_record` by
//! default). On a field, `#[record(as = "Adapter")]` shows the value through
//! `Adapter: From<FieldType> + Display`, `#[record(skip_if)]` leaves the
//! field out while it equals its type's default, `#[record(skip_if =
//! "path::to::f")]` while `f(&value)` is true, and `#[record(skip)]` always.
//! The field's `#[serde(...)]` attributes are read too, for `rename` and
//! `skip`, so that both agree on names; serde's other options are its own
//! business and are let through.

use feldane::ast::NestedMeta;
use feldane::util::{Flag, Override};
use feldane::{Error, FromField, FromMeta};
use proc_macro2::{Ident, TokenStream, TokenTree};
use quote::{quote, quote_spanned, ToTokens};
use syn::spanned::Spanned;

/// The macro's own arguments, `#[record(...)]` on the struct.
#[derive(Default, FromMeta)]
#[feldane(default)]
struct RecordArgs {
    /// The generated method's name.
    method: Option<syn::Ident>,
}

/// `#[record(...)]` on a field. Its keys are handed over in raw form where
/// they are keywords, `as` as `r#as`.
#[derive(FromField)]
#[feldane(attributes(record))]
struct RecordField {
    ident: Option<syn::Ident>,
    ty: syn::Type,
    /// The adapter type the value is shown through.
    r#as: Option<syn::TypePath>,
    /// When to leave the field out: while it equals its default (a bare
    /// `skip_if`), or while the given predicate holds.
    skip_if: Option<Override<syn::ExprPath>>,
    /// Always left out.
    skip: Flag,
}

/// The options of serde's own field attribute that this macro follows.
#[derive(FromField)]
#[feldane(attributes(serde), allow_unknown_fields)]
struct SerdeField {
    rename: Option<String>,
    skip: Flag,
}

/// Keywords that may stand as keys in `#[record(...)]`.
const KEYWORD_KEYS: &[&str] = &["as", "in", "type", "use", "where"];

/// The tokens of a meta list with every keyword key (a keyword followed by
/// `=` or by a group, or standing alone before a comma) in raw form, as the
/// reader's field names are.
fn raw_keyword_keys(tokens: TokenStream) -> TokenStream {
    let tokens: Vec<TokenTree> = tokens.into_iter().collect();
    let mut at_key = true;
    let mut out = Vec::with_capacity(tokens.len());
    for token in tokens {
        let next_at_key = matches!(&token, TokenTree::Punct(p) if p.as_char() == ',');
        match token {
            TokenTree::Ident(ident) if at_key && KEYWORD_KEYS.contains(&&*ident.to_string()) => {
                out.push(TokenTree::Ident(Ident::new_raw(
                    &ident.to_string(),
                    ident.span(),
                )));
            }
            other => out.push(other),
        }
        at_key = next_at_key;
    }
    out.into_iter().collect()
}

/// The field as the reader is to see it: its `record` attributes with raw
/// keyword keys.
fn with_raw_keys(field: &syn::Field) -> syn::Field {
    let mut field = field.clone();
    for attr in &mut field.attrs {
        if let syn::Meta::List(list) = &mut attr.meta {
            if list.path.is_ident("record") {
                list.tokens = raw_keyword_keys(std::mem::take(&mut list.tokens));
            }
        }
    }
    field
}

/// Writes the `to_record` method for a struct with named fields.
#[proc_macro_attribute]
pub fn record(
    args: proc_macro::TokenStream,
    item: proc_macro::TokenStream,
) -> proc_macro::TokenStream {
    let mut item = syn::parse_macro_input!(item as syn::ItemStruct);
    let mut errors = Error::accumulator();
    let args = errors
        .handle(
            NestedMeta::parse_meta_list(args.into())
                .map_err(Error::from)
                .and_then(|items| RecordArgs::from_list(&items)),
        )
        .unwrap_or_default();

    let mut entries = Vec::new();
    let named = matches!(item.fields, syn::Fields::Named(_));
    if !named {
        errors.push(Error::custom("`#[record]` needs named fields").with_span(&item.ident));
    }
    for field in item.fields.iter_mut() {
        if !named {
            field.attrs.retain(|attr| !attr.path().is_ident("record"));
            continue;
        }
        let own = errors.handle(RecordField::from_field(&with_raw_keys(field)));
        let serde = errors.handle(SerdeField::from_field(field));
        // The helper attribute is this macro's alone: the compiler must not
        // see it.
        field.attrs.retain(|attr| !attr.path().is_ident("record"));
        if let (Some(own), Some(serde)) = (own, serde) {
            if !own.skip.is_present() && !serde.skip.is_present() {
                entries.push(entry(own, serde));
            }
        }
    }

    let ident = &item.ident;
    let method = args
        .method
        .unwrap_or_else(|| syn::Ident::new("to_record", proc_macro2::Span::call_site()));
    let (impl_generics, ty_generics, where_clause) = item.generics.split_for_impl();
    let mut output = item.to_token_stream();
    // The method is written even when some option failed, so that its
    // callers see only the option's error.
    output.extend(quote! {
        impl #impl_generics #ident #ty_generics #where_clause {
            /// The fields as `(name, text)` pairs, in order, without those
            /// left out.
            pub fn #method(&self) -> ::std::vec::Vec<(&'static str, ::std::string::String)> {
                let mut record = ::std::vec::Vec::new();
                #(#entries)*
                record
            }
        }
    });
    if let Err(error) = errors.finish() {
        output.extend(error.write_errors());
    }
    output.into()
}

/// The statement that adds one field to the record.
fn entry(own: RecordField, serde: SerdeField) -> TokenStream {
    let ident = own.ident.expect("named fields have names");
    let ty = &own.ty;
    let name = serde
        .rename
        .unwrap_or_else(|| ident.to_string().trim_start_matches("r#").to_owned());
    let text = match &own.r#as {
        // Spanned at the adapter, so that an adapter that cannot show the
        // value is reported where it is named.
        Some(adapter) => quote_spanned! {adapter.span()=>
            ::std::string::ToString::to_string(
                &<#adapter as ::std::convert::From<#ty>>::from(::std::clone::Clone::clone(value))
            )
        },
        None => quote!(::std::string::ToString::to_string(value)),
    };
    let keep = match &own.skip_if {
        None => quote!(true),
        Some(Override::Inherit) => quote!(*value != <#ty as ::std::default::Default>::default()),
        Some(Override::Explicit(predicate)) => quote!(!#predicate(value)),
    };
    quote! {
        let value = &self.#ident;
        if #keep {
            record.push((#name, #text));
        }
    }
}
