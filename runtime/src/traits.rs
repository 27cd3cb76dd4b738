//! The readers of whole syntax nodes: derive inputs, fields, variants, type
//! parameters, generics and attribute lists.
//!
//! Each is usually implemented by its derive; the implementations here for
//! the syntax tree's own types give the node itself, and those for `()`
//! ignore it.

use syn::{Attribute, DeriveInput, Field, Generics, TypeParam, Variant};

use crate::Result;

/// Reads a whole derive input: the item that a derive macro was put on.
#[diagnostic::on_unimplemented(
    message = "`{Self}` cannot read a derive input: it does not implement `feldane::FromDeriveInput`",
    label = "`{Self}` does not implement `feldane::FromDeriveInput`",
    note = "derive `feldane::FromDeriveInput` on `{Self}`, or implement it by hand"
)]
pub trait FromDeriveInput: Sized {
    /// Reads the derive input.
    fn from_derive_input(input: &DeriveInput) -> Result<Self>;
}

/// Reads one field of a struct or variant.
#[diagnostic::on_unimplemented(
    message = "`{Self}` cannot read a field: it does not implement `feldane::FromField`",
    label = "`{Self}` does not implement `feldane::FromField`",
    note = "derive `feldane::FromField` on `{Self}`, or implement it by hand"
)]
pub trait FromField: Sized {
    /// Reads the field.
    fn from_field(field: &Field) -> Result<Self>;
}

/// Reads one variant of an enum.
#[diagnostic::on_unimplemented(
    message = "`{Self}` cannot read a variant: it does not implement `feldane::FromVariant`",
    label = "`{Self}` does not implement `feldane::FromVariant`",
    note = "derive `feldane::FromVariant` on `{Self}`, or implement it by hand"
)]
pub trait FromVariant: Sized {
    /// Reads the variant.
    fn from_variant(variant: &Variant) -> Result<Self>;
}

/// Reads one type parameter of a generic item.
#[diagnostic::on_unimplemented(
    message = "`{Self}` cannot read a type parameter: it does not implement `feldane::FromTypeParam`",
    label = "`{Self}` does not implement `feldane::FromTypeParam`",
    note = "derive `feldane::FromTypeParam` on `{Self}`, or implement it by hand"
)]
pub trait FromTypeParam: Sized {
    /// Reads the type parameter.
    fn from_type_param(type_param: &TypeParam) -> Result<Self>;
}

/// Reads a list of attributes, such as those on a statement or an
/// expression.
#[diagnostic::on_unimplemented(
    message = "`{Self}` cannot read attributes: it does not implement `feldane::FromAttributes`",
    label = "`{Self}` does not implement `feldane::FromAttributes`",
    note = "derive `feldane::FromAttributes` on `{Self}`, or implement it by hand"
)]
pub trait FromAttributes: Sized {
    /// Reads the attributes.
    fn from_attributes(attrs: &[Attribute]) -> Result<Self>;
}

/// Reads the generics of an item.
#[diagnostic::on_unimplemented(
    message = "`{Self}` cannot read generics: it does not implement `feldane::FromGenerics`",
    label = "`{Self}` does not implement `feldane::FromGenerics`",
    note = "implement `feldane::FromGenerics` for `{Self}`, or take the generics as `syn::Generics`"
)]
pub trait FromGenerics: Sized {
    /// Reads the generics.
    fn from_generics(generics: &Generics) -> Result<Self>;
}

impl FromDeriveInput for DeriveInput {
    fn from_derive_input(input: &DeriveInput) -> Result<Self> {
        Ok(input.clone())
    }
}

impl FromField for Field {
    fn from_field(field: &Field) -> Result<Self> {
        Ok(field.clone())
    }
}

impl FromVariant for Variant {
    fn from_variant(variant: &Variant) -> Result<Self> {
        Ok(variant.clone())
    }
}

impl FromTypeParam for TypeParam {
    fn from_type_param(type_param: &TypeParam) -> Result<Self> {
        Ok(type_param.clone())
    }
}

impl FromAttributes for Vec<Attribute> {
    fn from_attributes(attrs: &[Attribute]) -> Result<Self> {
        Ok(attrs.to_vec())
    }
}

impl FromGenerics for Generics {
    fn from_generics(generics: &Generics) -> Result<Self> {
        Ok(generics.clone())
    }
}

macro_rules! ignore {
    ($($trait:ident :: $method:ident($ty:ty);)*) => {$(
        impl $trait for () {
            fn $method(_: $ty) -> Result<Self> {
                Ok(())
            }
        }
    )*};
}

ignore! {
    FromDeriveInput::from_derive_input(&DeriveInput);
    FromField::from_field(&Field);
    FromVariant::from_variant(&Variant);
    FromTypeParam::from_type_param(&TypeParam);
    FromAttributes::from_attributes(&[Attribute]);
    FromGenerics::from_generics(&Generics);
}
