//! The derive macros of feldane.
//!
//! Each derive hands the item it is placed on to feldane's engine and returns
//! what the engine generates: an implementation of the derive's trait of the
//! `feldane` crate, or compile errors that point at the item's own tokens.
//! Use them through the `feldane` crate, which re-exports them.

use proc_macro::TokenStream;

mod backend;
mod bridge;
mod wire;

#[cfg(test)]
mod corpus_tests;

use bridge::DeriveKind;

#[cfg(not(test))]
fn run(kind: DeriveKind, input: TokenStream) -> TokenStream {
    bridge::expand(kind, input)
}

// The tests build the bridge on proc_macro2.
#[cfg(test)]
fn run(kind: DeriveKind, input: TokenStream) -> TokenStream {
    bridge::expand(kind, input.into()).into()
}

/// Derives `feldane::FromMeta`: reads a value from one meta item, such as
/// `#[my_attr(name = "x", flag)]` or one of the items nested in it.
///
/// On a struct, each field is a key of the list: `name(a = 1, b)`. On an
/// enum, a variant is chosen by its name: `mode = "fast"`, `mode(fast)`,
/// or with data, `mode(slow(ms = 5))`. A newtype struct reads what its
/// inner type reads.
///
/// - Container keywords (on the type): `default`, `default = path`,
///   `rename_all = "..."`, `map = path`, `and_then = path`, `bound = "..."`,
///   `allow_unknown_fields`, `from_word = path`, `from_none = path`.
/// - Field keywords: `rename = "..."`, `default`, `default = path`,
///   `with = path`, `skip`, `map = path`, `and_then = path`, `multiple`,
///   `flatten`, `alias = "..."`.
/// - Variant keywords: `rename = "..."`, `skip`, `word`, `alias = "..."`.
/// - No magic fields: every field is read from the meta item.
///
/// See [the guide's section on `FromMeta`][guide] and its [options
/// reference][options].
///
/// [guide]: https://docs.rs/feldane/latest/feldane/#frommeta
/// [options]: https://docs.rs/feldane/latest/feldane/#options-reference
#[proc_macro_derive(FromMeta, attributes(feldane))]
pub fn derive_from_meta(input: TokenStream) -> TokenStream {
    run(DeriveKind::FromMeta, input)
}

/// The old name of `FromMeta`; deriving it is an error that names its
/// replacement.
///
/// See [the guide's section on `FromMetaItem`][guide].
///
/// [guide]: https://docs.rs/feldane/latest/feldane/#frommetaitem
#[proc_macro_derive(FromMetaItem, attributes(feldane))]
pub fn derive_from_meta_item(_input: TokenStream) -> TokenStream {
    run(DeriveKind::FromMetaItem, TokenStream::new())
}

/// Derives `feldane::FromAttributes`: reads a value from a list of
/// attributes, for items that are no derive input (the items of attribute
/// macros, statements, expressions).
///
/// - Container keywords (on the type): `attributes(...)` (the attributes read;
///   none without it), `forward_attrs`, `forward_attrs(...)`, `default`,
///   `default = path`, `rename_all = "..."`, `map = path`, `and_then = path`,
///   `bound = "..."`, `allow_unknown_fields`.
/// - Field keywords: `rename = "..."`, `default`, `default = path`,
///   `with = path`, `skip`, `map = path`, `and_then = path`, `multiple`,
///   `flatten`, `alias = "..."`.
/// - Magic fields, filled from the input instead of from an attribute: `attrs`
///   (the attributes selected by `forward_attrs`).
///
/// See [the guide's section on `FromAttributes`][guide] and its [options
/// reference][options].
///
/// [guide]: https://docs.rs/feldane/latest/feldane/#fromattributes
/// [options]: https://docs.rs/feldane/latest/feldane/#options-reference
#[proc_macro_derive(FromAttributes, attributes(feldane))]
pub fn derive_from_attributes(input: TokenStream) -> TokenStream {
    run(DeriveKind::FromAttributes, input)
}

/// Derives `feldane::FromDeriveInput`: reads a value from the whole input of
/// a derive macro (its attributes, name, generics and body).
///
/// - Container keywords (on the type): `attributes(...)` (the attributes read;
///   none without it), `forward_attrs`, `forward_attrs(...)`, `supports(...)`
///   (the shapes accepted: `struct_named`, `struct_tuple`, `struct_newtype`,
///   `struct_unit`, `struct_any`, the same with `enum_`, `any`), `from_ident`,
///   `default`, `default = path`, `rename_all = "..."`, `map = path`,
///   `and_then = path`, `bound = "..."`, `allow_unknown_fields`.
/// - Field keywords: `rename = "..."`, `default`, `default = path`,
///   `with = path`, `skip`, `map = path`, `and_then = path`, `multiple`,
///   `flatten`, `alias = "..."`.
/// - Magic fields, filled from the input instead of from an attribute: `ident`,
///   `vis`, `generics`, `attrs`, `data`.
///
/// See [the guide's section on `FromDeriveInput`][guide] and its [options
/// reference][options].
///
/// [guide]: https://docs.rs/feldane/latest/feldane/#fromderiveinput
/// [options]: https://docs.rs/feldane/latest/feldane/#options-reference
#[proc_macro_derive(FromDeriveInput, attributes(feldane))]
pub fn derive_from_input(input: TokenStream) -> TokenStream {
    run(DeriveKind::FromDeriveInput, input)
}

/// Derives `feldane::FromField`: reads a value from one field of a struct or
/// variant.
///
/// - Container keywords (on the type): `attributes(...)` (the attributes read;
///   none without it), `forward_attrs`, `forward_attrs(...)`, `from_ident`,
///   `default`, `default = path`, `rename_all = "..."`, `map = path`,
///   `and_then = path`, `bound = "..."`, `allow_unknown_fields`.
/// - Field keywords: `rename = "..."`, `default`, `default = path`,
///   `with = path`, `skip`, `map = path`, `and_then = path`, `multiple`,
///   `flatten`, `alias = "..."`.
/// - Magic fields, filled from the input instead of from an attribute: `ident`
///   (an `Option<syn::Ident>`), `vis`, `ty`, `attrs`.
///
/// See [the guide's section on `FromField`][guide] and its [options
/// reference][options].
///
/// [guide]: https://docs.rs/feldane/latest/feldane/#fromfield
/// [options]: https://docs.rs/feldane/latest/feldane/#options-reference
#[proc_macro_derive(FromField, attributes(feldane))]
pub fn derive_field(input: TokenStream) -> TokenStream {
    run(DeriveKind::FromField, input)
}

/// Derives `feldane::FromTypeParam`: reads a value from one type parameter.
///
/// - Container keywords (on the type): `attributes(...)` (the attributes read;
///   none without it), `forward_attrs`, `forward_attrs(...)`, `from_ident`,
///   `default`, `default = path`, `rename_all = "..."`, `map = path`,
///   `and_then = path`, `bound = "..."`, `allow_unknown_fields`.
/// - Field keywords: `rename = "..."`, `default`, `default = path`,
///   `with = path`, `skip`, `map = path`, `and_then = path`, `multiple`,
///   `flatten`, `alias = "..."`.
/// - Magic fields, filled from the input instead of from an attribute: `ident`,
///   `attrs`, `bounds`, `default` (the parameter's default type).
///
/// See [the guide's section on `FromTypeParam`][guide] and its [options
/// reference][options].
///
/// [guide]: https://docs.rs/feldane/latest/feldane/#fromtypeparam
/// [options]: https://docs.rs/feldane/latest/feldane/#options-reference
#[proc_macro_derive(FromTypeParam, attributes(feldane))]
pub fn derive_type_param(input: TokenStream) -> TokenStream {
    run(DeriveKind::FromTypeParam, input)
}

/// Derives `feldane::FromVariant`: reads a value from one enum variant.
///
/// - Container keywords (on the type): `attributes(...)` (the attributes read;
///   none without it), `forward_attrs`, `forward_attrs(...)`, `supports(...)`
///   (the shapes of the variant's fields: `named`, `tuple`, `newtype`, `unit`,
///   `any`), `from_ident`, `default`, `default = path`, `rename_all = "..."`,
///   `map = path`, `and_then = path`, `bound = "..."`, `allow_unknown_fields`.
/// - Field keywords: `rename = "..."`, `default`, `default = path`,
///   `with = path`, `skip`, `map = path`, `and_then = path`, `multiple`,
///   `flatten`, `alias = "..."`.
/// - Magic fields, filled from the input instead of from an attribute: `ident`,
///   `attrs`, `fields`, `discriminant`.
///
/// See [the guide's section on `FromVariant`][guide] and its [options
/// reference][options].
///
/// [guide]: https://docs.rs/feldane/latest/feldane/#fromvariant
/// [options]: https://docs.rs/feldane/latest/feldane/#options-reference
#[proc_macro_derive(FromVariant, attributes(feldane))]
pub fn derive_variant(input: TokenStream) -> TokenStream {
    run(DeriveKind::FromVariant, input)
}
