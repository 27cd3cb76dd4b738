//! Helpers shared by the derive tests: meta items parsed from source text,
//! and errors flattened into (message, column) pairs so that a test can say
//! which of the user's tokens an error points at.

#![allow(dead_code)]

use feldane::{Error, FromMeta, Result};

/// The meta item written in `src`, such as `opts(a = 1, b)`.
pub fn meta(src: &str) -> syn::Meta {
    syn::parse_str(src).unwrap_or_else(|e| panic!("test input `{src}` does not parse: {e}"))
}

/// `T` read from the meta item written in `src`.
pub fn read<T: FromMeta>(src: &str) -> Result<T> {
    T::from_meta(&meta(src))
}

/// One reported error: its display text (locations included) and the
/// column of the first character its span covers, when it has a span.
#[derive(Debug, PartialEq, Eq)]
pub struct Reported {
    pub message: String,
    pub column: Option<usize>,
}

/// `message` reported at the `nth` (0-based) occurrence of `needle` in `src`.
pub fn at(message: &str, src: &str, needle: &str, nth: usize) -> Reported {
    let mut from = 0;
    let mut found = None;
    for _ in 0..=nth {
        let i = src[from..]
            .find(needle)
            .unwrap_or_else(|| panic!("`{needle}` not in `{src}`"));
        found = Some(from + i);
        from += i + needle.len();
    }
    Reported {
        message: message.to_owned(),
        column: found.map(|byte| src[..byte].chars().count()),
    }
}

/// `message` reported without a span.
pub fn unspanned(message: &str) -> Reported {
    Reported {
        message: message.to_owned(),
        column: None,
    }
}

/// Every single error inside `error`, in order.
pub fn reported(error: Error) -> Vec<Reported> {
    error
        .into_vec()
        .into_iter()
        .map(|e| Reported {
            message: e.to_string(),
            column: e.explicit_span().map(|s| s.start().column),
        })
        .collect()
}

/// The errors of reading `T` from `src`; panics when it reads.
pub fn errors_of<T: FromMeta + std::fmt::Debug>(src: &str) -> Vec<Reported> {
    match read::<T>(src) {
        Ok(value) => panic!("`{src}` was read as {value:?}, expected errors"),
        Err(e) => reported(e),
    }
}
