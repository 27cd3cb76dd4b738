//! `#[derive(Probe)]`: a macro that reads its `#[probe(...)]` attributes
//! with readers derived by feldane and expands to nothing, or to the errors
//! they report. The compile-fail tests use it to show what the users of a
//! macro built on feldane see from rustc.

// The options are read for their errors alone.
#![allow(dead_code)]

use feldane::ast::Data;
use feldane::util::{CaseRule, Flag};
use feldane::{FromDeriveInput, FromField, FromMeta};
use proc_macro::TokenStream;

/// A value selected by name.
#[derive(FromMeta)]
enum Mode {
    Fast,
    #[feldane(alias = "careful")]
    Slow,
    Copy,
    Into(IntoOptions),
    /// Read from no list and no string, so never offered as a value.
    #[feldane(skip)]
    Legacy,
}

/// The options of `mode(into(...))`.
#[derive(FromMeta)]
struct IntoOptions {
    #[feldane(default)]
    suffix: Option<String>,
}

/// The options of one field.
#[derive(FromField)]
#[feldane(attributes(probe))]
struct FieldOptions {
    #[feldane(default)]
    r#type: Option<String>,
    #[feldane(alias = "old_name", default)]
    name: Option<String>,
}

/// The options of the struct.
#[derive(FromDeriveInput)]
#[feldane(attributes(probe), supports(struct_named))]
struct Options {
    #[feldane(default)]
    r#as: Option<String>,
    #[feldane(alias = "colour", default)]
    color: Option<String>,
    #[feldane(default)]
    mode: Option<Mode>,
    each: Flag,
    no_default: Flag,
    #[feldane(default)]
    serialize_as: Option<syn::Type>,
    #[feldane(default)]
    rename: Option<syn::Ident>,
    #[feldane(rename = "vis", default)]
    visibility: Option<syn::Visibility>,
    #[feldane(default)]
    prefix: Option<String>,
    #[feldane(default)]
    attempts: Option<u32>,
    #[feldane(default)]
    case: Option<CaseRule>,
    data: Data<(), FieldOptions>,
}

/// Reads the struct's and its fields' `#[probe(...)]` attributes.
#[proc_macro_derive(Probe, attributes(probe))]
pub fn derive_probe(input: TokenStream) -> TokenStream {
    let input = syn::parse_macro_input!(input as syn::DeriveInput);
    match Options::from_derive_input(&input) {
        Ok(_) => TokenStream::new(),
        Err(e) => e.write_errors().into(),
    }
}
