//! Option structs for the check benchmarks of `scripts/bench`, which writes
//! them into `src/gen/` (one file per feature) before checking this crate.

#![allow(dead_code, unused_imports)]

#[cfg(feature = "noop")]
use bench_noop_derive::FromMeta;
#[cfg(not(feature = "noop"))]
use feldane::FromMeta;

#[cfg(feature = "many")]
include!("gen/many.rs");
#[cfg(feature = "expanded")]
include!("gen/many_expanded.rs");
#[cfg(feature = "wide100")]
include!("gen/wide100.rs");
#[cfg(feature = "wide1000")]
include!("gen/wide1000.rs");
