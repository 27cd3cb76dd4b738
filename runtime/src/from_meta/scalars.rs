//! `bool`, `()`, `String`, `char` and `PathBuf`.

use std::path::PathBuf;

use syn::Lit;

use super::{unsuffixed, FromMeta};
use crate::{Error, Result};

/// A bare word is `true`; `x = true`, `x = false`, `x = "true"` and
/// `x = "false"` give their value.
impl FromMeta for bool {
    fn from_word() -> Result<Self> {
        Ok(true)
    }

    fn from_bool(value: bool) -> Result<Self> {
        Ok(value)
    }

    fn from_string(value: &str) -> Result<Self> {
        match value {
            "true" => Ok(true),
            "false" => Ok(false),
            other => Err(Error::unknown_value(other)),
        }
    }
}

/// Only a bare word.
impl FromMeta for () {
    fn from_word() -> Result<Self> {
        Ok(())
    }
}

/// `x = "..."`, the decoded string. Any other literal is of the wrong type,
/// and the message says a string was expected: "Unexpected type `int`.
/// Expected a string.".
impl FromMeta for String {
    /// Keeps the string that decoding the literal made, rather than copying
    /// it.
    fn from_value(value: &Lit) -> Result<Self> {
        let read = match value {
            Lit::Str(lit) => match unsuffixed(value) {
                Ok(()) => Ok(lit.value()),
                Err(e) => Err(e),
            },
            Lit::Char(lit) => Self::from_char(lit.value()),
            Lit::Bool(lit) => Self::from_bool(lit.value),
            _ => Err(Error::unexpected_lit_type(value)),
        };
        match read {
            Ok(text) => Ok(text),
            Err(e) => Err(e.with_span(value).expected("a string")),
        }
    }

    fn from_string(value: &str) -> Result<Self> {
        Ok(value.to_owned())
    }
}

/// `x = 'c'`.
impl FromMeta for char {
    fn from_char(value: char) -> Result<Self> {
        Ok(value)
    }
}

/// `x = "dir/file.txt"`, the decoded string as a path, taken as written
/// (nothing is looked up on disk).
///
/// ```
/// use feldane::FromMeta;
///
/// let path = std::path::PathBuf::from_meta(&syn::parse_quote!(file = "a/b.txt")).unwrap();
/// assert_eq!(path, std::path::Path::new("a/b.txt"));
/// ```
impl FromMeta for PathBuf {
    fn from_string(value: &str) -> Result<Self> {
        Ok(PathBuf::from(value))
    }
}
