//! The shape check of a derive input's body, as a runtime step that
//! generated code calls with the shapes its `supports(...)` accepts.

use crate::util::ShapeSet;
use crate::{Error, Result};

/// Checks a derive input's body against the shapes accepted for structs and
/// for enums. A kind with no accepted shape fails at once, naming what the
/// other kind accepts; an enum is checked variant by variant, every rejected
/// variant reported; a struct once. A union, which no shape selects, fails
/// at its keyword, naming what the two sets accept.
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
            struct_check.check(struct_data)
        }
        syn::Data::Union(ref union_data) => {
            let expected = match (struct_check.is_empty(), enum_check.is_empty()) {
                (false, true) => format!("struct with {}", struct_check),
                (true, false) => format!("enum with {}", enum_check),
                _ => format!("struct with {} or enum with {}", struct_check, enum_check),
            };
            Err(Error::unsupported_shape_with_expected("union", &expected)
                .with_span(&union_data.union_token))
        }
    }
}
