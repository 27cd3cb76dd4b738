//! The runtime of [feldane](https://docs.rs/feldane): the [`FromMeta`]
//! trait and its implementations, the traits the derives implement, the
//! error type, nested meta items and the utility values of [`util`].
//!
//! Depend on `feldane`, which re-exports all of this crate together with the
//! derives; its guide documents every item. This crate is apart from it
//! only so that it builds while the derives' engine compiles: the code a
//! derive generates names its items through `::feldane`.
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
