//! Integers read from text agree with the standard library's parse of the
//! same type: the same value, or the same message (a negative value of an
//! unsigned type aside, which is "too small" rather than an invalid digit),
//! for every integer type and its `NonZero` form, on every short text over
//! digits, signs and a stray letter, and on the texts around each type's
//! bounds.

use std::fmt::{Debug, Display};
use std::num::{
    NonZeroI128, NonZeroI16, NonZeroI32, NonZeroI64, NonZeroI8, NonZeroIsize, NonZeroU128,
    NonZeroU16, NonZeroU32, NonZeroU64, NonZeroU8, NonZeroUsize,
};
use std::str::FromStr;

use feldane::FromMeta;
use proc_macro2::Span;

/// What the standard library makes of `text` as a `T`.
fn by_std<T: FromStr>(text: &str) -> Result<T, String>
where
    T::Err: Display,
{
    text.parse::<T>().map_err(|e| match text.strip_prefix('-') {
        Some(magnitude) if !magnitude.starts_with(['-', '+']) && magnitude.parse::<T>().is_ok() => {
            "number too small to fit in target type".to_owned()
        }
        _ => e.to_string(),
    })
}

fn check<T: FromMeta + FromStr + PartialEq + Debug>(text: &str)
where
    T::Err: Display,
{
    let lit = syn::Lit::Str(syn::LitStr::new(text, Span::call_site()));
    let read = T::from_value(&lit);
    match (read, by_std::<T>(text)) {
        (Ok(read), Ok(want)) => assert_eq!(read, want, "{text:?}"),
        (Err(error), Err(want)) => {
            let message = error.to_string();
            assert!(
                message == want || message == format!("{want}. Expected a number."),
                "{text:?} as {}: {message:?}, want {want:?}",
                std::any::type_name::<T>()
            );
        }
        (read, want) => panic!(
            "{text:?} as {}: {read:?}, want {want:?}",
            std::any::type_name::<T>()
        ),
    }
}

/// Every text of up to four characters over digits, both signs and a
/// letter.
fn short_texts() -> Vec<String> {
    const ALPHABET: [char; 6] = ['0', '1', '9', '-', '+', 'a'];
    let mut texts = vec![String::new()];
    let mut last = vec![String::new()];
    for _ in 0..4 {
        last = last
            .iter()
            .flat_map(|text| ALPHABET.iter().map(move |c| format!("{text}{c}")))
            .collect();
        texts.extend(last.iter().cloned());
    }
    texts
}

/// The decimal digits of `digits` plus one.
fn plus_one(digits: &str) -> String {
    let mut bytes = digits.as_bytes().to_vec();
    for byte in bytes.iter_mut().rev() {
        if *byte == b'9' {
            *byte = b'0';
        } else {
            *byte += 1;
            return String::from_utf8(bytes).unwrap();
        }
    }
    format!("1{}", String::from_utf8(bytes).unwrap())
}

/// Texts around a bound written as `bound` (with its sign): the bound, one
/// past it, ten times it, with a stray letter at its end and in the middle,
/// with a plus sign and with leading zeros.
fn around(bound: &str) -> Vec<String> {
    let (sign, digits) = match bound.strip_prefix('-') {
        Some(digits) => ("-", digits),
        None => ("", bound),
    };
    let middle = digits.len() / 2;
    vec![
        bound.to_owned(),
        format!("{sign}{}", plus_one(digits)),
        format!("{bound}0"),
        format!("{bound}x"),
        format!("{bound}9x"),
        format!("{sign}{}x{}", &digits[..middle], &digits[middle..]),
        format!("+{digits}"),
        format!("-{digits}"),
        format!("{sign}0000000000000000000000000000000000000000{digits}"),
    ]
}

macro_rules! check_types {
    ($($ty:ty => $inner:ty),* $(,)?) => {$(
        let mut texts = short_texts();
        texts.extend(around(&<$inner>::MAX.to_string()));
        texts.extend(around(&<$inner>::MIN.to_string()));
        texts.extend(["٣", " 1", "1 ", "1_000", "0x10", "1e3", "--1", "+-1", "-+1"].map(String::from));
        for text in &texts {
            check::<$inner>(text);
            check::<$ty>(text);
        }
    )*};
}

#[test]
fn integers_read_from_text_as_the_standard_library_parses_them() {
    check_types!(
        NonZeroU8 => u8, NonZeroU16 => u16, NonZeroU32 => u32, NonZeroU64 => u64,
        NonZeroU128 => u128, NonZeroUsize => usize,
        NonZeroI8 => i8, NonZeroI16 => i16, NonZeroI32 => i32, NonZeroI64 => i64,
        NonZeroI128 => i128, NonZeroIsize => isize,
    );
}
