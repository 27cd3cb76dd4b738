//! The C interface of feldane's engine.
//!
//! The engine is written in C++; this crate's build script compiles its
//! sources (the folders beside this file) into a static library, and this
//! file declares the entry points of `bridge/c_api.h`. The declarations are
//! raw: the macro crate wraps them in safe calls.
//!
//! Token streams travel in the engine's wire format. Every entry writes a
//! buffer allocated by the engine into `*out` and returns a status; the
//! caller releases the buffer with [`feldane_free`] whatever the status.

#![no_std]

/// A buffer allocated by the engine: `len` bytes at `data`, or a null
/// `data` when even a message could not be allocated.
#[repr(C)]
#[derive(Debug)]
pub struct FeldaneBuffer {
    /// The first byte, or null.
    pub data: *mut u8,
    /// The number of bytes at `data`.
    pub len: usize,
}

/// The result is in the buffer.
pub const FELDANE_OK: i32 = 0;
/// The engine stopped the derive; the buffer holds the stop message.
pub const FELDANE_STOP: i32 = 1;
/// The input was rejected (malformed wire buffer, unknown derive).
pub const FELDANE_BAD_INPUT: i32 = 2;
/// An internal fault (out of memory, an unexpected exception).
pub const FELDANE_INTERNAL: i32 = 3;
/// `feldane_debug_parse` only: the item does not parse; the buffer holds
/// the parser's messages, one a line.
pub const FELDANE_PARSE_ERROR: i32 = 4;

extern "C" {
    /// Expands derive number `kind` (1 FromMeta, 2 FromMetaItem,
    /// 3 FromAttributes, 4 FromDeriveInput, 5 FromField, 6 FromTypeParam,
    /// 7 FromVariant) on the item in `input`. On [`FELDANE_OK`] the buffer
    /// holds the expansion in the wire format's compact form, with the span
    /// count of the input.
    pub fn feldane_expand(
        kind: u32,
        input: *const u8,
        input_len: usize,
        out: *mut FeldaneBuffer,
    ) -> i32;

    /// Parses the item in `input` as a derive input and, on [`FELDANE_OK`],
    /// returns the engine's line-oriented description of it as UTF-8 text.
    pub fn feldane_debug_parse(input: *const u8, input_len: usize, out: *mut FeldaneBuffer) -> i32;

    /// Decodes `input` and encodes the tokens again, unchanged, in the form
    /// they came in.
    pub fn feldane_roundtrip(input: *const u8, input_len: usize, out: *mut FeldaneBuffer) -> i32;

    /// Releases a buffer written by one of the entries.
    pub fn feldane_free(buffer: FeldaneBuffer);
}
