//! The demo's `#[derive(Builder)]`. Its options are plain structs that
//! derive `feldane::FromMeta`; feldane reads `#[builder(...)]` into them and
//! reports every mistake at the user's tokens.
//!
//! On the struct: `#[builder(name = "ServerBuilder", prefix = "with_",
//! validate = path::to::check)]`. On a field: `#[builder(default)]`,
//! `#[builder(default = "path::to::f")]`, `#[builder(setter = "name")]`,
//! `#[builder(each = "item")]` (for a `Vec`), `#[builder(skip)]`.

use feldane::util::Flag;
use feldane::{Error, FromMeta, Result};
use proc_macro2::TokenStream;
use quote::{format_ident, quote};

/// The options of `#[builder(...)]` on the struct.
#[derive(Debug, Default, FromMeta)]
#[feldane(default)]
pub struct ContainerOptions {
    /// The builder type's name; the struct's name followed by `Builder`
    /// when absent.
    pub name: Option<syn::Ident>,
    /// Put in front of every setter's name.
    pub prefix: String,
    /// Called with the finished value; its error message fails `build`.
    pub validate: Option<syn::Path>,
}

/// The default of a field that may be left out.
#[derive(Debug)]
pub enum FieldDefault {
    /// `Default::default()`.
    Trait,
    /// A call of the path.
    Call(syn::Path),
}

impl FromMeta for FieldDefault {
    fn from_word() -> Result<Self> {
        Ok(FieldDefault::Trait)
    }

    fn from_string(value: &str) -> Result<Self> {
        syn::parse_str(value)
            .map(FieldDefault::Call)
            .map_err(|_| Error::unknown_value(value))
    }
}

/// The options of `#[builder(...)]` on a field.
#[derive(Debug, Default, FromMeta)]
#[feldane(default)]
pub struct FieldOptions {
    /// The field may be left out: this value stands in.
    pub default: Option<FieldDefault>,
    /// The setter's name, in place of the field's.
    pub setter: Option<syn::Ident>,
    /// For a `Vec` field: a setter that adds one element.
    pub each: Option<syn::Ident>,
    /// No setter; the field takes its type's default.
    pub skip: Flag,
}

/// The `builder` attributes among `attrs`, read into `T` one after the
/// other; the last one given wins for each option.
fn read_options<T: FromMeta + Default>(
    attrs: &[syn::Attribute],
    errors: &mut feldane::error::Accumulator,
) -> T {
    let mut options = None;
    for attr in attrs.iter().filter(|a| a.path().is_ident("builder")) {
        if let Some(read) = errors.handle(T::from_meta(&attr.meta)) {
            options = Some(read);
        }
    }
    options.unwrap_or_default()
}

/// The builder for `input`, or the compile errors of what is wrong with it.
pub fn expand(input: &syn::DeriveInput) -> TokenStream {
    match try_expand(input) {
        Ok(tokens) => tokens,
        Err(e) => e.write_errors(),
    }
}

/// The single errors of reading the options of `input`, in order; empty
/// when they read.
pub fn errors(input: &syn::DeriveInput) -> Vec<Error> {
    match try_expand(input) {
        Ok(_) => Vec::new(),
        Err(e) => e.into_vec(),
    }
}

struct FieldPlan<'a> {
    field: &'a syn::Field,
    ident: &'a syn::Ident,
    options: FieldOptions,
}

fn try_expand(input: &syn::DeriveInput) -> Result<TokenStream> {
    let mut errors = Error::accumulator();
    let container: ContainerOptions = read_options(&input.attrs, &mut errors);
    let fields = match &input.data {
        syn::Data::Struct(syn::DataStruct {
            fields: syn::Fields::Named(named),
            ..
        }) => named.named.iter().collect::<Vec<_>>(),
        _ => {
            errors.push(
                Error::custom("Builder needs a struct with named fields").with_span(&input.ident),
            );
            Vec::new()
        }
    };
    let plans: Vec<FieldPlan> = fields
        .into_iter()
        .map(|field| FieldPlan {
            field,
            ident: field.ident.as_ref().expect("named fields have names"),
            options: read_options(&field.attrs, &mut errors),
        })
        .collect();
    errors.finish()?;

    let ty = &input.ident;
    let builder = container
        .name
        .clone()
        .unwrap_or_else(|| format_ident!("{}Builder", ty));
    let (impl_generics, ty_generics, where_clause) = input.generics.split_for_impl();

    let slots = plans.iter().map(|p| {
        let (ident, field_ty) = (p.ident, &p.field.ty);
        quote!(#ident: ::std::option::Option<#field_ty>)
    });
    let setters = plans.iter().filter(|p| !p.options.skip.is_present()).map(|p| {
        let (ident, field_ty) = (p.ident, &p.field.ty);
        let name = p.options.setter.clone().unwrap_or_else(|| ident.clone());
        let setter = format_ident!("{}{}", container.prefix, name);
        let each = p.options.each.as_ref().map(|each| {
            let each = format_ident!("{}{}", container.prefix, each);
            quote! {
                /// Adds one element.
                pub fn #each(mut self, value: impl ::std::convert::Into<<#field_ty as ::std::iter::IntoIterator>::Item>) -> Self {
                    self.#ident.get_or_insert_with(::std::default::Default::default).push(value.into());
                    self
                }
            }
        });
        quote! {
            /// Sets the field.
            pub fn #setter(mut self, value: impl ::std::convert::Into<#field_ty>) -> Self {
                self.#ident = ::std::option::Option::Some(value.into());
                self
            }
            #each
        }
    });
    let takes = plans.iter().map(|p| {
        let ident = p.ident;
        let fallback = match (&p.options.default, p.options.skip.is_present() || p.options.each.is_some()) {
            (Some(FieldDefault::Call(path)), _) => quote!(#path()),
            (Some(FieldDefault::Trait), _) | (None, true) => quote!(::std::default::Default::default()),
            (None, false) => {
                let missing = format!("missing field `{ident}`");
                quote!(return ::std::result::Result::Err(::std::string::String::from(#missing)))
            }
        };
        quote!(#ident: match self.#ident { ::std::option::Option::Some(v) => v, ::std::option::Option::None => #fallback })
    });
    let validate = container
        .validate
        .as_ref()
        .map(|path| quote!(#path(&value)?;));
    let names = plans.iter().map(|p| p.ident);

    Ok(quote! {
        /// Builds a value one field at a time.
        pub struct #builder #impl_generics #where_clause {
            #(#slots,)*
        }

        impl #impl_generics #ty #ty_generics #where_clause {
            /// A builder with no field set.
            pub fn builder() -> #builder #ty_generics {
                #builder { #(#names: ::std::option::Option::None,)* }
            }
        }

        impl #impl_generics #builder #ty_generics #where_clause {
            #(#setters)*

            /// The value, or the first field that is missing.
            pub fn build(self) -> ::std::result::Result<#ty #ty_generics, ::std::string::String> {
                let value = #ty { #(#takes,)* };
                #validate
                ::std::result::Result::Ok(value)
            }
        }
    })
}
