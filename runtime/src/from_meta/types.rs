//! Types, the kinds of type macros ask for by name, lifetimes and trait
//! bounds.

use quote::ToTokens;
use syn::parse::Parse;
use syn::punctuated::Punctuated;
use syn::{Expr, Lit, Token, Type, TypeParamBound};

use super::{parse_string_contents, parse_string_with, peel_groups, FromMeta};
use crate::parse::parse_tokens;
use crate::{Error, Result};

/// `x = Vec<u8>` written as a string, `x = "Vec<u8>"`, or any expression
/// whose tokens also read as a type: `x = u8`, `x = (A, B)`, `x = [u8; 4]`.
/// A string that holds no type is "Unknown value: `...`" with its contents,
/// at the string.
///
/// ```
/// use feldane::FromMeta;
///
/// let error = syn::Type::from_meta(&syn::parse_quote!(ty = "Strin g")).unwrap_err();
/// assert_eq!(error.to_string(), "Unknown value: `Strin g`");
/// ```
impl FromMeta for Type {
    fn from_expr(expr: &Expr) -> Result<Self> {
        let read = match peel_groups(expr) {
            Expr::Lit(lit) => Self::from_value(&lit.lit),
            Expr::Path(path) => Ok(Type::Path(syn::TypePath {
                qself: path.qself.clone(),
                path: path.path.clone(),
            })),
            other => match parse_tokens(other.to_token_stream(), Type::parse) {
                Ok(ty) => Ok(ty),
                Err(_) => Err(Error::unexpected_expr_type(other)),
            },
        };
        match read {
            Ok(ty) => Ok(ty),
            Err(e) => Err(e.with_span(expr)),
        }
    }

    fn from_value(value: &Lit) -> Result<Self> {
        parse_string_with(value, Type::parse, unknown_type)
    }
}

/// Contents that hold no type: "Unknown value: `...`", at the literal.
fn unknown_type(_: syn::Error, lit: &syn::LitStr) -> Error {
    Error::custom(format_args!("Unknown value: `{}`", lit.value())).with_span(lit)
}

/// The word naming the kind of a type in "Unexpected type `...`".
fn type_kind_word(ty: &Type) -> &'static str {
    match ty {
        Type::Array(_) => "array",
        Type::BareFn(_) => "fn pointer",
        Type::Group(_) => "group",
        Type::ImplTrait(_) => "impl trait",
        Type::Infer(_) => "infer",
        Type::Macro(_) => "macro",
        Type::Never(_) => "never",
        Type::Paren(_) => "paren",
        Type::Path(_) => "path",
        Type::Ptr(_) => "pointer",
        Type::Reference(_) => "reference",
        Type::Slice(_) => "slice",
        Type::TraitObject(_) => "trait object",
        Type::Tuple(_) => "tuple",
        _ => "verbatim",
    }
}

/// The type without the invisible groups around it.
fn peel_type(mut ty: Type) -> Type {
    while let Type::Group(group) = ty {
        ty = *group.elem;
    }
    ty
}

/// A type from a string, with the parser's message at the literal when the
/// contents do not parse; without the invisible groups around it.
fn type_from_value(value: &Lit) -> Result<Type> {
    parse_string_contents(value, Type::parse).map(peel_type)
}

/// A type from an expression: a literal as [`type_from_value`], any other
/// expression as `Type` reads it; without the invisible groups around it.
fn type_from_expr(expr: &Expr) -> Result<Type> {
    match peel_groups(expr) {
        Expr::Lit(lit) => match type_from_value(&lit.lit) {
            Ok(ty) => Ok(ty),
            Err(e) => Err(e.with_span(expr)),
        },
        _ => Type::from_expr(expr).map(peel_type),
    }
}

/// "Unexpected type `...`" naming the kind of a type that is not of the
/// kind asked for.
fn wrong_type_kind(other: Type) -> Error {
    Error::unexpected_type(type_kind_word(&other))
}

macro_rules! type_kinds {
    ($($variant:ident => $ty:ident, $example:literal;)*) => {$(
        #[doc = concat!(
            "A type of the one kind `syn::", stringify!($ty), "`, written inside a string, ",
            "`x = \"", $example, "\"`, or as an expression whose tokens read as one. Another kind ",
            "of type fails with \"Unexpected type `...`\" naming its kind."
        )]
        impl FromMeta for syn::$ty {
            fn from_expr(expr: &Expr) -> Result<Self> {
                match type_from_expr(expr) {
                    Ok(Type::$variant(inner)) => Ok(inner),
                    Ok(other) => Err(wrong_type_kind(other).with_span(expr)),
                    Err(e) => Err(e),
                }
            }

            fn from_value(value: &Lit) -> Result<Self> {
                match type_from_value(value) {
                    Ok(Type::$variant(inner)) => Ok(inner),
                    Ok(other) => Err(wrong_type_kind(other).with_span(value)),
                    Err(e) => Err(e),
                }
            }
        }
    )*};
}

type_kinds! {
    Array => TypeArray, "[u8; 4]";
    BareFn => TypeBareFn, "fn(u8) -> bool";
    ImplTrait => TypeImplTrait, "impl Iterator<Item = u8>";
    Never => TypeNever, "!";
    Path => TypePath, "std::vec::Vec<u8>";
    Ptr => TypePtr, "*const u8";
    Reference => TypeReference, "&'a str";
    Slice => TypeSlice, "[u8]";
    TraitObject => TypeTraitObject, "dyn Fn() + Send";
    Tuple => TypeTuple, "(u8, bool)";
}

/// `x = "'a"`: a lifetime, written inside a string.
impl FromMeta for syn::Lifetime {
    fn from_value(value: &Lit) -> Result<Self> {
        parse_string_contents(value, syn::Lifetime::parse)
    }
}

type Bounds = Punctuated<TypeParamBound, Token![+]>;

fn bounds_from_value(value: &Lit) -> Result<Bounds> {
    parse_string_contents(value, Bounds::parse_terminated)
}

fn bounds_from_expr(expr: &Expr) -> Result<Bounds> {
    let read = match peel_groups(expr) {
        Expr::Lit(lit) => bounds_from_value(&lit.lit),
        other => match parse_tokens(other.to_token_stream(), Bounds::parse_terminated) {
            Ok(bounds) => Ok(bounds),
            Err(_) => Err(Error::unexpected_expr_type(other)),
        },
    };
    match read {
        Ok(bounds) => Ok(bounds),
        Err(e) => Err(e.with_span(expr)),
    }
}

/// Trait bounds joined by `+`: `x = "Clone + Send + 'static"`, or as an
/// expression whose tokens read as bounds, `x = Clone + Send`. An empty
/// string is no bound. Contents that do not parse fail at the literal with
/// the parser's message.
///
/// ```
/// use feldane::FromMeta;
///
/// let meta: syn::Meta = syn::parse_quote!(bound = "Clone + Send + 'static");
/// let bounds = Vec::<syn::TypeParamBound>::from_meta(&meta).unwrap();
/// assert_eq!(bounds.len(), 3);
/// let lifetime = syn::Lifetime::from_meta(&syn::parse_quote!(lt = "'a")).unwrap();
/// assert_eq!(lifetime.ident, "a");
/// let ty = syn::TypeReference::from_meta(&syn::parse_quote!(ty = "&'a str")).unwrap();
/// assert!(ty.lifetime.is_some());
/// ```
impl FromMeta for Punctuated<TypeParamBound, Token![+]> {
    fn from_expr(expr: &Expr) -> Result<Self> {
        bounds_from_expr(expr)
    }

    fn from_value(value: &Lit) -> Result<Self> {
        bounds_from_value(value)
    }
}

fn bounds_in_order(bounds: Bounds) -> Vec<TypeParamBound> {
    let mut list = Vec::with_capacity(bounds.len());
    for bound in bounds {
        list.push(bound);
    }
    list
}

/// The bounds of [`Punctuated<TypeParamBound, Token![+]>`](Punctuated), in
/// order.
impl FromMeta for Vec<TypeParamBound> {
    fn from_expr(expr: &Expr) -> Result<Self> {
        bounds_from_expr(expr).map(bounds_in_order)
    }

    fn from_value(value: &Lit) -> Result<Self> {
        bounds_from_value(value).map(bounds_in_order)
    }
}
