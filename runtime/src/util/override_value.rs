//! An option that is either inherited or given explicitly.

use std::fmt;

use syn::{Expr, Lit, Meta};

use crate::ast::NestedMeta;
use crate::{FromMeta, Result};

/// An option written either as a bare word, to take a value from elsewhere
/// (the container's setting, a name derived from the field, ...), or with a
/// value of its own.
///
/// `#[attr(rename)]` reads as [`Override::Inherit`]; `#[attr(rename = "x")]`,
/// `#[attr(rename(...))]` and every other form are read with `T`'s
/// [`FromMeta`] and give [`Override::Explicit`], with `T`'s errors when that
/// fails. A field of this type that was not given is missing, like `T`'s
/// would be: write it as `Option<Override<T>>` (absent, inherited or
/// explicit) or give it a default (the default value is `Inherit`).
///
/// ```
/// use feldane::{util::Override, FromMeta};
///
/// let inherit = Override::<String>::from_meta(&syn::parse_quote!(rename)).unwrap();
/// assert!(inherit.is_inherit());
/// assert_eq!(inherit.unwrap_or_else(|| "field_name".to_owned()), "field_name");
///
/// let explicit = Override::<String>::from_meta(&syn::parse_quote!(rename = "x")).unwrap();
/// assert_eq!(explicit.explicit().as_deref(), Some("x"));
///
/// let error = Override::<String>::from_meta(&syn::parse_quote!(rename = 1)).unwrap_err();
/// assert_eq!(error.to_string(), "Unexpected type `int`. Expected a string.");
/// ```
#[derive(Debug, Clone, Copy, PartialEq, Eq, Hash)]
pub enum Override<T> {
    /// Written as a bare word: the value comes from elsewhere.
    Inherit,
    /// Written with a value.
    Explicit(T),
}

impl<T> Override<T> {
    /// Whether it was written as a bare word.
    pub fn is_inherit(&self) -> bool {
        matches!(self, Override::Inherit)
    }

    /// Whether it was written with a value.
    pub fn is_explicit(&self) -> bool {
        matches!(self, Override::Explicit(_))
    }

    /// The explicit value, if there is one.
    pub fn explicit(self) -> Option<T> {
        match self {
            Override::Inherit => None,
            Override::Explicit(value) => Some(value),
        }
    }

    /// A reference to the explicit value, keeping the variant.
    pub fn as_ref(&self) -> Override<&T> {
        match self {
            Override::Inherit => Override::Inherit,
            Override::Explicit(value) => Override::Explicit(value),
        }
    }

    /// A mutable reference to the explicit value, keeping the variant.
    pub fn as_mut(&mut self) -> Override<&mut T> {
        match self {
            Override::Inherit => Override::Inherit,
            Override::Explicit(value) => Override::Explicit(value),
        }
    }

    /// Applies `f` to the explicit value; `Inherit` stays `Inherit`.
    pub fn map<U, F: FnOnce(T) -> U>(self, f: F) -> Override<U> {
        match self {
            Override::Inherit => Override::Inherit,
            Override::Explicit(value) => Override::Explicit(f(value)),
        }
    }

    /// The explicit value, or `fallback` when inherited.
    pub fn unwrap_or(self, fallback: T) -> T {
        match self {
            Override::Inherit => fallback,
            Override::Explicit(value) => value,
        }
    }

    /// The explicit value, or the result of `fallback` when inherited.
    pub fn unwrap_or_else<F: FnOnce() -> T>(self, fallback: F) -> T {
        match self {
            Override::Inherit => fallback(),
            Override::Explicit(value) => value,
        }
    }
}

impl<T: Default> Override<T> {
    /// The explicit value, or `T`'s default when inherited.
    pub fn unwrap_or_default(self) -> T {
        self.unwrap_or_else(T::default)
    }
}

impl<T> Default for Override<T> {
    /// [`Override::Inherit`].
    fn default() -> Self {
        Override::Inherit
    }
}

impl<T> From<T> for Override<T> {
    /// [`Override::Explicit`] of the value.
    fn from(value: T) -> Self {
        Override::Explicit(value)
    }
}

impl<T> From<Override<T>> for Option<T> {
    /// The explicit value, if there is one.
    fn from(value: Override<T>) -> Self {
        value.explicit()
    }
}

/// An explicit value shows as itself; `Inherit` shows as `inherit`.
impl<T: fmt::Display> fmt::Display for Override<T> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        match self {
            Override::Inherit => f.write_str("inherit"),
            Override::Explicit(value) => value.fmt(f),
        }
    }
}

/// `T`'s reading as `Explicit`: a match rather than `Result::map`, which
/// would be one more instance in every crate that reads an `Override`.
fn explicit<T>(read: Result<T>) -> Result<Override<T>> {
    match read {
        Ok(value) => Ok(Override::Explicit(value)),
        Err(e) => Err(e),
    }
}

/// A bare word is `Inherit`; every other form is `T`'s, as `Explicit`.
impl<T: FromMeta> FromMeta for Override<T> {
    fn from_meta(item: &Meta) -> Result<Self> {
        match item {
            Meta::Path(_) => Ok(Override::Inherit),
            _ => explicit(T::from_meta(item)),
        }
    }

    fn from_nested_meta(item: &NestedMeta) -> Result<Self> {
        match item {
            NestedMeta::Meta(meta) => Self::from_meta(meta),
            NestedMeta::Lit(_) => explicit(T::from_nested_meta(item)),
        }
    }

    fn from_word() -> Result<Self> {
        Ok(Override::Inherit)
    }

    fn from_list(items: &[NestedMeta]) -> Result<Self> {
        explicit(T::from_list(items))
    }

    fn from_expr(expr: &Expr) -> Result<Self> {
        explicit(T::from_expr(expr))
    }

    fn from_value(value: &Lit) -> Result<Self> {
        explicit(T::from_value(value))
    }

    fn from_string(value: &str) -> Result<Self> {
        explicit(T::from_string(value))
    }

    fn from_char(value: char) -> Result<Self> {
        explicit(T::from_char(value))
    }

    fn from_bool(value: bool) -> Result<Self> {
        explicit(T::from_bool(value))
    }
}
