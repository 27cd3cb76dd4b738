//! The shape check of a derive input's body, as a runtime step that
//! generated code calls with the shapes its `supports(...)` accepts.

use crate::util::{AsShape, ShapeSet};
use crate::{Error, Result};

/// Checks a derive input's body against the shapes accepted for structs and
/// for enums. A kind with no accepted shape fails at once, naming what the
/// other kind accepts; an enum is checked variant by variant, every rejected
/// variant reported at its name; a struct once, its shape worded by its
/// fields ("one unnamed field"). A union, which no shape selects, fails
/// naming what the two sets accept. The errors about the whole body (a
/// rejected kind, a struct's shape, a union) have no span, so that they are
/// all reported at the derive.
pub fn check_body(body: &syn::Data, struct_check: ShapeSet, enum_check: ShapeSet) -> Result<()> {
    match *body {
        syn::Data::Enum(ref data) => {
            if enum_check.is_empty() {
                return Err(Error::unsupported_shape_with_expected(
                    "enum",
                    &format!("struct with {}", struct_check),
                ));
            }
            let mut variant_errors = Error::accumulator();
            for variant in &data.variants {
                variant_errors.handle(enum_check.check(variant));
            }
            variant_errors.finish()
        }
        syn::Data::Struct(ref struct_data) => {
            if struct_check.is_empty() {
                return Err(Error::unsupported_shape_with_expected(
                    "struct",
                    &format!("enum with {}", enum_check),
                ));
            }
            if struct_check.accepts(struct_data.as_shape()) {
                return Ok(());
            }
            Err(Error::unsupported_shape_with_expected(
                struct_shape_words(&struct_data.fields),
                &struct_check,
            ))
        }
        syn::Data::Union(_) => {
            let expected = match (struct_check.is_empty(), enum_check.is_empty()) {
                (false, true) => format!("struct with {}", struct_check),
                (true, false) => format!("enum with {}", enum_check),
                _ => format!("struct with {} or enum with {}", struct_check, enum_check),
            };
            Err(Error::unsupported_shape_with_expected("union", &expected))
        }
    }
}

/// A struct's shape as its fields show it.
fn struct_shape_words(fields: &syn::Fields) -> &'static str {
    match fields {
        syn::Fields::Named(_) => "named fields",
        syn::Fields::Unnamed(unnamed) => match unnamed.unnamed.len() {
            0 => "no fields",
            1 => "one unnamed field",
            _ => "several unnamed fields",
        },
        syn::Fields::Unit => "no fields",
    }
}
