//! Lists, sets and maps.
//!
//! A list or set is read from a meta list, `x(a, b, "c")`, each element with
//! the element type's [`FromMeta::from_nested_meta`]; a map from a meta list
//! of named items, `x(a = 1, b(..))`, keyed by each item's name. Every
//! element's error is collected and located at its index (or key).

use std::collections::{BTreeMap, BTreeSet, HashMap, HashSet};
use std::hash::{BuildHasher, Hash};

use quote::ToTokens;
use syn::{Expr, Meta};

use super::{peel_groups, FromMeta};
use crate::ast::NestedMeta;
use crate::util::path_to_string;
use crate::{Error, Result};

/// Reads every element, collecting the errors, each located at the
/// element's index.
fn read_elements<T: FromMeta>(items: &[NestedMeta]) -> Result<Vec<T>> {
    let mut errors = Error::accumulator();
    let mut values = Vec::with_capacity(items.len());
    for (index, item) in items.iter().enumerate() {
        let read = T::from_nested_meta(item).map_err(|e| e.with_span(item).at(index));
        if let Some(value) = errors.handle(read) {
            values.push(value);
        }
    }
    errors.finish_with(values)
}

/// Reads the elements of a set; an element given twice is a duplicate at
/// its second occurrence.
fn read_set<T: FromMeta, S>(
    items: &[NestedMeta],
    mut insert: impl FnMut(&mut S, T) -> bool,
    mut set: S,
) -> Result<S> {
    let mut errors = Error::accumulator();
    for (index, item) in items.iter().enumerate() {
        let read = T::from_nested_meta(item).map_err(|e| e.with_span(item).at(index));
        if let Some(value) = errors.handle(read) {
            if !insert(&mut set, value) {
                let text = item.to_token_stream().to_string();
                errors.push(Error::duplicate_field(&text).with_span(item));
            }
        }
    }
    errors.finish_with(set)
}

/// The elements of a list, `x(a, b)`, or of an array expression,
/// `x = [a, b]`.
impl<T: FromMeta> FromMeta for Vec<T> {
    fn from_list(items: &[NestedMeta]) -> Result<Self> {
        read_elements(items)
    }

    fn from_expr(expr: &Expr) -> Result<Self> {
        match peel_groups(expr) {
            // Only syn's `full` parses an array expression.
            #[cfg(feature = "full")]
            Expr::Array(array) => {
                let mut errors = Error::accumulator();
                let mut values = Vec::with_capacity(array.elems.len());
                for (index, elem) in array.elems.iter().enumerate() {
                    let read = T::from_expr(elem).map_err(|e| e.with_span(elem).at(index));
                    if let Some(value) = errors.handle(read) {
                        values.push(value);
                    }
                }
                errors.finish_with(values)
            }
            Expr::Lit(lit) => Self::from_value(&lit.lit),
            other => Err(Error::unexpected_expr_type(other)),
        }
        .map_err(|e| e.with_span(expr))
    }
}

/// The elements of a list, `x(a, b)`; an element given twice is a
/// duplicate.
impl<T: FromMeta + Hash + Eq, S: BuildHasher + Default> FromMeta for HashSet<T, S> {
    fn from_list(items: &[NestedMeta]) -> Result<Self> {
        read_set(
            items,
            |set: &mut Self, value| set.insert(value),
            Self::default(),
        )
    }
}

/// The elements of a list, `x(a, b)`; an element given twice is a
/// duplicate.
impl<T: FromMeta + Ord> FromMeta for BTreeSet<T> {
    fn from_list(items: &[NestedMeta]) -> Result<Self> {
        read_set(
            items,
            |set: &mut Self, value| set.insert(value),
            Self::default(),
        )
    }
}

/// A key of a map read from a meta list: made from the name of an item.
trait MapKey: Sized {
    fn from_path(path: &syn::Path) -> Result<Self>;
}

impl MapKey for String {
    fn from_path(path: &syn::Path) -> Result<Self> {
        Ok(path_to_string(path))
    }
}

impl MapKey for syn::Ident {
    fn from_path(path: &syn::Path) -> Result<Self> {
        path.get_ident()
            .cloned()
            .ok_or_else(|| Error::unexpected_type("path").with_span(path))
    }
}

impl MapKey for syn::Path {
    fn from_path(path: &syn::Path) -> Result<Self> {
        Ok(path.clone())
    }
}

/// Reads the named items of a list into a map, each value with `V`'s
/// reader and located at its name. A name given twice is a duplicate at the
/// second item, whose value is not read; a bare literal is rejected.
fn read_map<K: MapKey, V: FromMeta, M>(
    items: &[NestedMeta],
    mut map: M,
    mut contains: impl FnMut(&M, &K) -> bool,
    mut insert: impl FnMut(&mut M, K, V),
) -> Result<M> {
    let mut errors = Error::accumulator();
    for item in items {
        let meta: &Meta = match item {
            NestedMeta::Meta(meta) => meta,
            NestedMeta::Lit(lit) => {
                errors.push(Error::unsupported_format("literal").with_span(lit));
                continue;
            }
        };
        let path = meta.path();
        let Some(key) = errors.handle(K::from_path(path)) else {
            continue;
        };
        if contains(&map, &key) {
            errors.push(Error::duplicate_field_path(path).with_span(meta));
            continue;
        }
        let read = V::from_meta(meta).map_err(|e| e.with_span(meta).at_path(path));
        if let Some(value) = errors.handle(read) {
            insert(&mut map, key, value);
        }
    }
    errors.finish_with(map)
}

macro_rules! hash_maps {
    ($($key:ty),*) => {$(
        #[doc = concat!("A map keyed by item name (as `", stringify!($key), "`): `x(a = 1, b = 2)`.")]
        impl<V: FromMeta, S: BuildHasher + Default> FromMeta for HashMap<$key, V, S> {
            fn from_list(items: &[NestedMeta]) -> Result<Self> {
                read_map(
                    items,
                    Self::default(),
                    |map: &Self, key| map.contains_key(key),
                    |map: &mut Self, key, value| {
                        map.insert(key, value);
                    },
                )
            }
        }
    )*};
}

macro_rules! btree_maps {
    ($($key:ty),*) => {$(
        #[doc = concat!("A map keyed by item name (as `", stringify!($key), "`): `x(a = 1, b = 2)`.")]
        impl<V: FromMeta> FromMeta for BTreeMap<$key, V> {
            fn from_list(items: &[NestedMeta]) -> Result<Self> {
                read_map(
                    items,
                    Self::default(),
                    |map: &Self, key| map.contains_key(key),
                    |map: &mut Self, key, value| {
                        map.insert(key, value);
                    },
                )
            }
        }
    )*};
}

hash_maps!(String, syn::Ident);
// A path hashes and compares through syn's `extra-traits`.
#[cfg(feature = "extra-traits")]
hash_maps!(syn::Path);
btree_maps!(String, syn::Ident);
