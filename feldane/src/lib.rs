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

// The runtime is a crate of its own so that it compiles alongside the
// engine of the derives, not after it; generated code reaches it through
// this crate's paths (`::feldane::export`, `::feldane::Error`, ...).
#[doc(inline)]
pub use feldane_runtime::*;

#[cfg(feature = "derive")]
pub use feldane_macro::*;

// The examples of the package's README run with the crate's doc tests.
#[cfg(all(doctest, feature = "derive"))]
#[doc = include_str!("../README.md")]
struct ReadmeExamples;
