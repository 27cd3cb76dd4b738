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
///
/// Only the parse itself is generic: the readers around it are compiled
/// once, for every number type, and each type adds little more than its
/// standard library parse.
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
    match text.parse::<T>() {
        Ok(value) if value.is_infinite() => match overflow_message(text) {
            Some(message) => Err(message),
            None => Ok(value),
        },
        Ok(value) => Ok(value),
        Err(e) => Err(failure_message(text, e.to_string(), parses::<T>)),
    }
}

/// Whether `text` parses as `T`.
fn parses<T: FromStr>(text: &str) -> bool {
    text.parse::<T>().is_ok()
}

/// The message of a text that does not parse: the standard library's
/// `message`, or for a negative value whose magnitude does parse (a
/// negative value of an unsigned type) that it is too small.
fn failure_message(text: &str, message: String, parses: fn(&str) -> bool) -> String {
    match text.strip_prefix('-') {
        Some(magnitude) if !magnitude.starts_with(['-', '+']) && parses(magnitude) => {
            "number too small to fit in target type".to_owned()
        }
        _ => message,
    }
}

/// For a text that parsed as an infinity: why that is out of range, unless
/// the text spells the infinity out.
fn overflow_message(text: &str) -> Option<String> {
    let magnitude = text.strip_prefix('-');
    let unsigned = magnitude.or_else(|| text.strip_prefix('+')).unwrap_or(text);
    let written_infinite = ["inf", "infinity"]
        .iter()
        .any(|word| unsigned.eq_ignore_ascii_case(word));
    if written_infinite {
        return None;
    }
    Some(match magnitude {
        Some(_) => "number too small to fit in target type".to_owned(),
        None => "number too large to fit in target type".to_owned(),
    })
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

/// The text a number is parsed from, with what its errors need: the literal
/// it was written as, whether it was negated (`x = -5`), and the expression
/// around it, if it was read as one.
struct NumberText<'a> {
    text: Cow<'a, str>,
    lit: &'a Lit,
    negated: bool,
    expr: Option<&'a Expr>,
}

impl<'a> NumberText<'a> {
    /// The text of a number literal (a float only if `float`) or the
    /// contents of a string; any other literal is of the wrong type.
    fn of_value(value: &'a Lit, float: bool) -> Result<Self> {
        let text = match value {
            Lit::Int(lit) => Cow::Borrowed(lit.base10_digits()),
            Lit::Float(lit) if float => Cow::Borrowed(lit.base10_digits()),
            Lit::Str(lit) => Cow::Owned(lit.value()),
            _ => return Err(Error::unexpected_lit_type(value)),
        };
        Ok(NumberText {
            text,
            lit: value,
            negated: false,
            expr: None,
        })
    }

    /// The text of a literal expression, as [`of_value`](Self::of_value)
    /// reads it, or of a negated number literal; any other expression is
    /// of the wrong type. Errors get the expression's span.
    fn of_expr(expr: &'a Expr, float: bool) -> Result<Self> {
        let text = match peel_groups(expr) {
            Expr::Lit(lit) => Self::of_value(&lit.lit, float),
            Expr::Unary(unary) if matches!(unary.op, UnOp::Neg(_)) => {
                match peel_groups(&unary.expr) {
                    Expr::Lit(lit) => match &lit.lit {
                        Lit::Int(int) => Ok(Self::negation(&lit.lit, int.base10_digits())),
                        Lit::Float(float_lit) if float => {
                            Ok(Self::negation(&lit.lit, float_lit.base10_digits()))
                        }
                        other => Err(Error::unexpected_lit_type(other)),
                    },
                    _ => Err(Error::unexpected_expr_type(expr)),
                }
            }
            other => Err(Error::unexpected_expr_type(other)),
        };
        match text {
            Ok(text) => Ok(NumberText {
                expr: Some(expr),
                ..text
            }),
            Err(e) => Err(e.with_span(expr)),
        }
    }

    fn negation(lit: &'a Lit, digits: &str) -> Self {
        NumberText {
            text: Cow::Owned(format!("-{digits}")),
            lit,
            negated: true,
            expr: None,
        }
    }

    /// Checks the suffix of the literal the number was read from: none on
    /// a string, none or a number type's on a number literal.
    fn accept(&self) -> Result<()> {
        let checked = match self.lit {
            Lit::Str(_) => unsuffixed(self.lit, ()),
            _ => number_suffix(self.lit),
        };
        checked.map_err(|e| self.spanned(e))
    }

    /// The error of a text that did not parse: at the literal, unless it
    /// was negated, and then at the expression.
    fn reject(&self, message: String) -> Error {
        let error = parse_error(message);
        if self.negated {
            self.spanned(error)
        } else {
            self.spanned(error.with_span(self.lit))
        }
    }

    fn spanned(&self, error: Error) -> Error {
        match self.expr {
            Some(expr) => error.with_span(expr),
            None => error,
        }
    }
}

/// Reads a number of type `T` from its text, or passes on the error of
/// finding that text.
fn read_number<T: Number>(text: Result<NumberText<'_>>) -> Result<T>
where
    T::Err: Display,
{
    let text = match text {
        Ok(text) => text,
        Err(e) => return Err(e),
    };
    match parse_text::<T>(&text.text) {
        Ok(number) => match text.accept() {
            Ok(()) => Ok(number),
            Err(e) => Err(e),
        },
        Err(message) => Err(text.reject(message)),
    }
}

macro_rules! numbers {
    (@from_meta $ty:ty) => {
        impl FromMeta for $ty {
            fn from_expr(expr: &Expr) -> Result<Self> {
                read_number(NumberText::of_expr(expr, <$ty as Number>::FLOAT))
            }

            fn from_value(value: &Lit) -> Result<Self> {
                read_number(NumberText::of_value(value, <$ty as Number>::FLOAT))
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
