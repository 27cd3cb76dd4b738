//! `bool`, `()`, `String` and `char`.

use super::FromMeta;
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

/// `x = "..."`, the decoded string.
impl FromMeta for String {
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
