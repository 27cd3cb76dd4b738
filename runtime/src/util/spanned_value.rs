//! A value with the span where it was written.

use std::ops::{Deref, DerefMut};

use proc_macro2::Span;
use syn::spanned::Spanned;
use syn::{Expr, Lit, Meta};

use crate::ast::NestedMeta;
use crate::{FromMeta, Result};

/// A value read through `T`'s [`FromMeta`], together with the span where it
/// was written, so that a later check can report an error at the value.
///
/// The span is that of the word for `x`, of the list's contents for `x(...)`,
/// and of the value for `x = ...`.
///
/// ```
/// use feldane::{util::SpannedValue, FromMeta};
///
/// let limit = SpannedValue::<u8>::from_meta(&syn::parse_quote!(limit = 3)).unwrap();
/// assert_eq!(*limit, 3);
/// ```
#[derive(Debug, Clone, Copy)]
pub struct SpannedValue<T> {
    value: T,
    span: Span,
}

impl<T> SpannedValue<T> {
    /// A value with its span.
    pub fn new(value: T, span: Span) -> Self {
        SpannedValue { value, span }
    }

    /// Where the value was written.
    pub fn span(&self) -> Span {
        self.span
    }

    /// The value, without its span.
    pub fn into_inner(self) -> T {
        self.value
    }
}

impl<T: Default> Default for SpannedValue<T> {
    /// `T`'s default, at the call site.
    fn default() -> Self {
        SpannedValue::new(T::default(), Span::call_site())
    }
}

impl<T> Deref for SpannedValue<T> {
    type Target = T;

    fn deref(&self) -> &T {
        &self.value
    }
}

impl<T> DerefMut for SpannedValue<T> {
    fn deref_mut(&mut self) -> &mut T {
        &mut self.value
    }
}

impl<T> AsRef<T> for SpannedValue<T> {
    fn as_ref(&self) -> &T {
        &self.value
    }
}

impl<T: PartialEq> PartialEq<T> for SpannedValue<T> {
    fn eq(&self, other: &T) -> bool {
        self.value == *other
    }
}

impl<T: FromMeta> FromMeta for SpannedValue<T> {
    fn from_nested_meta(item: &NestedMeta) -> Result<Self> {
        match item {
            NestedMeta::Meta(meta) => Self::from_meta(meta),
            NestedMeta::Lit(lit) => Self::from_value(lit),
        }
    }

    fn from_meta(item: &Meta) -> Result<Self> {
        let value = T::from_meta(item).map_err(|e| e.with_span(item))?;
        let span = match item {
            Meta::Path(path) => path.span(),
            Meta::List(list) if !list.tokens.is_empty() => list.tokens.span(),
            Meta::List(list) => list.delimiter.span().join(),
            Meta::NameValue(pair) => pair.value.span(),
        };
        Ok(SpannedValue::new(value, span))
    }

    /// Reads the expression with `T`'s reader, so that an element of an
    /// array (`x = [a, b]`) is read as `T` reads it, and takes the span of
    /// the expression.
    fn from_expr(expr: &Expr) -> Result<Self> {
        T::from_expr(expr).map(|v| SpannedValue::new(v, expr.span()))
    }

    fn from_value(value: &Lit) -> Result<Self> {
        T::from_value(value).map(|v| SpannedValue::new(v, value.span()))
    }

    fn from_none() -> Option<Self> {
        T::from_none().map(|v| SpannedValue::new(v, Span::call_site()))
    }
}
