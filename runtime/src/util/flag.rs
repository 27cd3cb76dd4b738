//! A presence flag.

use proc_macro2::Span;
use syn::spanned::Spanned;
use syn::Meta;

use crate::{FromMeta, Result};

/// An option that is either written as a bare word (`#[attr(skip)]`) or not
/// at all, and remembers where it was written.
///
/// Unlike a `bool` it cannot be given a value, and a field of this type that
/// was not given is simply absent.
///
/// ```
/// use feldane::{util::Flag, FromMeta};
///
/// let flag = Flag::from_meta(&syn::parse_quote!(skip)).unwrap();
/// assert!(flag.is_present());
/// assert!(!Flag::default().is_present());
/// assert!(Flag::from_meta(&syn::parse_quote!(skip = true)).is_err());
/// ```
#[derive(Debug, Clone, Copy, Default)]
pub struct Flag(Option<Span>);

impl Flag {
    /// A present flag, at the call site.
    pub fn present() -> Self {
        Flag(Some(Span::call_site()))
    }

    /// A present flag at `span`.
    pub fn present_at(span: Span) -> Self {
        Flag(Some(span))
    }

    /// Whether the flag was written.
    pub fn is_present(&self) -> bool {
        self.0.is_some()
    }

    /// Where the flag was written, or the call site when it was not.
    pub fn span(&self) -> Span {
        self.0.unwrap_or_else(Span::call_site)
    }
}

/// A bare word only; every other form gets the errors of `()`.
impl FromMeta for Flag {
    fn from_meta(item: &Meta) -> Result<Self> {
        match item {
            Meta::Path(path) => Ok(Flag(Some(path.span()))),
            _ => <()>::from_meta(item).map(|()| Flag(Some(item.span()))),
        }
    }

    fn from_none() -> Option<Self> {
        Some(Flag(None))
    }
}

impl From<Flag> for bool {
    fn from(flag: Flag) -> bool {
        flag.is_present()
    }
}

impl From<bool> for Flag {
    /// A present flag at the call site, or an absent one.
    fn from(present: bool) -> Self {
        if present {
            Flag::present()
        } else {
            Flag::default()
        }
    }
}

/// Flags compare by presence alone.
impl PartialEq for Flag {
    fn eq(&self, other: &Self) -> bool {
        self.is_present() == other.is_present()
    }
}

impl Eq for Flag {}
