//! Names that generated code reaches through `::feldane::export`, so that it
//! does not depend on what the user's crate has in scope. Not meant to be
//! used by hand.

mod fields;
mod shapes;

pub use core::clone::Clone;
pub use core::convert::{identity, From, Into};
pub use core::default::Default;
pub use core::iter::{IntoIterator, Iterator};
pub use core::option::Option::{self, None, Some};
pub use core::primitive::{bool, str};
pub use core::result::Result::{Err, Ok};
pub use std::string::ToString;
pub use std::vec::Vec;
pub use std::{format, vec};

pub use self::fields::{fill_missing, read_nth, read_once};
pub use self::shapes::check_body;
pub use crate::ast::NestedMeta;
pub use syn;
