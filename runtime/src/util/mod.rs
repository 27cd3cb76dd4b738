//! Small option values and helpers: a presence flag, a value with its span,
//! a list of paths, a callable, an inherited-or-explicit option, a value
//! read together with its original, a reader that ignores its input, case
//! rules, shape checks, and the rendering of paths as text.

mod callable;
mod flag;
mod ignored;
mod override_value;
mod path_list;
mod shape;
mod spanned_value;
mod with_original;

pub use self::callable::Callable;
pub use self::flag::Flag;
pub use self::ignored::Ignored;
pub use self::override_value::Override;
pub use self::path_list::PathList;
pub use self::shape::{AsShape, Shape, ShapeSet};
pub use self::spanned_value::SpannedValue;
pub use self::with_original::WithOriginal;
pub use crate::from_meta::CaseRule;
use crate::{Error, Result};
use std::borrow::Cow;

/// Writes a path as text: its segments' identifiers joined by `::`.
///
/// A leading `::` and generic arguments are left out, so `::a::b<T>::c`
/// gives `a::b::c`.
///
/// ```
/// let path: syn::Path = syn::parse_quote!(::std::vec::Vec<u8>);
/// assert_eq!(feldane::util::path_to_string(&path), "std::vec::Vec");
/// ```
pub fn path_to_string(path: &syn::Path) -> String {
    // Generated readers call this for every item they read, and almost
    // every name is one identifier: its text is the whole answer.
    if path.segments.len() == 1 {
        return path.segments[0].ident.to_string();
    }
    let mut text = String::new();
    let mut separator = "";
    for segment in path.segments.iter() {
        text.push_str(separator);
        text.push_str(&segment.ident.to_string());
        separator = "::";
    }
    text
}

/// A name as keys are matched by it: the `r#` that begins any of its
/// `::`-separated segments left out, so a raw identifier and its plain
/// spelling are one name.
///
/// Generated readers compare the text of every key they meet, and the names
/// they know, in this form: a field `r#as` is read from `as = ...` and from
/// `r#as = ...` alike (a macro hands the latter over when it has had to
/// rewrite a keyword that does not parse as a path).
///
/// ```
/// use feldane::util::unraw_name;
///
/// assert_eq!(unraw_name("r#as"), "as");
/// assert_eq!(unraw_name("r#a::r#b"), "a::b");
/// assert_eq!(unraw_name("name"), "name");
/// ```
pub fn unraw_name(name: &str) -> Cow<'_, str> {
    if !name.starts_with("r#") && find_raw_segment(name).is_none() {
        return Cow::Borrowed(name);
    }
    let mut text = String::with_capacity(name.len());
    let mut rest = name;
    loop {
        let (segment, after) = match find_path_sep(rest) {
            Some(at) => (&rest[..at], Some(&rest[at + 2..])),
            None => (rest, None),
        };
        text.push_str(segment.strip_prefix("r#").unwrap_or(segment));
        match after {
            Some(after) => {
                text.push_str("::");
                rest = after;
            }
            None => break,
        }
    }
    Cow::Owned(text)
}

// Names are a few bytes long: the searches below are plain loops over the
// bytes rather than the standard library's substring search, which is
// much more code to compile for no gain here.

/// Where the first `::` of `text` begins.
fn find_path_sep(text: &str) -> Option<usize> {
    find_bytes(text.as_bytes(), b"::")
}

/// Where the first `::r#` of `text` begins.
fn find_raw_segment(text: &str) -> Option<usize> {
    find_bytes(text.as_bytes(), b"::r#")
}

fn find_bytes(haystack: &[u8], needle: &[u8]) -> Option<usize> {
    let mut at = 0;
    while at + needle.len() <= haystack.len() {
        if &haystack[at..at + needle.len()] == needle {
            return Some(at);
        }
        at += 1;
    }
    None
}

/// The list of an attribute written in list form, `#[name(...)]`.
///
/// The bare word `#[name]` reads as an empty list, `#[name()]`: an
/// attribute written without options asks for none. `#[name = ...]` fails
/// at its value with "Unexpected meta-item format `name-value`. Expected a
/// list such as `name(...)`.".
///
/// ```
/// let attr: syn::Attribute = syn::parse_quote!(#[builder]);
/// let list = feldane::util::parse_attribute_to_meta_list(&attr).unwrap();
/// assert!(list.tokens.is_empty());
/// ```
pub fn parse_attribute_to_meta_list(attr: &syn::Attribute) -> Result<syn::MetaList> {
    match &attr.meta {
        syn::Meta::List(list) => Ok(list.clone()),
        syn::Meta::Path(path) => Ok(syn::MetaList {
            path: path.clone(),
            delimiter: syn::MacroDelimiter::Paren(syn::token::Paren(attr.bracket_token.span)),
            tokens: proc_macro2::TokenStream::new(),
        }),
        syn::Meta::NameValue(pair) => Err(Error::unsupported_format("name-value")
            .expected_list(&format!("{}(...)", path_to_string(&pair.path)))
            .with_span(&pair.value)),
    }
}
