//! `#[derive(Builder)]`: a builder type with one setter per field.
//!
//! On the struct, `#[builder(name = "ServerBuilder", vis = "pub(crate)",
//! setter_prefix = "with_")]`; on a field, `#[builder(default)]` (the type's
//! default), `#[builder(default = "expr")]`, `#[builder(setter = "name")]`,
//! `#[builder(each = "item")]` (for a collection: a setter that adds one
//! element) and `#[builder(skip)]`. A bare `#[builder]` is allowed anywhere
//! and changes nothing. Doc comments of the struct and of each field are
//! carried over to the builder and its setters.

use feldane::ast::Data;
use feldane::util::{Flag, Ignored, Override};
use feldane::{Error, FromDeriveInput, FromField};
use proc_macro2::TokenStream;
use quote::{format_ident, quote};

/// The struct and its `#[builder(...)]` options.
#[derive(FromDeriveInput)]
#[feldane(attributes(builder), supports(struct_named), forward_attrs(doc))]
struct BuilderInput {
    ident: syn::Ident,
    generics: syn::Generics,
    vis: syn::Visibility,
    attrs: Vec<syn::Attribute>,
    data: Data<Ignored, BuilderField>,
    /// The builder's name; the struct's name followed by `Builder` when
    /// absent.
    name: Option<syn::Ident>,
    /// The visibility of the builder and its methods, the struct's own when
    /// absent.
    #[feldane(rename = "vis")]
    builder_vis: Option<syn::Visibility>,
    /// Put in front of every setter's name.
    #[feldane(default)]
    setter_prefix: String,
}

/// One field and its `#[builder(...)]` options.
#[derive(FromField)]
#[feldane(attributes(builder), forward_attrs(doc))]
struct BuilderField {
    ident: Option<syn::Ident>,
    ty: syn::Type,
    attrs: Vec<syn::Attribute>,
    /// The value of a field that was not set: the type's default for a
    /// bare `default`, or the expression of `default = "..."`.
    default: Option<Override<syn::Expr>>,
    /// The setter's name, in place of the field's.
    setter: Option<syn::Ident>,
    /// For a collection: the name of a setter that adds one element.
    each: Option<syn::Ident>,
    /// No setter; the field takes its default.
    skip: Flag,
}

/// Derives a builder for a struct with named fields.
#[proc_macro_derive(Builder, attributes(builder))]
pub fn derive_builder(input: proc_macro::TokenStream) -> proc_macro::TokenStream {
    let input = syn::parse_macro_input!(input as syn::DeriveInput);
    match BuilderInput::from_derive_input(&input).and_then(expand) {
        Ok(tokens) => tokens,
        Err(errors) => errors.write_errors(),
    }
    .into()
}

fn expand(input: BuilderInput) -> feldane::Result<TokenStream> {
    let fields = input
        .data
        .take_struct()
        .expect("`supports(struct_named)` lets only structs through")
        .fields;

    // Checks across options, all reported together.
    let mut errors = Error::accumulator();
    for field in &fields {
        if field.skip.is_present() && (field.setter.is_some() || field.each.is_some()) {
            errors.push(
                Error::custom("a skipped field has no setter to name")
                    .with_raw_span(field.skip.span()),
            );
        }
    }
    errors.finish()?;

    let ty = &input.ident;
    let builder = input
        .name
        .clone()
        .unwrap_or_else(|| format_ident!("{}Builder", ty));
    let vis = input.builder_vis.as_ref().unwrap_or(&input.vis);
    let (impl_generics, ty_generics, where_clause) = input.generics.split_for_impl();
    let struct_docs = &input.attrs;
    let builder_doc = format!("A builder for [`{ty}`].");

    let idents: Vec<&syn::Ident> = fields
        .iter()
        .map(|f| f.ident.as_ref().expect("named fields have names"))
        .collect();
    let slots = fields.iter().zip(&idents).map(|(f, ident)| {
        let field_ty = &f.ty;
        quote!(#ident: ::std::option::Option<#field_ty>)
    });
    let setters = fields
        .iter()
        .zip(&idents)
        .filter(|(f, _)| !f.skip.is_present())
        .map(|(f, ident)| {
            let field_ty = &f.ty;
            let name = f.setter.as_ref().unwrap_or(ident);
            let setter = format_ident!("{}{}", input.setter_prefix, name);
            let docs = if f.attrs.is_empty() {
                let doc = format!("Sets `{ident}`.");
                quote!(#[doc = #doc])
            } else {
                let attrs = &f.attrs;
                quote!(#(#attrs)*)
            };
            let each = f.each.as_ref().map(|each| {
                let each = format_ident!("{}{}", input.setter_prefix, each);
                quote! {
                    /// Adds one element.
                    #vis fn #each(
                        mut self,
                        item: impl ::std::convert::Into<<#field_ty as ::std::iter::IntoIterator>::Item>,
                    ) -> Self {
                        ::std::iter::Extend::extend(
                            self.#ident.get_or_insert_with(::std::default::Default::default),
                            ::std::iter::once(item.into()),
                        );
                        self
                    }
                }
            });
            quote! {
                #docs
                #vis fn #setter(mut self, value: impl ::std::convert::Into<#field_ty>) -> Self {
                    self.#ident = ::std::option::Option::Some(value.into());
                    self
                }
                #each
            }
        });
    let takes = fields.iter().zip(&idents).map(|(f, ident)| {
        let fallback = match &f.default {
            Some(Override::Explicit(expr)) => quote!(#expr),
            Some(Override::Inherit) => quote!(::std::default::Default::default()),
            None if f.skip.is_present() || f.each.is_some() => {
                quote!(::std::default::Default::default())
            }
            None => {
                let missing = format!("missing field `{ident}`");
                quote!(return ::std::result::Result::Err(::std::string::String::from(#missing)))
            }
        };
        quote! {
            #ident: match self.#ident {
                ::std::option::Option::Some(value) => value,
                ::std::option::Option::None => #fallback,
            }
        }
    });

    Ok(quote! {
        #[doc = #builder_doc]
        #(#struct_docs)*
        #vis struct #builder #impl_generics #where_clause {
            #(#slots,)*
        }

        impl #impl_generics #ty #ty_generics #where_clause {
            /// A builder with no field set.
            #vis fn builder() -> #builder #ty_generics {
                #builder { #(#idents: ::std::option::Option::None,)* }
            }
        }

        impl #impl_generics #builder #ty_generics #where_clause {
            #(#setters)*

            /// The value, or the name of the first field that is missing.
            #vis fn build(self) -> ::std::result::Result<#ty #ty_generics, ::std::string::String> {
                ::std::result::Result::Ok(#ty { #(#takes,)* })
            }
        }
    })
}
