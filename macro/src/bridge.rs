//! The calls into the engine: the item goes over in wire form, the answer
//! comes back the same way and is rebuilt with the item's own spans. The
//! engine's stops come back as panics that carry exactly their message.

use proc_macro2::TokenStream;

use crate::wire;

/// The derives, numbered as the engine numbers them.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
#[repr(u32)]
pub(crate) enum DeriveKind {
    FromMeta = 1,
    FromMetaItem = 2,
    FromAttributes = 3,
    FromDeriveInput = 4,
    FromField = 5,
    FromTypeParam = 6,
    FromVariant = 7,
}

#[repr(C)]
struct FeldaneBuffer {
    data: *mut u8,
    len: usize,
}

const FELDANE_OK: i32 = 0;
const FELDANE_STOP: i32 = 1;
const FELDANE_BAD_INPUT: i32 = 2;

extern "C" {
    fn feldane_expand(
        kind: u32,
        input: *const u8,
        input_len: usize,
        out: *mut FeldaneBuffer,
    ) -> i32;
    #[cfg(test)]
    fn feldane_roundtrip(input: *const u8, input_len: usize, out: *mut FeldaneBuffer) -> i32;
    fn feldane_free(buffer: FeldaneBuffer);
}

/// A buffer written by the engine, released when dropped (on every path,
/// unwinding included).
struct EngineBuffer(FeldaneBuffer);

impl EngineBuffer {
    fn bytes(&self) -> &[u8] {
        if self.0.data.is_null() {
            &[]
        } else {
            // SAFETY: the engine wrote `len` bytes at `data` and they stay
            // alive until this buffer is dropped.
            unsafe { std::slice::from_raw_parts(self.0.data, self.0.len) }
        }
    }

    fn text(&self) -> String {
        if self.0.data.is_null() {
            return "the engine could not allocate its message".into();
        }
        String::from_utf8_lossy(self.bytes()).into_owned()
    }
}

impl Drop for EngineBuffer {
    fn drop(&mut self) {
        let buffer = FeldaneBuffer {
            data: std::mem::replace(&mut self.0.data, std::ptr::null_mut()),
            len: self.0.len,
        };
        // SAFETY: the buffer came from the engine and is released only here.
        unsafe { feldane_free(buffer) }
    }
}

/// Calls one engine entry with the input bytes and takes its buffer.
fn call(
    input: &[u8],
    entry: impl FnOnce(*const u8, usize, *mut FeldaneBuffer) -> i32,
) -> (i32, EngineBuffer) {
    let mut out = EngineBuffer(FeldaneBuffer {
        data: std::ptr::null_mut(),
        len: 0,
    });
    let status = entry(input.as_ptr(), input.len(), &mut out.0);
    (status, out)
}

/// What an entry's answer means for the tokens, shared by every entry that
/// returns a token stream: the rebuilt stream, or a panic.
fn tokens_or_panic(status: i32, buffer: EngineBuffer, flat: &wire::Flat) -> TokenStream {
    match status {
        FELDANE_OK => {
            match wire::decode(buffer.bytes(), &flat.spans) {
                Ok(tokens) => tokens,
                Err(fault) => {
                    drop(buffer);
                    panic!("feldane internal error: the engine returned a malformed token stream: {fault}")
                }
            }
        }
        FELDANE_STOP => {
            let message = buffer.text();
            drop(buffer);
            panic!("{message}")
        }
        FELDANE_BAD_INPUT => {
            let message = buffer.text();
            drop(buffer);
            panic!("feldane internal error: the engine rejected its input: {message}")
        }
        _ => {
            let message = buffer.text();
            drop(buffer);
            panic!("feldane internal error: {message}")
        }
    }
}

/// Runs derive `kind` on `item` in the engine and returns its tokens, each
/// with the span of the item token it came from, or the call site.
pub(crate) fn expand(kind: DeriveKind, item: TokenStream) -> TokenStream {
    let flat = wire::encode(item);
    // SAFETY: the entry reads `len` bytes at `input` and writes `*out`.
    let (status, buffer) = call(&flat.bytes, |input, len, out| unsafe {
        feldane_expand(kind as u32, input, len, out)
    });
    tokens_or_panic(status, buffer, &flat)
}

/// Sends `tokens` through the engine's decoder and encoder and rebuilds
/// what comes back.
#[cfg(test)]
pub(crate) fn roundtrip(tokens: TokenStream) -> TokenStream {
    let flat = wire::encode(tokens);
    // SAFETY: as in `expand`.
    let (status, buffer) = call(&flat.bytes, |input, len, out| unsafe {
        feldane_roundtrip(input, len, out)
    });
    tokens_or_panic(status, buffer, &flat)
}

/// Sends raw bytes to the engine's decoder; the status and the message or
/// the bytes that come back.
#[cfg(test)]
pub(crate) fn roundtrip_bytes(bytes: &[u8]) -> (i32, Vec<u8>) {
    // SAFETY: as in `expand`.
    let (status, buffer) = call(bytes, |input, len, out| unsafe {
        feldane_roundtrip(input, len, out)
    });
    (status, buffer.bytes().to_vec())
}
