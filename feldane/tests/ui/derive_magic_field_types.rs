// A magic field of another type than the one it is filled with: rustc's
// error points at the field's type, which names the field and what it takes.
use feldane::ast::Fields;
use feldane::{FromDeriveInput, FromField, FromTypeParam, FromVariant};

#[derive(FromDeriveInput)]
struct Input {
    ident: String,
    vis: Option<syn::Visibility>,
    generics: u8,
}

#[derive(FromField)]
struct Field {
    ident: syn::Ident,
    ty: Box<syn::Type>,
    vis: syn::Visibility,
}

#[derive(FromVariant)]
struct Variant {
    ident: syn::Ident,
    discriminant: syn::Expr,
    fields: Fields<String>,
}

#[derive(FromTypeParam)]
struct Param {
    ident: syn::Ident,
    bounds: Vec<syn::Type>,
    default: syn::Type,
}

fn main() {}
