// The crate page is the guide. Its examples derive readers, so without the
// feature `derive` a short page stands in for it.
#![cfg_attr(feature = "derive", doc = include_str!("guide.md"))]
#![cfg_attr(
    not(feature = "derive"),
    doc = "Read the attributes of your procedural macro into plain Rust values.\n\n\
           Built without the feature `derive`, this crate offers the \
           [`FromMeta`] trait and its implementations, the error type, \
           nested meta items and the utility values of [`util`]: what \
           readers written by hand need. The guide, with the derives, is \
           the page of the crate built with its default features."
)]
#![deny(missing_docs)]

pub mod ast;
pub mod error;
#[doc(hidden)]
pub mod export;
mod from_meta;
mod parse;
mod traits;
pub mod util;

pub use quote::ToTokens;

pub use crate::error::{Error, Result};
pub use crate::from_meta::FromMeta;
pub use crate::traits::{
    FromAttributes, FromDeriveInput, FromField, FromGenerics, FromTypeParam, FromVariant,
};

#[cfg(feature = "derive")]
pub use feldane_macro::*;

// The examples of the package's README run with the crate's doc tests.
#[cfg(all(doctest, feature = "derive"))]
#[doc = include_str!("../README.md")]
struct ReadmeExamples;
