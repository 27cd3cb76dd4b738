//! The calls into the engine: the item goes over in wire form, the answer
//! comes back the same way and is rebuilt with the item's own spans. The
//! engine's stops come back as panics that carry exactly their message.

use crate::backend::{Backend, Native};
use crate::wire;

/// A token stream of this build's token API.
type TokenStream = <Native as Backend>::Stream;

/// The derives, numbered as the engine numbers them.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
#[repr(u32)]
#[allow(clippy::enum_variant_names)] // the derives' own names
pub(crate) enum DeriveKind {
    FromMeta = 1,
    FromMetaItem = 2,
    FromAttributes = 3,
    FromDeriveInput = 4,
    FromField = 5,
    FromTypeParam = 6,
    FromVariant = 7,
}

#[cfg(test)]
use feldane_engine::{feldane_debug_parse, feldane_roundtrip, FELDANE_PARSE_ERROR};
use feldane_engine::{
    feldane_expand, feldane_free, FeldaneBuffer, FELDANE_BAD_INPUT, FELDANE_OK, FELDANE_STOP,
};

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
    let flat = wire::encode_compact(item);
    // SAFETY: the entry reads `len` bytes at `input` and writes `*out`.
    let (status, buffer) = call(&flat.bytes, |input, len, out| unsafe {
        feldane_expand(kind as u32, input, len, out)
    });
    tokens_or_panic(status, buffer, &flat)
}

/// The engine's line-oriented description of `input` parsed as a derive
/// input, or the parser's messages (one a line) when it does not parse.
#[cfg(test)]
pub(crate) fn debug_parse(input: TokenStream) -> Result<String, String> {
    let flat = wire::encode(input);
    // SAFETY: as in `expand`.
    let (status, buffer) = call(&flat.bytes, |input, len, out| unsafe {
        feldane_debug_parse(input, len, out)
    });
    match status {
        FELDANE_OK => Ok(buffer.text()),
        FELDANE_PARSE_ERROR => Err(buffer.text()),
        _ => panic!("feldane internal error: {}", buffer.text()),
    }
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

#[cfg(test)]
mod tests {
    use super::*;
    use crate::wire::tests::{describe, SAMPLES};
    use proc_macro2::Span;

    fn panic_message(f: impl FnOnce() -> TokenStream) -> String {
        let payload = std::panic::catch_unwind(std::panic::AssertUnwindSafe(f))
            .expect_err("expected a panic");
        match payload.downcast::<String>() {
            Ok(s) => *s,
            Err(payload) => payload
                .downcast_ref::<&str>()
                .expect("a text panic")
                .to_string(),
        }
    }

    fn all_at_call_site(tokens: TokenStream) -> bool {
        let call_site = Span::call_site();
        describe(tokens)
            .iter()
            .all(|(_, start, end)| *start == call_site.start() && *end == call_site.end())
    }

    #[test]
    fn tokens_and_spans_survive_the_engines_decoder_and_encoder() {
        for source in SAMPLES {
            let tokens: TokenStream = source.parse().unwrap();
            let back = roundtrip(tokens.clone());
            assert_eq!(back.to_string(), tokens.to_string(), "{source}");
            assert_eq!(describe(back), describe(tokens), "{source}");
        }
    }

    #[test]
    fn from_meta_item_answers_with_its_one_error_at_the_call_site() {
        let out = expand(DeriveKind::FromMetaItem, TokenStream::new());
        assert_eq!(
            out.to_string(),
            r#":: core :: compile_error ! { "feldane::FromMetaItem has been replaced by feldane::FromMeta" }"#
        );
        assert!(all_at_call_site(out));
    }

    #[test]
    fn a_parse_error_points_at_the_offending_token() {
        let item: TokenStream = "struct S { a: u8 }\n  extra".parse().unwrap();
        let out = expand(DeriveKind::FromField, item);
        let text = out.to_string();
        assert!(text.starts_with(":: core :: compile_error !"), "{text}");
        assert!(!text.contains("not available"), "{text}");
        let (_, start, _) = describe(out).into_iter().next().unwrap();
        assert_eq!((start.line, start.column), (2, 2), "{text}");
    }

    #[test]
    fn each_status_becomes_its_panic() {
        // A real engine buffer holding a message: the decoder's complaint
        // about a three-byte input.
        let engine_message = "malformed token stream: buffer of 3 bytes is shorter than the header";
        let cases = [
            (FELDANE_STOP, engine_message.to_string()),
            (
                FELDANE_BAD_INPUT,
                format!("feldane internal error: the engine rejected its input: {engine_message}"),
            ),
            (3, format!("feldane internal error: {engine_message}")),
        ];
        for (status, expected) in cases {
            let (first, buffer) = call(&[1, 2, 3], |input, len, out| unsafe {
                feldane_roundtrip(input, len, out)
            });
            assert_eq!(first, FELDANE_BAD_INPUT);
            let flat = wire::encode(TokenStream::new());
            assert_eq!(
                panic_message(|| tokens_or_panic(status, buffer, &flat)),
                expected
            );
        }
    }

    #[test]
    fn a_malformed_answer_is_an_internal_error() {
        let (status, buffer) = call(&[], |_, _, out| {
            // SAFETY: a valid, empty wire buffer for one span.
            let valid = wire::encode(TokenStream::new());
            unsafe { feldane_roundtrip(valid.bytes.as_ptr(), valid.bytes.len(), out) }
        });
        assert_eq!(status, FELDANE_OK);
        let flat = wire::encode("a b".parse().unwrap());
        let message = panic_message(|| tokens_or_panic(status, buffer, &flat));
        assert_eq!(
            message,
            "feldane internal error: the engine returned a malformed token stream: span count 1 where 3 spans were sent"
        );
    }

    #[test]
    fn debug_parse_describes_the_item_or_says_why_it_does_not_parse() {
        let dump = debug_parse("pub struct S<T> { a: T }".parse().unwrap()).unwrap();
        assert!(dump.contains('S') && dump.contains('a'), "{dump}");
        let fault = debug_parse("struct S { a: u8 } extra".parse().unwrap()).unwrap_err();
        assert_eq!(fault, "unexpected token\n");
    }

    #[test]
    fn calls_from_many_threads_do_not_interfere() {
        let threads: Vec<_> = (0..8)
            .map(|i| {
                std::thread::spawn(move || {
                    for _ in 0..50 {
                        let source = format!("struct S{i} {{ a: [u8; {i}] }}");
                        let tokens: TokenStream = source.parse().unwrap();
                        assert_eq!(roundtrip(tokens.clone()).to_string(), tokens.to_string());
                    }
                })
            })
            .collect();
        for t in threads {
            t.join().unwrap();
        }
    }
}
