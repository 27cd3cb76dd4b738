//! `#[derive(Probe)]`: a macro that reads its `#[probe(...)]` attributes
//! with readers derived by feldane and expands to nothing, or to the errors
//! they report. The compile-fail tests use it to show what the users of a
//! macro built on feldane see from rustc.
//!
//! `#[derive(Echo)]` reads its `#[echo(...)]` attributes the same way and
//! expands to a constant `ECHO` that writes out what it read, for the tests
//! of what those readers take from the tokens rustc hands a macro.

// The options are read for their errors alone.
#![allow(dead_code)]

use feldane::ast::Data;
use feldane::util::{CaseRule, Flag, PathList};
use feldane::{FromAttributes, FromDeriveInput, FromField, FromMeta, FromTypeParam, FromVariant};
use proc_macro::TokenStream;
use quote::{quote, ToTokens};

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

/// `inner(...)` of `#[echo(...)]`.
#[derive(FromMeta)]
struct EchoInner {
    name: String,
    #[feldane(default)]
    level: Option<i64>,
}

#[derive(FromField)]
#[feldane(attributes(echo))]
struct EchoField {
    ident: Option<syn::Ident>,
    #[feldane(default)]
    rename: Option<String>,
    #[feldane(default)]
    skip: bool,
}

#[derive(FromVariant)]
#[feldane(attributes(echo))]
struct EchoVariant {
    ident: syn::Ident,
    #[feldane(default)]
    rename: Option<String>,
}

#[derive(FromTypeParam)]
#[feldane(attributes(echo))]
struct EchoParam {
    ident: syn::Ident,
    #[feldane(default)]
    rename: Option<String>,
}

/// `#[tag(...)]`, read from the item's attributes alone.
#[derive(FromAttributes)]
#[feldane(attributes(tag))]
struct EchoTag {
    #[feldane(default)]
    label: Option<String>,
}

#[derive(FromDeriveInput)]
#[feldane(attributes(echo), forward_attrs(doc))]
struct EchoOptions {
    ident: syn::Ident,
    generics: syn::Generics,
    attrs: Vec<syn::Attribute>,
    data: Data<EchoVariant, EchoField>,
    #[feldane(default)]
    name: Option<String>,
    #[feldane(default)]
    level: Option<i64>,
    #[feldane(default)]
    flag: bool,
    #[feldane(default)]
    path: Option<syn::Path>,
    #[feldane(default)]
    expr: Option<syn::Expr>,
    #[feldane(default)]
    inner: Option<EchoInner>,
    #[feldane(default)]
    paths: PathList,
}

fn tokens<T: ToTokens>(node: &Option<T>) -> String {
    node.as_ref()
        .map_or_else(|| "-".to_owned(), |n| n.to_token_stream().to_string())
}

fn renamed(ident: &Option<syn::Ident>, rename: &Option<String>) -> String {
    let ident = ident
        .as_ref()
        .map_or_else(|| "_".to_owned(), ToString::to_string);
    match rename {
        Some(rename) => format!("{ident}={rename}"),
        None => ident,
    }
}

fn echo(input: &syn::DeriveInput) -> feldane::Result<String> {
    let o = EchoOptions::from_derive_input(input)?;
    let tag = EchoTag::from_attributes(&input.attrs)?;
    let mut out = vec![
        format!("name={}", o.name.as_deref().unwrap_or("-")),
        format!(
            "level={}",
            o.level.map_or_else(|| "-".to_owned(), |l| l.to_string())
        ),
        format!("flag={}", o.flag),
        format!("path={}", tokens(&o.path)),
        format!("expr={}", tokens(&o.expr)),
        format!(
            "inner={}",
            o.inner
                .as_ref()
                .map_or_else(|| "-".to_owned(), |i| format!("{}/{:?}", i.name, i.level))
        ),
        format!("paths={}", o.paths.to_strings().join("+")),
        format!("tag={}", tag.label.as_deref().unwrap_or("-")),
        format!("docs={}", o.attrs.len()),
    ];
    for param in o.generics.type_params() {
        let p = EchoParam::from_type_param(param)?;
        out.push(format!("param {}", renamed(&Some(p.ident), &p.rename)));
    }
    let members: Vec<String> = match o.data {
        Data::Enum(variants) => variants
            .iter()
            .map(|v| format!("variant {}", renamed(&Some(v.ident.clone()), &v.rename)))
            .collect(),
        Data::Struct(fields) => fields
            .iter()
            .map(|f| {
                format!(
                    "field {}{}",
                    renamed(&f.ident, &f.rename),
                    if f.skip { " skip" } else { "" }
                )
            })
            .collect(),
    };
    out.extend(members);
    Ok(out.join("; "))
}

/// Reads the item's `#[echo(...)]` attributes and those of its fields,
/// variants and type parameters, and its `#[tag(...)]` attributes.
#[proc_macro_derive(Echo, attributes(echo, tag))]
pub fn derive_echo(input: TokenStream) -> TokenStream {
    let input = syn::parse_macro_input!(input as syn::DeriveInput);
    match echo(&input) {
        Ok(text) => {
            let ident = &input.ident;
            let (impl_generics, type_generics, where_clause) = input.generics.split_for_impl();
            quote!(impl #impl_generics #ident #type_generics #where_clause { pub const ECHO: &'static str = #text; })
                .into()
        }
        Err(e) => e.write_errors().into(),
    }
}
