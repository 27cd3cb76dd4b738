//! A list of paths.

use std::ops::Deref;

use crate::ast::NestedMeta;
use crate::util::path_to_string;
use crate::{Error, FromMeta, Result};

/// A list of paths written as a meta list of bare paths:
/// `derive(Debug, serde::Serialize)`.
///
/// ```
/// use feldane::{util::PathList, FromMeta};
///
/// let list = PathList::from_meta(&syn::parse_quote!(derive(Debug, a::B))).unwrap();
/// assert_eq!(list.to_strings(), ["Debug", "a::B"]);
/// ```
#[derive(Clone, Default)]
#[cfg_attr(feature = "extra-traits", derive(Debug, PartialEq, Eq))]
pub struct PathList(Vec<syn::Path>);

impl PathList {
    /// A list of the given paths.
    pub fn new<T: Into<syn::Path>>(paths: Vec<T>) -> Self {
        PathList(paths.into_iter().map(Into::into).collect())
    }

    /// Every path written as text (see [`path_to_string`]), in order.
    pub fn to_strings(&self) -> Vec<String> {
        let mut strings = Vec::with_capacity(self.0.len());
        for path in &self.0 {
            strings.push(path_to_string(path));
        }
        strings
    }
}

impl Deref for PathList {
    type Target = Vec<syn::Path>;

    fn deref(&self) -> &Self::Target {
        &self.0
    }
}

impl From<Vec<syn::Path>> for PathList {
    fn from(paths: Vec<syn::Path>) -> Self {
        PathList(paths)
    }
}

impl IntoIterator for PathList {
    type Item = syn::Path;
    type IntoIter = std::vec::IntoIter<syn::Path>;

    fn into_iter(self) -> Self::IntoIter {
        self.0.into_iter()
    }
}

/// Bare paths only; the first other item fails with "Unexpected type
/// `non-word`" at that item.
impl FromMeta for PathList {
    fn from_list(items: &[NestedMeta]) -> Result<Self> {
        let mut paths = Vec::with_capacity(items.len());
        for item in items {
            match item {
                NestedMeta::Meta(syn::Meta::Path(path)) => paths.push(path.clone()),
                _ => return Err(Error::unexpected_type("non-word").with_span(item)),
            }
        }
        Ok(PathList(paths))
    }
}
