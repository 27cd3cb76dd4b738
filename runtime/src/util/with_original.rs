//! One input read twice: into a parsed value and as it was written.

use syn::{Attribute, DeriveInput, Expr, Field, Lit, Meta, TypeParam, Variant};

use crate::ast::NestedMeta;
use crate::{
    Error, FromAttributes, FromDeriveInput, FromField, FromMeta, FromTypeParam, FromVariant, Result,
};

/// The same input read twice: once into `parsed`, once into `original`,
/// usually the syntax node itself.
///
/// A macro that reads its options into its own type but also needs the
/// tokens they came from (to copy them into its output, or to point an
/// error of a later check at them) reads a `WithOriginal<MyOpts, syn::Meta>`
/// instead of a `MyOpts`. It implements every reader that both `T` and `O`
/// implement; when both fail, both errors are reported.
///
/// ```
/// use feldane::{util::WithOriginal, FromMeta};
///
/// #[derive(FromMeta)]
/// struct Range {
///     min: u32,
///     max: u32,
/// }
///
/// let meta: syn::Meta = syn::parse_quote!(range(min = 1, max = 5));
/// let read = WithOriginal::<Range, syn::Meta>::from_meta(&meta).unwrap();
/// assert_eq!((read.parsed.min, read.parsed.max), (1, 5));
/// assert_eq!(read.original, meta);
/// ```
#[derive(Debug, Clone, Copy, PartialEq, Eq, Hash)]
pub struct WithOriginal<T, O> {
    /// The input read with `T`'s reader.
    pub parsed: T,
    /// The input read with `O`'s reader.
    pub original: O,
}

impl<T, O> WithOriginal<T, O> {
    /// A parsed value with its original.
    pub fn new(parsed: T, original: O) -> Self {
        WithOriginal { parsed, original }
    }
}

/// Both readings, or every error of them.
fn both<T, O>(parsed: Result<T>, original: Result<O>) -> Result<WithOriginal<T, O>> {
    match (parsed, original) {
        (Ok(parsed), Ok(original)) => Ok(WithOriginal::new(parsed, original)),
        (Err(e), Ok(_)) | (Ok(_), Err(e)) => Err(e),
        (Err(first), Err(second)) => Err(Error::multiple(vec![first, second])),
    }
}

macro_rules! read_twice {
    ($($trait:ident :: $method:ident($input:ident: $ty:ty);)*) => {$(
        impl<T: $trait, O: $trait> $trait for WithOriginal<T, O> {
            fn $method($input: $ty) -> Result<Self> {
                both(T::$method($input), O::$method($input))
            }
        }
    )*};
}

read_twice! {
    FromDeriveInput::from_derive_input(input: &DeriveInput);
    FromField::from_field(field: &Field);
    FromVariant::from_variant(variant: &Variant);
    FromTypeParam::from_type_param(type_param: &TypeParam);
    FromAttributes::from_attributes(attrs: &[Attribute]);
}

/// Every hook reads with both `T` and `O`. An absent field has a value
/// only when both types offer one.
impl<T: FromMeta, O: FromMeta> FromMeta for WithOriginal<T, O> {
    fn from_nested_meta(item: &NestedMeta) -> Result<Self> {
        both(T::from_nested_meta(item), O::from_nested_meta(item))
    }

    fn from_meta(item: &Meta) -> Result<Self> {
        both(T::from_meta(item), O::from_meta(item))
    }

    fn from_none() -> Option<Self> {
        Some(WithOriginal::new(T::from_none()?, O::from_none()?))
    }

    fn from_word() -> Result<Self> {
        both(T::from_word(), O::from_word())
    }

    fn from_list(items: &[NestedMeta]) -> Result<Self> {
        both(T::from_list(items), O::from_list(items))
    }

    fn from_expr(expr: &Expr) -> Result<Self> {
        both(T::from_expr(expr), O::from_expr(expr))
    }

    fn from_value(value: &Lit) -> Result<Self> {
        both(T::from_value(value), O::from_value(value))
    }

    fn from_string(value: &str) -> Result<Self> {
        both(T::from_string(value), O::from_string(value))
    }

    fn from_char(value: char) -> Result<Self> {
        both(T::from_char(value), O::from_char(value))
    }

    fn from_bool(value: bool) -> Result<Self> {
        both(T::from_bool(value), O::from_bool(value))
    }
}
