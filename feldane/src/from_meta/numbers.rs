//! Integers and floating-point numbers.
//!
//! A number is read from a number literal (`x = 5`, `x = 0x10`, `x = 1.5`),
//! from a negation of one (`x = -5`) and from a string holding a number
//! (`x = "5"`). A literal that does not fit the type fails at the literal
//! with the standard library's parse message; a float too large for its
//! type fails the same way instead of becoming an infinity. A string that
//! holds no number at all also says what was expected: "invalid digit found
//! in string. Expected a number.". A number type's suffix is accepted,
//! whatever the type read (`x = 5u8` for a `u16`); any other suffix
//! (`x = 5ms`) is refused rather than dropped, as is any suffix on a string.

use std::borrow::Cow;
use std::fmt::Display;
use std::num::{
    NonZeroI128, NonZeroI16, NonZeroI32, NonZeroI64, NonZeroI8, NonZeroIsize, NonZeroU128,
    NonZeroU16, NonZeroU32, NonZeroU64, NonZeroU8, NonZeroUsize,
};
use std::str::FromStr;

use syn::{Expr, Lit, UnOp};

use super::{peel_groups, unsuffixed, FromMeta};
use crate::{Error, Result};

/// What the readers below need to know about a number type.
trait Number: FromStr + FromMeta
where
    Self::Err: Display,
{
    /// Whether a floating-point literal is accepted.
    const FLOAT: bool;

    /// Whether the parsed value is an infinity, which the standard library
    /// gives for a float literal too large for the type.
    fn is_infinite(&self) -> bool {
        false
    }
}

/// Parses the text of a number, with a clearer message than the standard
/// library's for a negative value of an unsigned type.
///
/// A float that overflows the type is an error as well, rather than an
/// infinity; only an infinity written out (`"inf"`, `"-infinity"`) gives one.
fn parse_text<T: Number>(text: &str) -> std::result::Result<T, String>
where
    T::Err: Display,
{
    let magnitude = text.strip_prefix('-');
    let value = text.parse::<T>().map_err(|e| match magnitude {
        Some(magnitude) if !magnitude.starts_with(['-', '+']) && magnitude.parse::<T>().is_ok() => {
            "number too small to fit in target type".to_owned()
        }
        _ => e.to_string(),
    })?;
    let unsigned = magnitude.or_else(|| text.strip_prefix('+')).unwrap_or(text);
    let written_infinite = ["inf", "infinity"]
        .iter()
        .any(|word| unsigned.eq_ignore_ascii_case(word));
    if value.is_infinite() && !written_infinite {
        return Err(match magnitude {
            Some(_) => "number too small to fit in target type".to_owned(),
            None => "number too large to fit in target type".to_owned(),
        });
    }
    Ok(value)
}

fn number_from_value<T: Number>(value: &Lit) -> Result<T>
where
    T::Err: Display,
{
    let text = match value {
        Lit::Int(lit) => Cow::Borrowed(lit.base10_digits()),
        Lit::Float(lit) if T::FLOAT => Cow::Borrowed(lit.base10_digits()),
        Lit::Str(lit) => Cow::Owned(lit.value()),
        _ => return Err(Error::unexpected_lit_type(value)),
    };
    let number = parse_text(&text).map_err(|message| parse_error(message).with_span(value))?;
    match value {
        Lit::Str(_) => unsuffixed(value, number),
        _ => number_suffix(value).map(|()| number),
    }
}

/// The suffixes of the language's number types. A number read with one of
/// them keeps its value whatever the type read (`5u8` for a `u16` is 5).
const NUMBER_SUFFIXES: [&str; 14] = [
    "u8", "u16", "u32", "u64", "u128", "usize", "i8", "i16", "i32", "i64", "i128", "isize", "f32",
    "f64",
];

/// A number literal's suffix: none, or a number type's; any other (`5ms`)
/// is refused rather than dropped.
fn number_suffix(lit: &Lit) -> Result<()> {
    let suffix = lit.suffix();
    if suffix.is_empty() || NUMBER_SUFFIXES.contains(&suffix) {
        Ok(())
    } else {
        Err(Error::lit_suffix(lit)
            .expected("a number without a suffix, or with a number type's suffix such as `u8`"))
    }
}

/// The standard library's messages for a text that is no number at all, as
/// against one that is out of range.
const NOT_A_NUMBER: [&str; 3] = [
    "invalid digit found in string",
    "cannot parse integer from empty string",
    "invalid float literal",
];

/// The parse message as an error; for a text that is no number at all
/// (`attempts = "three"`), saying that a number was expected.
fn parse_error(message: String) -> Error {
    let not_a_number = NOT_A_NUMBER.contains(&message.as_str());
    let error = Error::custom(message);
    if not_a_number {
        error.expected("a number")
    } else {
        error
    }
}

fn number_from_expr<T: Number>(expr: &Expr) -> Result<T>
where
    T::Err: Display,
{
    match peel_groups(expr) {
        Expr::Lit(lit) => T::from_value(&lit.lit),
        Expr::Unary(unary) if matches!(unary.op, UnOp::Neg(_)) => match peel_groups(&unary.expr) {
            Expr::Lit(lit) => {
                let digits = match &lit.lit {
                    Lit::Int(int) => int.base10_digits(),
                    Lit::Float(float) if T::FLOAT => float.base10_digits(),
                    other => return Err(Error::unexpected_lit_type(other)),
                };
                parse_text(&format!("-{digits}"))
                    .map_err(parse_error)
                    .and_then(|number| number_suffix(&lit.lit).map(|()| number))
            }
            _ => Err(Error::unexpected_expr_type(expr)),
        },
        other => Err(Error::unexpected_expr_type(other)),
    }
    .map_err(|e| e.with_span(expr))
}

macro_rules! numbers {
    (@from_meta $ty:ty) => {
        impl FromMeta for $ty {
            fn from_expr(expr: &Expr) -> Result<Self> {
                number_from_expr(expr)
            }

            fn from_value(value: &Lit) -> Result<Self> {
                number_from_value(value)
            }
        }
    };
    (integers: $($ty:ty),* $(,)?) => {$(
        impl Number for $ty {
            const FLOAT: bool = false;
        }

        numbers!(@from_meta $ty);
    )*};
    (floats: $($ty:ty),* $(,)?) => {$(
        impl Number for $ty {
            const FLOAT: bool = true;

            fn is_infinite(&self) -> bool {
                <$ty>::is_infinite(*self)
            }
        }

        numbers!(@from_meta $ty);
    )*};
}

numbers!(integers: u8, u16, u32, u64, u128, usize, i8, i16, i32, i64, i128, isize);
numbers!(integers:
    NonZeroU8, NonZeroU16, NonZeroU32, NonZeroU64, NonZeroU128, NonZeroUsize,
    NonZeroI8, NonZeroI16, NonZeroI32, NonZeroI64, NonZeroI128, NonZeroIsize,
);
numbers!(floats: f32, f64);
