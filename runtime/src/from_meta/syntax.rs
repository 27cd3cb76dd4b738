//! Syntax-tree values: paths, identifiers, literals, visibilities, where
//! clauses and meta items.

use syn::parse::Parse;
use syn::{Expr, Lit, Meta, Visibility, WhereClause, WherePredicate};

use super::{parse_string_contents, parse_string_with, peel_groups, unsuffixed, FromMeta};
use crate::ast::NestedMeta;
use crate::{Error, Result};

/// Parses the contents of a string literal as `T`, with every token spanned
/// at the literal; contents that do not parse are an unknown value, and a
/// string with a suffix is refused.
pub(super) fn parse_lit_str<T: Parse>(value: &Lit) -> Result<T> {
    parse_string_with(value, T::parse, unknown_contents)
}

/// Contents that do not parse, as an unknown value.
fn unknown_contents(_: syn::Error, lit: &syn::LitStr) -> Error {
    Error::unknown_lit_str_value(lit)
}

/// `x = a::b` or `x = "a::b"`. A qualified-self prefix (`<T as Trait>::`)
/// is dropped.
impl FromMeta for syn::Path {
    fn from_expr(expr: &Expr) -> Result<Self> {
        let read = match peel_groups(expr) {
            Expr::Path(path) => Ok(path.path.clone()),
            Expr::Lit(lit) => Self::from_value(&lit.lit),
            other => Err(Error::unexpected_expr_type(other)),
        };
        match read {
            Ok(path) => Ok(path),
            Err(e) => Err(e.with_span(expr)),
        }
    }

    fn from_value(value: &Lit) -> Result<Self> {
        parse_lit_str(value)
    }
}

/// `x = name` or `x = "name"`: one identifier (a keyword only in raw form,
/// `r#type`).
impl FromMeta for syn::Ident {
    fn from_expr(expr: &Expr) -> Result<Self> {
        let inner = peel_groups(expr);
        let read = match inner {
            Expr::Path(path) if path.qself.is_none() => match path.path.get_ident() {
                Some(ident) => Ok(ident.clone()),
                None => Err(Error::unexpected_expr_type(inner)),
            },
            Expr::Lit(lit) => Self::from_value(&lit.lit),
            other => Err(Error::unexpected_expr_type(other)),
        };
        match read {
            Ok(ident) => Ok(ident),
            Err(e) => Err(e.with_span(expr)),
        }
    }

    /// A string whose contents are no identifier is an unknown value that
    /// says so: "Unknown literal value `1abc`. Expected an identifier.".
    fn from_value(value: &Lit) -> Result<Self> {
        match parse_lit_str(value) {
            Ok(ident) => Ok(ident),
            Err(e) if matches!(value, Lit::Str(_)) => Err(e.expected("an identifier")),
            Err(e) => Err(e),
        }
    }
}

/// Any literal, as it was written.
impl FromMeta for Lit {
    fn from_value(value: &Lit) -> Result<Self> {
        Ok(value.clone())
    }
}

macro_rules! lit_kinds {
    ($($variant:ident => $ty:ident, $doc:literal, $check:expr;)*) => {$(
        #[doc = concat!("A literal of the one kind `syn::", stringify!($ty), "`", $doc)]
        impl FromMeta for syn::$ty {
            fn from_value(value: &Lit) -> Result<Self> {
                match value {
                    Lit::$variant(lit) => match $check(value) {
                        Ok(()) => Ok(lit.clone()),
                        Err(e) => Err(e),
                    },
                    _ => Err(Error::unexpected_lit_type(value)),
                }
            }
        }
    )*};
}

/// A number's suffix is its own to read (`5u8`, `1.5f32`); every other
/// literal is refused with one.
fn kept(_: &Lit) -> Result<()> {
    Ok(())
}

lit_kinds! {
    Str => LitStr, ", without a suffix.", unsuffixed;
    ByteStr => LitByteStr, ", without a suffix.", unsuffixed;
    CStr => LitCStr, ", without a suffix.", unsuffixed;
    Byte => LitByte, ", without a suffix.", unsuffixed;
    Char => LitChar, ", without a suffix.", unsuffixed;
    Int => LitInt, ", with its suffix, if any.", kept;
    Float => LitFloat, ", with its suffix, if any.", kept;
    Bool => LitBool, ".", kept;
}

/// `vis = "pub(crate)"`: the string's contents parsed as a visibility;
/// `vis = ""` is the inherited (private) one. Contents that do not parse
/// fail at the literal with the parser's message and what was expected:
/// "unexpected token. Expected a visibility such as `pub(crate)`.".
///
/// ```
/// use feldane::FromMeta;
///
/// let vis = syn::Visibility::from_meta(&syn::parse_quote!(vis = "pub(crate)")).unwrap();
/// assert!(matches!(vis, syn::Visibility::Restricted(_)));
/// let vis = syn::Visibility::from_meta(&syn::parse_quote!(vis = "")).unwrap();
/// assert!(matches!(vis, syn::Visibility::Inherited));
/// ```
impl FromMeta for Visibility {
    fn from_value(value: &Lit) -> Result<Self> {
        match parse_string_contents(value, Visibility::parse) {
            Ok(vis) => Ok(vis),
            Err(e) if matches!(value, Lit::Str(_)) => {
                Err(e.expected("a visibility such as `pub(crate)`"))
            }
            Err(e) => Err(e),
        }
    }
}

/// `x = "where T: Trait"`: a whole where clause, keyword included.
impl FromMeta for WhereClause {
    fn from_value(value: &Lit) -> Result<Self> {
        parse_lit_str(value)
    }
}

/// `x = "T: Trait, U: Other"`: the predicates of a where clause, without the
/// keyword. Contents that begin with it are refused as written: "Unknown
/// literal value `where T: Copy`. Expected where predicates without the
/// keyword `where`.".
impl FromMeta for Vec<WherePredicate> {
    fn from_value(value: &Lit) -> Result<Self> {
        match value {
            Lit::Str(lit) => {
                let contents = lit.value();
                // With the keyword the text would be read as `where where
                // ...`: refused as the user wrote it, saying so.
                if starts_with_where(&contents) {
                    return Err(Error::unknown_value(&contents)
                        .expected("where predicates without the keyword `where`")
                        .with_span(lit));
                }
                let clause = syn::LitStr::new(&format!("where {contents}"), lit.span());
                let clause = WhereClause::from_value(&Lit::Str(clause))?;
                unsuffixed(value)?;
                let mut predicates = Vec::with_capacity(clause.predicates.len());
                for predicate in clause.predicates {
                    predicates.push(predicate);
                }
                Ok(predicates)
            }
            _ => Err(Error::unexpected_lit_type(value)),
        }
    }
}

/// Whether `text` begins with the keyword `where` (not `r#where`).
fn starts_with_where(text: &str) -> bool {
    match text.parse::<proc_macro2::TokenStream>() {
        Ok(tokens) => matches!(
            tokens.into_iter().next(),
            Some(proc_macro2::TokenTree::Ident(ident)) if ident == "where"
        ),
        Err(_) => false,
    }
}

/// The meta item itself, in any form.
impl FromMeta for Meta {
    fn from_meta(item: &Meta) -> Result<Self> {
        Ok(item.clone())
    }
}

/// The element itself: a meta item of any form, or a bare literal.
impl FromMeta for NestedMeta {
    fn from_nested_meta(item: &NestedMeta) -> Result<Self> {
        Ok(item.clone())
    }

    fn from_meta(item: &Meta) -> Result<Self> {
        Ok(NestedMeta::Meta(item.clone()))
    }

    fn from_value(value: &Lit) -> Result<Self> {
        Ok(NestedMeta::Lit(value.clone()))
    }
}
