//! `#[derive(Validate)]`: a `validate` method that checks every field
//! against its rules and lists every rule that fails.
//!
//! On a field: `#[validate(range(min = 1, max = "MAX_LEN"))]` (bounds are
//! expressions, written as they are or inside strings),
//! `#[validate(length(min = 1, max = 20))]` or `#[validate(length(equal =
//! 4))]` (for anything with a `len()`), and `#[validate(custom =
//! "path::to::check")]` or `custom = path::to::check`, as often as needed,
//! for a function called with a reference to the field and returning
//! `Result<(), String>`.
//!
//! A rule whose options are wrong is reported, and the method is still
//! written with the other rules, so that its callers see only that error.

use feldane::ast::Data;
use feldane::util::{Ignored, WithOriginal};
use feldane::{Error, FromDeriveInput, FromField, FromMeta};
use proc_macro2::TokenStream;
use quote::{quote, quote_spanned, ToTokens};
use syn::spanned::Spanned;

#[derive(FromDeriveInput)]
#[feldane(attributes(validate), supports(struct_named))]
struct ValidateInput {
    ident: syn::Ident,
    generics: syn::Generics,
    data: Data<Ignored, ValidateField>,
}

/// The rules of one field. Each rule keeps its own error, so that one bad
/// rule does not hide the others, and its tokens as written, which the
/// messages of the generated method quote.
#[derive(FromField)]
#[feldane(attributes(validate))]
struct ValidateField {
    ident: Option<syn::Ident>,
    range: Option<feldane::Result<WithOriginal<Range, syn::Meta>>>,
    length: Option<feldane::Result<WithOriginal<Length, syn::Meta>>>,
    #[feldane(multiple)]
    custom: Vec<feldane::Result<syn::ExprPath>>,
}

/// `range(min = ..., max = ...)`: inclusive bounds, at least one.
#[derive(FromMeta)]
#[feldane(and_then = Range::check)]
struct Range {
    min: Option<syn::Expr>,
    max: Option<syn::Expr>,
}

impl Range {
    fn check(self) -> feldane::Result<Self> {
        if self.min.is_none() && self.max.is_none() {
            return Err(Error::custom("`range` needs `min`, `max` or both"));
        }
        if let (Some(min), Some(max)) = (int_literal(&self.min), int_literal(&self.max)) {
            if min > max {
                return Err(Error::custom(format!(
                    "`min` ({min}) is greater than `max` ({max})"
                )));
            }
        }
        Ok(self)
    }
}

/// The value of an integer literal, when the bound is one.
fn int_literal(bound: &Option<syn::Expr>) -> Option<i128> {
    match bound {
        Some(syn::Expr::Lit(syn::ExprLit {
            lit: syn::Lit::Int(int),
            ..
        })) => int.base10_parse().ok(),
        _ => None,
    }
}

/// `length(min = ..., max = ...)` or `length(equal = ...)`.
#[derive(FromMeta)]
#[feldane(and_then = Length::check)]
struct Length {
    min: Option<usize>,
    max: Option<usize>,
    equal: Option<usize>,
}

impl Length {
    fn check(self) -> feldane::Result<Self> {
        match (self.min, self.max, self.equal) {
            (None, None, None) => Err(Error::custom("`length` needs `min`, `max` or `equal`")),
            (Some(_), _, Some(_)) | (_, Some(_), Some(_)) => Err(Error::custom(
                "`equal` cannot be combined with `min` or `max`",
            )),
            (Some(min), Some(max), None) if min > max => Err(Error::custom(format!(
                "`min` ({min}) is greater than `max` ({max})"
            ))),
            _ => Ok(self),
        }
    }
}

/// Derives `validate(&self) -> Result<(), Vec<String>>`.
#[proc_macro_derive(Validate, attributes(validate))]
pub fn derive_validate(input: proc_macro::TokenStream) -> proc_macro::TokenStream {
    let input = syn::parse_macro_input!(input as syn::DeriveInput);
    match ValidateInput::from_derive_input(&input) {
        Ok(input) => expand(input),
        Err(errors) => errors.write_errors(),
    }
    .into()
}

fn expand(input: ValidateInput) -> TokenStream {
    let mut errors = Error::accumulator();
    let mut checks = Vec::new();
    let fields = input
        .data
        .take_struct()
        .expect("`supports(struct_named)` lets only structs through");
    for field in fields {
        let ident = field.ident.expect("named fields have names");
        let name = ident.to_string();
        if let Some(range) = field.range.and_then(|rule| errors.handle(rule)) {
            checks.push(range_check(&ident, &name, range));
        }
        if let Some(length) = field.length.and_then(|rule| errors.handle(rule)) {
            checks.push(length_check(&ident, &name, length));
        }
        for custom in field.custom {
            if let Some(path) = errors.handle(custom) {
                checks.push(quote_spanned! {path.span()=>
                    if let ::std::result::Result::Err(message) = #path(&self.#ident) {
                        failures.push(::std::format!("`{}`: {}", #name, message));
                    }
                });
            }
        }
    }

    let ident = &input.ident;
    let (impl_generics, ty_generics, where_clause) = input.generics.split_for_impl();
    let mut output = quote! {
        impl #impl_generics #ident #ty_generics #where_clause {
            /// Checks every rule; the message of each that fails, in order.
            #[allow(clippy::manual_range_contains)]
            pub fn validate(&self) -> ::std::result::Result<(), ::std::vec::Vec<::std::string::String>> {
                let mut failures: ::std::vec::Vec<::std::string::String> = ::std::vec::Vec::new();
                #(#checks)*
                if failures.is_empty() {
                    ::std::result::Result::Ok(())
                } else {
                    ::std::result::Result::Err(failures)
                }
            }
        }
    };
    if let Err(error) = errors.finish() {
        output.extend(error.write_errors());
    }
    output
}

/// A comparison with one bound, spanned at the bound so that a bound of the
/// wrong type is reported where it is written.
fn bound_check(
    ident: &syn::Ident,
    name: &str,
    rule: &TokenStream,
    bound: &syn::Expr,
    fails: TokenStream,
) -> TokenStream {
    quote_spanned! {bound.span()=>
        if self.#ident #fails #bound {
            failures.push(::std::format!(
                "`{}` is {:?}, against {}", #name, self.#ident, ::std::stringify!(#rule)
            ));
        }
    }
}

fn range_check(
    ident: &syn::Ident,
    name: &str,
    range: WithOriginal<Range, syn::Meta>,
) -> TokenStream {
    let rule = range.original.to_token_stream();
    let mut check = TokenStream::new();
    if let Some(min) = &range.parsed.min {
        check.extend(bound_check(ident, name, &rule, min, quote!(<)));
    }
    if let Some(max) = &range.parsed.max {
        check.extend(bound_check(ident, name, &rule, max, quote!(>)));
    }
    check
}

fn length_check(
    ident: &syn::Ident,
    name: &str,
    length: WithOriginal<Length, syn::Meta>,
) -> TokenStream {
    let rule = length.original.to_token_stream();
    let Length { min, max, equal } = length.parsed;
    let fails = [
        min.map(|min| quote!(len < #min)),
        max.map(|max| quote!(len > #max)),
        equal.map(|equal| quote!(len != #equal)),
    ];
    let fails = fails.into_iter().flatten();
    quote! {
        let len = self.#ident.len();
        if false #(|| #fails)* {
            failures.push(::std::format!(
                "`{}` has length {}, against {}", #name, len, ::std::stringify!(#rule)
            ));
        }
    }
}
