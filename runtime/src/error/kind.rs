//! The kinds of error and the did-you-mean rule for unknown names.

use std::borrow::Cow;
use std::fmt;

use super::Error;
use crate::util::unraw_name;

/// What went wrong, with its payload.
///
/// Each kind has a fixed message, which is its [`Display`](fmt::Display)
/// text. The kinds carry no span and no location: those belong to the
/// [`Error`] that holds the kind.
#[derive(Debug, Clone)]
#[non_exhaustive]
pub enum ErrorKind {
    /// A free-form message, shown unchanged.
    Custom(String),
    /// A field (or option) given more than once: "Duplicate field `name`".
    DuplicateField(String),
    /// A required field that was not given: "Missing field `name`".
    MissingField(String),
    /// The input has a shape the reader does not accept.
    UnsupportedShape {
        /// The shape that was found, e.g. `enum` or `tuple`.
        observed: String,
        /// The shapes that would have been accepted, when known.
        expected: Option<String>,
    },
    /// A name that matches no field, possibly with a suggestion.
    UnknownField(ErrorUnknownField),
    /// A meta item of a form the reader does not accept (`word`, `list`, ...).
    UnexpectedFormat(String),
    /// A value of a type the reader does not accept (`string`, `int`, ...).
    UnexpectedType(String),
    /// A value of the right type that is not one of the accepted values.
    UnknownValue(String),
    /// A list with fewer items than required.
    TooFewItems(usize),
    /// A list with more items than allowed.
    TooManyItems(usize),
    /// Several errors reported together. Never empty; built only by
    /// [`Error::multiple`] with at least two members.
    Multiple(Vec<Error>),
}

impl fmt::Display for ErrorKind {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        match self {
            ErrorKind::Custom(text) => f.write_str(text),
            ErrorKind::DuplicateField(name) => write!(f, "Duplicate field `{name}`"),
            ErrorKind::MissingField(name) => write!(f, "Missing field `{name}`"),
            ErrorKind::UnsupportedShape { observed, expected } => {
                write!(f, "Unsupported shape `{observed}`")?;
                if let Some(expected) = expected {
                    write!(f, ". Expected {expected}.")?;
                }
                Ok(())
            }
            ErrorKind::UnknownField(payload) => payload.fmt(f),
            ErrorKind::UnexpectedFormat(format) => {
                write!(f, "Unexpected meta-item format `{format}`")
            }
            ErrorKind::UnexpectedType(ty) => write!(f, "Unexpected type `{ty}`"),
            ErrorKind::UnknownValue(value) => write!(f, "Unknown literal value `{value}`"),
            ErrorKind::TooFewItems(min) => write!(f, "Too few items: Expected at least {min}"),
            ErrorKind::TooManyItems(max) => {
                write!(f, "Too many items: Expected no more than {max}")
            }
            ErrorKind::Multiple(errors) => {
                if let [only] = errors.as_slice() {
                    return only.fmt(f);
                }
                f.write_str("Multiple errors: (")?;
                let mut separator = "";
                for error in errors.iter() {
                    f.write_str(separator)?;
                    error.fmt(f)?;
                    separator = ", ";
                }
                f.write_str(")")
            }
        }
    }
}

/// The payload of [`ErrorKind::UnknownField`]: the unknown name, the
/// did-you-mean suggestion, if one was close enough, and the names that
/// would have been accepted.
///
/// With a suggestion the message offers it ("Unknown field: `x`. Did you
/// mean `y`?"); without one it lists the accepted names, each as a user
/// writes it (`r#as` for a keyword) and sorted by that text ("Unknown
/// field: `arg`. Available values: `code`, `message`"), the name itself
/// left out; with neither it is the name alone.
#[derive(Debug, Clone, PartialEq)]
pub struct ErrorUnknownField {
    name: String,
    did_you_mean: Option<(f64, String)>,
    // A boxed slice rather than a vector keeps every error, and so every
    // result, a word smaller.
    alternates: Box<[String]>,
}

impl ErrorUnknownField {
    /// Builds the payload from a name and an optional `(similarity, candidate)`
    /// suggestion.
    pub fn new<I: Into<String>>(name: I, did_you_mean: Option<(f64, String)>) -> Self {
        ErrorUnknownField {
            name: name.into(),
            did_you_mean,
            alternates: Box::default(),
        }
    }

    /// Builds the payload for `name`, suggesting the candidate that
    /// [`did_you_mean`] picks from `alternates`.
    pub fn with_alts<I, T>(name: &str, alternates: I) -> Self
    where
        I: IntoIterator<Item = T>,
        T: AsRef<str>,
    {
        Self::with_alts_of(name, alternates.into_iter())
    }

    /// [`with_alts`](Self::with_alts) reading the names through their
    /// iterator: one instance serves every slice or array of names, of any
    /// length.
    pub(crate) fn with_alts_of<T: AsRef<str>>(
        name: &str,
        alternates: impl Iterator<Item = T>,
    ) -> Self {
        let mut names = Vec::with_capacity(alternates.size_hint().0);
        for alt in alternates {
            names.push(alt.as_ref().to_owned());
        }
        ErrorUnknownField::with_names(name, names)
    }

    /// [`with_alts`](Self::with_alts) of names already collected: the part
    /// that is the same whatever the names were collected from.
    fn with_names(name: &str, alternates: Vec<String>) -> Self {
        ErrorUnknownField {
            name: name.to_owned(),
            did_you_mean: did_you_mean(name, alternates.as_slice()),
            alternates: alternates.into_boxed_slice(),
        }
    }

    /// The unknown name as it was written.
    pub fn name(&self) -> &str {
        &self.name
    }

    /// The suggested candidate with its similarity, if any.
    pub fn did_you_mean(&self) -> Option<(f64, &str)> {
        self.did_you_mean
            .as_ref()
            .map(|(score, candidate)| (*score, candidate.as_str()))
    }

    /// The names that would have been accepted, as they were offered.
    pub fn alternates(&self) -> &[String] {
        &self.alternates
    }

    /// Offers further candidates: the best of them replaces the current
    /// suggestion only when it is strictly more similar to the name, and
    /// all of them join the accepted names.
    pub(crate) fn add_alts(&mut self, alternates: &[&str]) {
        let mut all = std::mem::take(&mut self.alternates).into_vec();
        let offered = all.len();
        all.reserve(alternates.len());
        for alt in alternates {
            all.push((*alt).to_owned());
        }
        // The new names as the list now holds them: the search over them is
        // the same instance as that of the names offered first.
        let best = did_you_mean(&self.name, &all[offered..]);
        self.alternates = all.into_boxed_slice();
        if let Some((score, candidate)) = best {
            let better = match &self.did_you_mean {
                Some((current, _)) => score > *current,
                None => true,
            };
            if better {
                self.did_you_mean = Some((score, candidate));
            }
        }
    }
}

impl ErrorUnknownField {
    /// The hint after the name: ". Did you mean `y`?", or the accepted
    /// names, each written by `written`, sorted and each once, the name
    /// itself left out; nothing when there are none.
    pub(crate) fn write_hint(
        &self,
        f: &mut fmt::Formatter<'_>,
        written: fn(&str) -> Cow<'_, str>,
    ) -> fmt::Result {
        if let Some((_, candidate)) = &self.did_you_mean {
            return write!(f, ". Did you mean `{candidate}`?");
        }
        // The name itself is no alternative to itself, whatever it was
        // offered as (a skipped variant, say).
        let key = unraw_name(&self.name);
        // A handful of names: each is put in its place as it comes, and
        // only once, rather than sorted afterwards.
        let mut listed: Vec<Cow<'_, str>> = Vec::with_capacity(self.alternates.len());
        for alt in self.alternates.iter() {
            if unraw_name(alt) == key {
                continue;
            }
            let shown = written(alt);
            let mut at = listed.len();
            while at > 0 && *listed[at - 1] > *shown {
                at -= 1;
            }
            if at > 0 && *listed[at - 1] == *shown {
                continue;
            }
            listed.insert(at, shown);
        }
        let mut separator = ". Available values: ";
        for alt in listed.iter() {
            f.write_str(separator)?;
            write!(f, "`{alt}`")?;
            separator = ", ";
        }
        Ok(())
    }
}

impl fmt::Display for ErrorUnknownField {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "Unknown field: `{}`", self.name)?;
        self.write_hint(f, written_name)
    }
}

/// Keywords that a user writes raw (`r#as`) when they name a field; `self`,
/// `Self`, `super` and `crate` cannot be raw and are written as they are.
const RAW_KEYWORDS: [&str; 47] = [
    "abstract", "as", "async", "await", "become", "box", "break", "const", "continue", "do", "dyn",
    "else", "enum", "extern", "false", "final", "fn", "for", "if", "impl", "in", "let", "loop",
    "macro", "match", "mod", "move", "mut", "override", "priv", "pub", "ref", "return", "static",
    "struct", "trait", "true", "try", "type", "typeof", "unsafe", "unsized", "use", "virtual",
    "where", "while", "yield",
];

/// A name as a user writes it: a keyword gets its `r#` (`as` gives
/// `r#as`), every other name, and one already written raw, stays as it is.
fn written_name(name: &str) -> Cow<'_, str> {
    if RAW_KEYWORDS.contains(&name) {
        Cow::Owned(format!("r#{name}"))
    } else {
        Cow::Borrowed(name)
    }
}

impl From<ErrorUnknownField> for ErrorKind {
    fn from(payload: ErrorUnknownField) -> Self {
        ErrorKind::UnknownField(payload)
    }
}

impl<'a> From<&'a str> for ErrorUnknownField {
    fn from(name: &'a str) -> Self {
        ErrorUnknownField::new(name, None)
    }
}

/// Finds the candidate most similar to `name`, for a did-you-mean hint.
///
/// The similarity is the Jaro–Winkler measure of `name` and the candidate.
/// Only candidates scoring strictly above 0.8 qualify; among them the highest
/// score wins, and on equal scores the one that comes first. The comparison
/// is case-sensitive and nothing is trimmed. Both sides are compared without
/// the `r#` of raw identifiers ([`unraw_name`](crate::util::unraw_name)),
/// and a candidate that is the name itself, however spelled, is never
/// suggested.
///
/// ```
/// use feldane::error::did_you_mean;
///
/// let (_, best) = did_you_mean("renam", ["default", "rename"]).unwrap();
/// assert_eq!(best, "rename");
/// assert_eq!(did_you_mean("xyz", ["rename"]), None);
/// assert_eq!(did_you_mean("r#type", ["type"]), None);
/// ```
pub fn did_you_mean<I, T>(name: &str, alternates: I) -> Option<(f64, String)>
where
    I: IntoIterator<Item = T>,
    T: AsRef<str>,
{
    let key = unraw_name(name);
    let mut best: Option<(f64, T)> = None;
    for candidate in alternates {
        let Some(score) = similarity(&key, candidate.as_ref()) else {
            continue;
        };
        let better = match &best {
            Some((top, _)) => score > *top,
            None => true,
        };
        if better {
            best = Some((score, candidate));
        }
    }
    best.map(|(score, candidate)| (score, candidate.as_ref().to_owned()))
}

/// The similarity of `candidate` to the name whose [`unraw_name`] is `key`,
/// when it qualifies as a suggestion: strictly above 0.8, and not the name
/// itself. Not generic, so that every kind of list of names shares it.
fn similarity(key: &str, candidate: &str) -> Option<f64> {
    let candidate_key = unraw_name(candidate);
    if *candidate_key == *key {
        return None;
    }
    let score = strsim::jaro_winkler(key, &candidate_key);
    if score <= 0.8 {
        None
    } else {
        Some(score)
    }
}
