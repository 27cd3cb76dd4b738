//! The demo's `#[derive(Builder)]`: a builder type with one setter per
//! field. Its options are read by feldane: the struct's with
//! `FromDeriveInput`, each field's with `FromField`, and the nested values
//! with `FromMeta`. Every mistake is reported at the user's tokens.
//!
//! On the struct, `#[builder(...)]` takes:
//!
//! - `name = "ServerBuilder"`: the builder type's name (default: the
//!   struct's name followed by `Builder`);
//! - `pattern = "owned"` or `pattern = "mutable"`: whether setters take and
//!   return the builder by value (the default) or by `&mut`;
//! - `validate = path::to::check`: a `fn(&T) -> Result<(), String>` that
//!   `build` calls on the finished value;
//! - `prefix = "with_"` and `into`: how setters are written (put in front of
//!   every setter's name; take `impl Into<T>` rather than `T`).
//!
//! `#[cfg(...)]` and `#[allow(...)]` on the struct are copied onto the
//! builder. On a field, `#[builder(...)]` takes `default`,
//! `default = "path::to::f"`, `setter = "name"`, `each = "item"` (for a
//! `Vec`: a setter that adds one element) and `skip`; the field's doc
//! comment is copied onto its setter.

use feldane::ast::Data;
use feldane::util::Flag;
use feldane::{Error, FromDeriveInput, FromField, FromMeta, Result};
use proc_macro2::TokenStream;
use quote::{format_ident, quote};

/// The options of the struct, with its name, visibility, generics and
/// fields. Only structs with named fields get a builder.
#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(builder), supports(struct_named), forward_attrs(cfg, allow))]
pub struct BuilderInput {
    /// The struct's name.
    pub ident: syn::Ident,
    /// The struct's visibility, also the builder's.
    pub vis: syn::Visibility,
    /// The struct's generics, also the builder's.
    pub generics: syn::Generics,
    /// The struct's `cfg` and `allow` attributes, copied onto the builder.
    pub attrs: Vec<syn::Attribute>,
    /// The struct's fields, each with its options.
    pub data: Data<(), BuilderField>,
    /// The builder type's name; the struct's name followed by `Builder`
    /// when absent.
    pub name: Option<syn::Ident>,
    /// How setters take the builder.
    #[feldane(default)]
    pub pattern: Pattern,
    /// Called with the finished value; its error message fails `build`.
    pub validate: Option<syn::Path>,
    /// How setters are written, given among the struct's other options.
    #[feldane(flatten)]
    pub setters: SetterStyle,
}

/// How setters take the builder.
#[derive(Debug, Default, Clone, Copy, PartialEq, Eq, FromMeta)]
pub enum Pattern {
    /// `fn x(self, value) -> Self`: setters chain on a builder they own.
    #[default]
    Owned,
    /// `fn x(&mut self, value) -> &mut Self`: setters change a builder in
    /// place, and `build` takes the values out of it.
    Mutable,
}

/// How setters are written: `prefix = "with_"`, `into`.
#[derive(Debug, Default, FromMeta)]
#[feldane(default)]
pub struct SetterStyle {
    /// Put in front of every setter's name.
    pub prefix: String,
    /// Setters take `impl Into<T>` rather than `T`.
    pub into: bool,
}

/// The options of one field, with its name, type and doc comment.
#[derive(Debug, FromField)]
#[feldane(
    attributes(builder),
    forward_attrs(doc),
    and_then = BuilderField::checked
)]
pub struct BuilderField {
    /// The field's name.
    pub ident: Option<syn::Ident>,
    /// The field's type.
    pub ty: syn::Type,
    /// The field's doc comment, copied onto its setter.
    pub attrs: Vec<syn::Attribute>,
    /// The field may be left out: this value stands in.
    pub default: Option<FieldDefault>,
    /// The setter's name, in place of the field's.
    #[feldane(rename = "setter")]
    pub setter_name: Option<syn::Ident>,
    /// For a `Vec` field: a setter that adds one element.
    pub each: Option<syn::Ident>,
    /// No setter; the field takes its type's default.
    pub skip: Flag,
}

impl BuilderField {
    /// A skipped field has no setter to name.
    fn checked(self) -> Result<Self> {
        let mut errors = Error::accumulator();
        if self.skip.is_present() {
            for name in [&self.setter_name, &self.each].into_iter().flatten() {
                errors.push(Error::custom("a skipped field has no setter").with_span(name));
            }
        }
        errors.finish_with(self)
    }
}

/// The default of a field that may be left out: `default` alone, or
/// `default = "path::to::f"`.
#[derive(Debug)]
pub enum FieldDefault {
    /// `Default::default()`.
    Trait,
    /// A call of the path.
    Call(syn::Path),
}

/// Read by hand: a word, or a string holding a path.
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

/// The builder for `input`, or the compile errors of what is wrong with it.
pub fn expand(input: &syn::DeriveInput) -> TokenStream {
    match BuilderInput::from_derive_input(input) {
        Ok(options) => generate(options),
        Err(e) => e.write_errors(),
    }
}

/// The single errors of reading the options of `input`, in order; empty
/// when they read.
pub fn errors(input: &syn::DeriveInput) -> Vec<Error> {
    match BuilderInput::from_derive_input(input) {
        Ok(_) => Vec::new(),
        Err(e) => e.into_vec(),
    }
}

/// A field to generate for: its name and its options.
struct Slot {
    ident: syn::Ident,
    options: BuilderField,
}

fn generate(input: BuilderInput) -> TokenStream {
    let BuilderInput {
        ident: ty,
        vis,
        generics,
        attrs,
        data,
        name,
        pattern,
        validate,
        setters: style,
    } = input;
    let fields = data
        .take_struct()
        .expect("`supports(struct_named)` lets only structs through");
    let slots: Vec<Slot> = fields
        .into_iter()
        .map(|options| Slot {
            ident: options.ident.clone().expect("named fields have names"),
            options,
        })
        .collect();

    let builder = name.unwrap_or_else(|| format_ident!("{}Builder", ty));
    let (impl_generics, ty_generics, where_clause) = generics.split_for_impl();
    let (receiver, returned) = match pattern {
        Pattern::Owned => (quote!(mut self), quote!(Self)),
        Pattern::Mutable => (quote!(&mut self), quote!(&mut Self)),
    };

    let declarations = slots.iter().map(|s| {
        let (ident, field_ty) = (&s.ident, &s.options.ty);
        quote!(#ident: ::std::option::Option<#field_ty>)
    });
    let setters = slots
        .iter()
        .filter(|s| !s.options.skip.is_present())
        .map(|s| {
            let (ident, field_ty, docs) = (&s.ident, &s.options.ty, &s.options.attrs);
            let name = s.options.setter_name.as_ref().unwrap_or(ident);
            let setter = format_ident!("{}{}", style.prefix, name);
            let (param, value) = if style.into {
                (
                    quote!(impl ::std::convert::Into<#field_ty>),
                    quote!(value.into()),
                )
            } else {
                (quote!(#field_ty), quote!(value))
            };
            let each = s.options.each.as_ref().map(|each| {
                let each = format_ident!("{}{}", style.prefix, each);
                let item = quote!(<#field_ty as ::std::iter::IntoIterator>::Item);
                quote! {
                    /// Adds one element.
                    pub fn #each(#receiver, value: #item) -> #returned {
                        self.#ident
                            .get_or_insert_with(::std::default::Default::default)
                            .push(value);
                        self
                    }
                }
            });
            let docs = if docs.is_empty() {
                let doc = format!(" Sets `{ident}`.");
                quote!(#[doc = #doc])
            } else {
                quote!(#(#docs)*)
            };
            quote! {
                #docs
                pub fn #setter(#receiver, value: #param) -> #returned {
                    self.#ident = ::std::option::Option::Some(#value);
                    self
                }
                #each
            }
        });
    let takes = slots.iter().map(|s| {
        let ident = &s.ident;
        let taken = match pattern {
            Pattern::Owned => quote!(self.#ident),
            Pattern::Mutable => quote!(self.#ident.take()),
        };
        let stands_in = s.options.skip.is_present() || s.options.each.is_some();
        let fallback = match (&s.options.default, stands_in) {
            (Some(FieldDefault::Call(path)), _) => quote!(#path()),
            (Some(FieldDefault::Trait), _) | (None, true) => {
                quote!(::std::default::Default::default())
            }
            (None, false) => {
                let missing = format!("missing field `{ident}`");
                quote!(return ::std::result::Result::Err(::std::string::String::from(#missing)))
            }
        };
        quote! {
            #ident: match #taken {
                ::std::option::Option::Some(v) => v,
                ::std::option::Option::None => #fallback,
            }
        }
    });
    let check = validate.map(|path| quote!(#path(&value)?;));
    let names = slots.iter().map(|s| &s.ident);
    let build_receiver = match pattern {
        Pattern::Owned => quote!(self),
        Pattern::Mutable => quote!(&mut self),
    };

    quote! {
        #(#attrs)*
        /// Builds a value one field at a time.
        #vis struct #builder #impl_generics #where_clause {
            #(#declarations,)*
        }

        #(#attrs)*
        impl #impl_generics #ty #ty_generics #where_clause {
            /// A builder with no field set.
            #vis fn builder() -> #builder #ty_generics {
                #builder { #(#names: ::std::option::Option::None,)* }
            }
        }

        #(#attrs)*
        impl #impl_generics #builder #ty_generics #where_clause {
            #(#setters)*

            /// The value, or the first field that is missing.
            pub fn build(#build_receiver) -> ::std::result::Result<#ty #ty_generics, ::std::string::String> {
                let value = #ty { #(#takes,)* };
                #check
                ::std::result::Result::Ok(value)
            }
        }
    }
}
