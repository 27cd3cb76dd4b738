//! The steps of a generated reader that are the same for every field, as
//! generic functions: generated code calls one of these per field instead
//! of spelling the steps out, which keeps it short and cheap to check.
//!
//! A field read at most once is held in a pair: a seen marker and the value
//! read, if any. Each function takes the field's name as it is matched,
//! which is also the location of its errors.

use crate::error::Accumulator;
use crate::{Error, Result};

/// Reads one occurrence of a field held at most once. The first item with
/// the field's name marks the field seen whether or not `read` succeeds; a
/// failure is recorded spanned at the item (if it has no span yet) and
/// located at the name. Every later item with that name is a duplicate,
/// recorded at its span, and is not read.
pub fn read_once<T>(
    slot: &mut (bool, Option<T>),
    errors: &mut Accumulator,
    item: &syn::Meta,
    name: &str,
    read: fn(&syn::Meta) -> Result<T>,
) {
    if slot.0 {
        errors.push(Error::duplicate_field(name).with_span(item));
    } else {
        let value = match read(item) {
            Ok(value) => Some(value),
            Err(e) => {
                failed(errors, e, item, name);
                None
            }
        };
        *slot = (true, value);
    }
}

/// Records the failure of reading `item`, spanned at it (if it has no span
/// yet) and located at `name`. Not generic: compiled once, here, rather
/// than once for every type read.
fn failed(errors: &mut Accumulator, error: Error, item: &syn::Meta, name: &str) {
    errors.push(error.with_span(item).at(name));
}

/// Reads one occurrence of a `multiple` field, `index` values having been
/// collected before it: a failure is recorded spanned at the item (if it has
/// no span yet) and located at the name with the index in square brackets.
pub fn read_nth<T>(
    errors: &mut Accumulator,
    item: &syn::Meta,
    name: &str,
    index: usize,
    read: fn(&syn::Meta) -> Result<T>,
) -> Option<T> {
    match read(item) {
        Ok(value) => Some(value),
        Err(e) => {
            failed_nth(errors, e, item, name, index);
            None
        }
    }
}

/// Records the failure of reading the `index`th `item`, as [`read_nth`]
/// says.
fn failed_nth(errors: &mut Accumulator, error: Error, item: &syn::Meta, name: &str, index: usize) {
    errors.push(
        error
            .with_span(item)
            .at(format_args!("{}[{}]", name, index)),
    );
}

/// Fills a field that no item named from `from_none`, its type's value for
/// an absent item, or records it missing when the type has none. A field
/// that was seen is left alone, and `from_none` is not called.
pub fn fill_missing<T>(
    slot: &mut (bool, Option<T>),
    errors: &mut Accumulator,
    name: &str,
    from_none: fn() -> Option<T>,
) {
    if !slot.0 {
        match from_none() {
            Some(value) => slot.1 = Some(value),
            None => errors.push(Error::missing_field(name)),
        }
    }
}
