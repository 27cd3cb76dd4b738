//! The body model of a struct or enum, nested meta items, and views of
//! generic parameters.
//!
//! [`Data`] is the body of a derive input: the variants of an enum or the
//! fields of a struct, each read into a type of your choice. [`Fields`] holds
//! the fields of a struct or variant together with their [`Style`].
//! [`GenericParamExt`] views a generic parameter as the kind it is.

mod data;
mod generic_param;
mod nested_meta;
mod plain_list;

pub use self::data::{Data, Fields, Style};
pub use self::generic_param::GenericParamExt;
pub use self::nested_meta::NestedMeta;
