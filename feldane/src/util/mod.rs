//! Small option values and helpers: a presence flag, a value with its span,
//! a list of paths, a callable, an inherited-or-explicit option, a value
//! read together with its original, a reader that ignores its input, case
//! rules, shape checks, and the rendering of paths as text.

mod callable;
mod flag;
mod ignored;
mod override_value;
mod path_list;
mod shape;
mod spanned_value;
mod with_original;

pub use self::callable::Callable;
pub use self::flag::Flag;
pub use self::ignored::Ignored;
pub use self::override_value::Override;
pub use self::path_list::PathList;
pub use self::shape::{AsShape, Shape, ShapeSet};
pub use self::spanned_value::SpannedValue;
pub use self::with_original::WithOriginal;
pub use crate::from_meta::CaseRule;
use crate::{Error, Result};

/// Writes a path as text: its segments' identifiers joined by `::`.
///
/// A leading `::` and generic arguments are left out, so `::a::b<T>::c`
/// gives `a::b::c`.
///
/// ```
/// let path: syn::Path = syn::parse_quote!(::std::vec::Vec<u8>);
/// assert_eq!(feldane::util::path_to_string(&path), "std::vec::Vec");
/// ```
pub fn path_to_string(path: &syn::Path) -> String {
    let mut text = String::new();
    for (i, segment) in path.segments.iter().enumerate() {
        if i > 0 {
            text.push_str("::");
        }
        text.push_str(&segment.ident.to_string());
    }
    text
}

/// The list of an attribute written in list form, `#[name(...)]`.
///
/// An attribute in another form fails at the attribute: `#[name]` with
/// "Unexpected meta-item format `word`", `#[name = ...]` with
/// "Unexpected meta-item format `name-value`".
pub fn parse_attribute_to_meta_list(attr: &syn::Attribute) -> Result<syn::MetaList> {
    match &attr.meta {
        syn::Meta::List(list) => Ok(list.clone()),
        syn::Meta::Path(_) => Err(Error::unsupported_format("word").with_span(attr)),
        syn::Meta::NameValue(_) => Err(Error::unsupported_format("name-value").with_span(attr)),
    }
}
