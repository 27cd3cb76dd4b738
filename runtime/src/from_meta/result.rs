//! `feldane::Result<T>`: a value whose error is kept rather than reported.

use syn::{Expr, Lit, Meta};

use super::FromMeta;
use crate::ast::NestedMeta;
use crate::Result;

/// Whatever `T` reads, with `T`'s error kept as the value: `Ok(value)` or
/// `Err(error)`, so that one bad option does not fail the whole reader and
/// the macro decides what to do with it (report it later, together with
/// errors of its own; fall back; ...).
///
/// The kept error has the span that `T`'s reader gave it, but not the name
/// of the field, which only the enclosing reader knows.
///
/// A field of this type that was not given is `Ok` of `T`'s own fallback
/// when `T` has one (so `Result<Option<u8>>` is `Ok(None)`), and otherwise
/// missing exactly as a `T` would be: the enclosing reader fails with
/// "Missing field `...`", naming the field.
///
/// ```
/// use feldane::{FromMeta, Result};
///
/// #[derive(FromMeta)]
/// struct Opts {
///     limit: Result<u8>,
///     name: String,
/// }
///
/// let meta: syn::Meta = syn::parse_quote!(opts(limit = 300, name = "n"));
/// let opts = Opts::from_meta(&meta).unwrap();
/// assert_eq!(opts.name, "n");
/// let error = opts.limit.unwrap_err();
/// assert_eq!(error.to_string(), "number too large to fit in target type");
///
/// let meta: syn::Meta = syn::parse_quote!(opts(name = "n"));
/// let error = Opts::from_meta(&meta).err().unwrap();
/// assert_eq!(error.to_string(), "Missing field `limit`");
/// ```
impl<T: FromMeta> FromMeta for Result<T> {
    fn from_nested_meta(item: &NestedMeta) -> Result<Self> {
        Ok(T::from_nested_meta(item))
    }

    fn from_meta(item: &Meta) -> Result<Self> {
        Ok(T::from_meta(item))
    }

    fn from_none() -> Option<Self> {
        T::from_none().map(Ok)
    }

    fn from_word() -> Result<Self> {
        Ok(T::from_word())
    }

    fn from_list(items: &[NestedMeta]) -> Result<Self> {
        Ok(T::from_list(items))
    }

    fn from_expr(expr: &Expr) -> Result<Self> {
        Ok(T::from_expr(expr))
    }

    fn from_value(value: &Lit) -> Result<Self> {
        Ok(T::from_value(value))
    }

    fn from_string(value: &str) -> Result<Self> {
        Ok(T::from_string(value))
    }

    fn from_char(value: char) -> Result<Self> {
        Ok(T::from_char(value))
    }

    fn from_bool(value: bool) -> Result<Self> {
        Ok(T::from_bool(value))
    }
}
