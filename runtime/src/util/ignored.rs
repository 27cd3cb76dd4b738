//! A value that reads anything and keeps nothing.

use syn::{Attribute, DeriveInput, Expr, Field, Generics, Lit, Meta, TypeParam, Variant};

use crate::ast::NestedMeta;
use crate::{
    FromAttributes, FromDeriveInput, FromField, FromGenerics, FromMeta, FromTypeParam, FromVariant,
    Result,
};

/// Reads any input of any form and keeps nothing of it.
///
/// It stands where a reader needs a type but the macro has no use for what
/// is there: the variants of `data: ast::Data<Ignored, MyField>` in a derive
/// that only accepts structs, or an option that is accepted for
/// compatibility and then disregarded. Every reader succeeds, and a field of
/// this type that was not given is not missing.
///
/// ```
/// use feldane::{ast, util::Ignored, FromDeriveInput, FromField, FromMeta};
///
/// #[derive(FromField)]
/// struct MyField {
///     ident: Option<syn::Ident>,
/// }
///
/// #[derive(FromDeriveInput)]
/// #[feldane(supports(struct_named))]
/// struct MyInput {
///     data: ast::Data<Ignored, MyField>,
/// }
///
/// let input: syn::DeriveInput = syn::parse_quote!(struct S { a: u8, b: u16 });
/// let read = MyInput::from_derive_input(&input).unwrap();
/// let fields = read.data.take_struct().unwrap();
/// assert_eq!(fields.len(), 2);
///
/// // As an option value: every form is accepted.
/// assert!(Ignored::from_meta(&syn::parse_quote!(legacy(a, b = 1))).is_ok());
/// assert_eq!(Ignored::from_none(), Some(Ignored));
/// ```
#[derive(Debug, Clone, Copy, Default, PartialEq, Eq, PartialOrd, Ord, Hash)]
pub struct Ignored;

/// Every form, every literal, every expression.
impl FromMeta for Ignored {
    fn from_nested_meta(_: &NestedMeta) -> Result<Self> {
        Ok(Ignored)
    }

    fn from_meta(_: &Meta) -> Result<Self> {
        Ok(Ignored)
    }

    fn from_none() -> Option<Self> {
        Some(Ignored)
    }

    fn from_word() -> Result<Self> {
        Ok(Ignored)
    }

    fn from_list(_: &[NestedMeta]) -> Result<Self> {
        Ok(Ignored)
    }

    fn from_expr(_: &Expr) -> Result<Self> {
        Ok(Ignored)
    }

    fn from_value(_: &Lit) -> Result<Self> {
        Ok(Ignored)
    }

    fn from_string(_: &str) -> Result<Self> {
        Ok(Ignored)
    }

    fn from_char(_: char) -> Result<Self> {
        Ok(Ignored)
    }

    fn from_bool(_: bool) -> Result<Self> {
        Ok(Ignored)
    }
}

impl FromDeriveInput for Ignored {
    fn from_derive_input(_: &DeriveInput) -> Result<Self> {
        Ok(Ignored)
    }
}

impl FromField for Ignored {
    fn from_field(_: &Field) -> Result<Self> {
        Ok(Ignored)
    }
}

impl FromVariant for Ignored {
    fn from_variant(_: &Variant) -> Result<Self> {
        Ok(Ignored)
    }
}

impl FromTypeParam for Ignored {
    fn from_type_param(_: &TypeParam) -> Result<Self> {
        Ok(Ignored)
    }
}

impl FromAttributes for Ignored {
    fn from_attributes(_: &[Attribute]) -> Result<Self> {
        Ok(Ignored)
    }
}

impl FromGenerics for Ignored {
    fn from_generics(_: &Generics) -> Result<Self> {
        Ok(Ignored)
    }
}
