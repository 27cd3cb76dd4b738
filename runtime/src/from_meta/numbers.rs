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

/// The message of a text that does not parse: the parse's `message`, or
/// for a negative value whose magnitude does parse (a negative value of an
/// unsigned type) that it is too small.
fn failure_message(text: &str, message: String, parses: &dyn Fn(&str) -> bool) -> String {
    match text.strip_prefix('-') {
        Some(magnitude) if !starts_with_sign(magnitude) && parses(magnitude) => {
            TOO_SMALL.to_owned()
        }
        _ => message,
    }
}

fn starts_with_sign(text: &str) -> bool {
    matches!(text.as_bytes().first(), Some(b'-' | b'+'))
}

/// The standard library's messages for a text that does not parse as an
/// integer.
const EMPTY: &str = "cannot parse integer from empty string";
const INVALID_DIGIT: &str = "invalid digit found in string";
const TOO_LARGE: &str = "number too large to fit in target type";
const TOO_SMALL: &str = "number too small to fit in target type";
const ZERO: &str = "number would be zero for non-zero type";

/// The values of an integer type, as its parse needs them.
#[derive(Clone, Copy)]
struct IntRange {
    signed: bool,
    max: u128,
    /// The magnitude of the type's least value.
    min_magnitude: u128,
    /// Whether zero is left out (a `NonZero` type).
    nonzero: bool,
}

/// An integer read from text, within the range it was read for.
#[derive(Clone, Copy)]
struct Int {
    negative: bool,
    magnitude: u128,
}

impl Int {
    /// The value, when negative.
    fn signed(self) -> i128 {
        0i128.wrapping_sub_unsigned(self.magnitude)
    }
}

/// Parses an integer of `range` from decimal text.
///
/// One parse for every integer type, giving what the standard library's
/// parse of that type gives: an optional sign (`-` only for a signed type),
/// then ASCII digits; the first invalid digit or the first digit that takes
/// the value out of range is the error, whichever comes first.
fn parse_int(text: &str, range: IntRange) -> std::result::Result<Int, String> {
    match int_from_text(text, range) {
        Ok(int) => Ok(int),
        Err(message) => Err(failure_message(text, message.to_owned(), &|m| {
            int_from_text(m, range).is_ok()
        })),
    }
}

fn int_from_text(text: &str, range: IntRange) -> std::result::Result<Int, &'static str> {
    let bytes = text.as_bytes();
    let (negative, digits) = match bytes {
        [] => return Err(EMPTY),
        [b'+' | b'-'] => return Err(INVALID_DIGIT),
        [b'+', rest @ ..] => (false, rest),
        [b'-', rest @ ..] if range.signed => (true, rest),
        _ => (false, bytes),
    };
    let (bound, overflow) = if negative {
        (range.min_magnitude, TOO_SMALL)
    } else {
        (range.max, TOO_LARGE)
    };
    let mut magnitude: u128 = 0;
    for &byte in digits {
        let digit = match byte {
            b'0'..=b'9' => u128::from(byte - b'0'),
            _ => return Err(INVALID_DIGIT),
        };
        magnitude = match magnitude.checked_mul(10).and_then(|m| m.checked_add(digit)) {
            Some(m) if m <= bound => m,
            _ => return Err(overflow),
        };
    }
    if range.nonzero && magnitude == 0 {
        return Err(ZERO);
    }
    Ok(Int {
        negative,
        magnitude,
    })
}

/// Parses the text of a float; one that overflows the type is an error as
/// well, rather than an infinity: only an infinity written out (`"inf"`,
/// `"-infinity"`) gives one.
fn parse_float<T: FromStr>(
    text: &str,
    is_infinite: fn(&T) -> bool,
) -> std::result::Result<T, String>
where
    T::Err: Display,
{
    match text.parse::<T>() {
        Ok(value) if is_infinite(&value) => match overflow_message(text) {
            Some(message) => Err(message),
            None => Ok(value),
        },
        Ok(value) => Ok(value),
        Err(e) => Err(failure_message(text, e.to_string(), &|m| {
            m.parse::<T>().is_ok()
        })),
    }
}

/// For a text that parsed as an infinity: why that is out of range, unless
/// the text spells the infinity out.
fn overflow_message(text: &str) -> Option<String> {
    let magnitude = text.strip_prefix('-');
    let unsigned = magnitude.or_else(|| text.strip_prefix('+')).unwrap_or(text);
    let lowercase = unsigned.to_ascii_lowercase();
    if lowercase == "inf" || lowercase == "infinity" {
        return None;
    }
    Some(match magnitude {
        Some(_) => TOO_SMALL.to_owned(),
        None => TOO_LARGE.to_owned(),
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
const NOT_A_NUMBER: [&str; 3] = [INVALID_DIGIT, EMPTY, "invalid float literal"];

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
            Lit::Str(_) => unsuffixed(self.lit),
            _ => number_suffix(self.lit),
        };
        match checked {
            Ok(()) => Ok(()),
            Err(e) => Err(self.spanned(e)),
        }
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

/// Reads an integer of `range` from its text, or passes on the error of
/// finding that text. Every integer type, from a literal or from an
/// expression, reads an [`Int`] with this one function.
fn read_int(text: Result<NumberText<'_>>, range: IntRange) -> Result<Int> {
    let text = text?;
    match parse_int(&text.text, range) {
        Ok(number) => match text.accept() {
            Ok(()) => Ok(number),
            Err(e) => Err(e),
        },
        Err(message) => Err(text.reject(message)),
    }
}

/// Reads a float from its text, as [`read_int`] an integer: one instance
/// for each float type.
fn read_float<T: FromStr>(text: Result<NumberText<'_>>, is_infinite: fn(&T) -> bool) -> Result<T>
where
    T::Err: Display,
{
    let text = text?;
    match parse_float(&text.text, is_infinite) {
        Ok(number) => match text.accept() {
            Ok(()) => Ok(number),
            Err(e) => Err(e),
        },
        Err(message) => Err(text.reject(message)),
    }
}

/// Reads an integer of `range` from a literal.
fn int_of_value(value: &Lit, range: IntRange) -> Result<Int> {
    read_int(NumberText::of_value(value, false), range)
}

/// Reads an integer of `range` from an expression.
fn int_of_expr(expr: &Expr, range: IntRange) -> Result<Int> {
    read_int(NumberText::of_expr(expr, false), range)
}

/// The range of the integer type `$ty`, zero left out if `$nonzero`.
macro_rules! int_range {
    ($ty:ty, $nonzero:literal) => {
        IntRange {
            signed: <$ty>::MIN != 0,
            max: <$ty>::MAX as u128,
            min_magnitude: (<$ty>::MIN as i128).unsigned_abs(),
            nonzero: $nonzero,
        }
    };
}

/// The value of an [`Int`] read for the range of `$ty`, which holds it:
/// the casts are exact.
macro_rules! int_value {
    ($int:ident as $ty:ty) => {
        if $int.negative {
            $int.signed() as $ty
        } else {
            $int.magnitude as $ty
        }
    };
}

macro_rules! numbers {
    (integers: $($ty:ty),* $(,)?) => {$(
        impl FromMeta for $ty {
            fn from_expr(expr: &Expr) -> Result<Self> {
                const RANGE: IntRange = int_range!($ty, false);
                match int_of_expr(expr, RANGE) {
                    Ok(int) => Ok(int_value!(int as $ty)),
                    Err(e) => Err(e),
                }
            }

            fn from_value(value: &Lit) -> Result<Self> {
                const RANGE: IntRange = int_range!($ty, false);
                match int_of_value(value, RANGE) {
                    Ok(int) => Ok(int_value!(int as $ty)),
                    Err(e) => Err(e),
                }
            }
        }
    )*};
    (nonzero: $($ty:ty => $inner:ty),* $(,)?) => {$(
        impl FromMeta for $ty {
            fn from_expr(expr: &Expr) -> Result<Self> {
                const RANGE: IntRange = int_range!($inner, true);
                match int_of_expr(expr, RANGE) {
                    Ok(int) => <$ty>::new(int_value!(int as $inner)).ok_or_else(zero_read),
                    Err(e) => Err(e),
                }
            }

            fn from_value(value: &Lit) -> Result<Self> {
                const RANGE: IntRange = int_range!($inner, true);
                match int_of_value(value, RANGE) {
                    Ok(int) => <$ty>::new(int_value!(int as $inner)).ok_or_else(zero_read),
                    Err(e) => Err(e),
                }
            }
        }
    )*};
    (floats: $($ty:ty),* $(,)?) => {$(
        impl FromMeta for $ty {
            fn from_expr(expr: &Expr) -> Result<Self> {
                read_float(NumberText::of_expr(expr, true), |value: &$ty| value.is_infinite())
            }

            fn from_value(value: &Lit) -> Result<Self> {
                read_float(NumberText::of_value(value, true), |value: &$ty| value.is_infinite())
            }
        }
    )*};
}

/// The error of a zero read for a `NonZero` type, which the range of its
/// read leaves out: never returned.
fn zero_read() -> Error {
    Error::custom(ZERO)
}

numbers!(integers: u8, u16, u32, u64, u128, usize, i8, i16, i32, i64, i128, isize);
numbers!(nonzero:
    NonZeroU8 => u8, NonZeroU16 => u16, NonZeroU32 => u32, NonZeroU64 => u64,
    NonZeroU128 => u128, NonZeroUsize => usize,
    NonZeroI8 => i8, NonZeroI16 => i16, NonZeroI32 => i32, NonZeroI64 => i64,
    NonZeroI128 => i128, NonZeroIsize => isize,
);
numbers!(floats: f32, f64);
