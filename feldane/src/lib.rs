//! Read the attributes of your procedural macro into plain Rust values.
//!
//! A procedural macro usually accepts options in attributes such as
//! `#[my_attr(name = "x", retries = 3, verbose)]`. feldane turns such an
//! attribute into a value of your own type, checks every name, collects
//! every problem instead of stopping at the first, and reports each one as a
//! compile error at the user's own tokens, with a did-you-mean hint for a
//! misspelt name.
//!
//! The heart of it is the [`FromMeta`] trait: it builds a value from one
//! meta item (a word `x`, a list `x(...)`, or a pair `x = value`). It is
//! implemented for the usual option values (`bool`, `String`, numbers,
//! paths, types, expressions, visibilities, trait bounds, `Option`, `Vec`,
//! sets, maps, [`Result`] to keep a field's error as its value, and the
//! small values of [`util`] such as [`util::Flag`], [`util::Override`] and
//! [`util::WithOriginal`]), and you implement it for your own
//! types, by hand or with the derives of this crate (feature `derive`, on by
//! default). [`FromDeriveInput`], [`FromField`], [`FromVariant`],
//! [`FromTypeParam`] and [`FromAttributes`] read whole syntax nodes the same
//! way.
//!
//! # Deriving a reader
//!
//! `#[derive(FromMeta)]` writes the reader for you. Field names become the
//! names the attribute accepts; `#[feldane(...)]` on the type and its fields
//! adjusts that (`rename`, `default`, `skip`, `with`, `map`, `multiple`,
//! `flatten`, `rename_all`, `allow_unknown_fields`, ...).
//!
#![cfg_attr(feature = "derive", doc = "```")]
#![cfg_attr(not(feature = "derive"), doc = "```ignore")]
//! use feldane::FromMeta;
//!
//! #[derive(Debug, PartialEq, FromMeta)]
//! enum Mode {
//!     Fast,
//!     SlowAndSteady,
//! }
//!
//! #[derive(Debug, FromMeta)]
//! struct MyOpts {
//!     name: String,
//!     #[feldane(default)]
//!     verbose: bool,
//!     #[feldane(rename = "tries")]
//!     retries: Option<u8>,
//!     #[feldane(multiple)]
//!     tag: Vec<String>,
//!     mode: Option<Mode>,
//! }
//!
//! let attr: syn::Attribute = syn::parse_quote!(
//!     #[my_attr(name = "job", tries = 3, tag = "a", tag = "b", mode = "slow_and_steady")]
//! );
//! let opts = MyOpts::from_meta(&attr.meta).unwrap();
//! assert_eq!(opts.name, "job");
//! assert!(!opts.verbose);
//! assert_eq!(opts.retries, Some(3));
//! assert_eq!(opts.tag, ["a", "b"]);
//! assert_eq!(opts.mode, Some(Mode::SlowAndSteady));
//!
//! let attr: syn::Attribute = syn::parse_quote!(#[my_attr(nme = "job", verbose)]);
//! let error = MyOpts::from_meta(&attr.meta).unwrap_err();
//! assert_eq!(
//!     error.to_string(),
//!     "Multiple errors: (Unknown field: `nme`. Did you mean `name`?, Missing field `name`)"
//! );
//! ```
//!
//! The generated code names `syn` directly, so a crate that derives these
//! traits depends on `syn` 2 as well.
//!
//! # Reading options by hand
//!
//! ```
//! use feldane::ast::NestedMeta;
//! use feldane::util::{path_to_string, Flag};
//! use feldane::{Error, FromMeta, Result};
//!
//! /// The options of `#[my_attr(...)]`.
//! #[derive(Debug)]
//! struct MyOpts {
//!     name: String,
//!     retries: Option<u8>,
//!     verbose: Flag,
//! }
//!
//! impl FromMeta for MyOpts {
//!     // `my_attr(...)` is a list: each element arrives as a `NestedMeta`.
//!     fn from_list(items: &[NestedMeta]) -> Result<Self> {
//!         let mut errors = Error::accumulator();
//!         let (mut name, mut retries, mut verbose) = (None, None, Flag::default());
//!         let mut seen_name = false;
//!         for item in items {
//!             let NestedMeta::Meta(meta) = item else {
//!                 errors.push(Error::unsupported_format("literal").with_span(item));
//!                 continue;
//!             };
//!             match path_to_string(meta.path()).as_str() {
//!                 "name" => {
//!                     seen_name = true;
//!                     name = errors.handle(String::from_meta(meta).map_err(|e| e.at("name")));
//!                 }
//!                 "retries" => {
//!                     retries = errors.handle(u8::from_meta(meta).map_err(|e| e.at("retries")));
//!                 }
//!                 "verbose" => verbose = errors.handle(Flag::from_meta(meta)).unwrap_or_default(),
//!                 other => errors.push(
//!                     Error::unknown_field_with_alts(other, &["name", "retries", "verbose"])
//!                         .with_span(meta),
//!                 ),
//!             }
//!         }
//!         if !seen_name {
//!             errors.push(Error::missing_field("name"));
//!         }
//!         // Fails with every collected error, or goes on.
//!         errors.finish()?;
//!         Ok(MyOpts { name: name.expect("checked above"), retries, verbose })
//!     }
//! }
//!
//! let attr: syn::Attribute = syn::parse_quote!(#[my_attr(name = "job", retries = 3, verbose)]);
//! let opts = MyOpts::from_meta(&attr.meta).unwrap();
//! assert_eq!(opts.name, "job");
//! assert_eq!(opts.retries, Some(3));
//! assert!(opts.verbose.is_present());
//!
//! // Every problem is reported, each at its own tokens.
//! let attr: syn::Attribute = syn::parse_quote!(#[my_attr(nam = "job", retries = 300)]);
//! let error = MyOpts::from_meta(&attr.meta).unwrap_err();
//! assert_eq!(error.len(), 3);
//! assert_eq!(
//!     error.to_string(),
//!     "Multiple errors: (Unknown field: `nam`. Did you mean `name`?, \
//!      number too large to fit in target type at retries, Missing field `name`)"
//! );
//!
//! // In a macro, write the errors out instead of the expansion:
//! let compile_errors: proc_macro2::TokenStream = error.write_errors();
//! assert_eq!(compile_errors.to_string().matches("compile_error").count(), 3);
//! ```
//!
//! # Errors
//!
//! Every reader returns a [`Result`]. An [`Error`] carries a message, the
//! span of the tokens it is about, and the path of fields through which it
//! was reached (see [`error`]). Readers collect errors with an
//! [`error::Accumulator`] and report them together; [`Error::write_errors`]
//! turns them into one `compile_error!` per problem.
//!
//! # Modules
//!
//! - [`error`]: the error type, its kinds, the accumulator and the
//!   did-you-mean rule.
//! - [`ast`]: nested meta items and the body model of structs and enums.
//! - [`util`]: small option values, shape checks and path rendering.
//! - [`export`]: names used by generated code.

#![deny(missing_docs)]

pub mod ast;
pub mod error;
pub mod export;
mod from_meta;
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
