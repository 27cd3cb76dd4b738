//! The [`FromMeta`] trait and its implementations for standard values.

mod case_rule;
mod collections;
mod expressions;
mod numbers;
mod result;
mod scalars;
mod syntax;
mod types;
mod wrappers;

use std::borrow::Cow;

use syn::parse::ParseStream;
use syn::{Expr, Lit, Meta};

pub use self::case_rule::CaseRule;
use crate::ast::NestedMeta;
use crate::parse::{lit_into, ParseInto, Slot};
use crate::{Error, Result};

/// Builds a value from one meta item of an attribute.
///
/// A meta item comes in three forms: a bare word (`skip`), a list
/// (`rename(...)`) and a name-value pair (`rename = "x"`), whose value is an
/// expression, most often a literal. [`from_meta`](Self::from_meta)
/// dispatches on the form to narrower hooks; an implementation overrides only
/// the hooks of the forms it accepts, and every other form is rejected with a
/// message saying which form or type was met:
///
/// | Form | Hook | Default error |
/// |---|---|---|
/// | `x` | [`from_word`](Self::from_word) | "Unexpected meta-item format \`word\`" |
/// | `x(...)` | [`from_list`](Self::from_list) | "Unexpected meta-item format \`list\`" |
/// | `x = <expr>` | [`from_expr`](Self::from_expr) | "Unexpected type \`path\`" etc. |
/// | `x = <literal>` | [`from_value`](Self::from_value) | "Unexpected type \`int\`" etc. |
/// | `x = "..."` | [`from_string`](Self::from_string) | "Unexpected type \`string\`" |
/// | `x = 'c'` | [`from_char`](Self::from_char) | "Unexpected type \`char\`" |
/// | `x = true` | [`from_bool`](Self::from_bool) | "Unexpected type \`bool\`" |
///
/// The dispatching hooks attach the span of what they looked at to any error
/// that has no span yet, so an error about a value points at the value, and
/// an error about a word or list points at the whole item.
///
/// ```
/// use feldane::{Error, FromMeta, Result};
///
/// /// An alignment, written `align = "left"` or `align = "right"`.
/// #[derive(Debug, PartialEq)]
/// enum Align {
///     Left,
///     Right,
/// }
///
/// impl FromMeta for Align {
///     fn from_string(value: &str) -> Result<Self> {
///         match value {
///             "left" => Ok(Align::Left),
///             "right" => Ok(Align::Right),
///             other => Err(Error::unknown_value(other)),
///         }
///     }
/// }
///
/// let meta: syn::Meta = syn::parse_quote!(align = "right");
/// assert_eq!(Align::from_meta(&meta).unwrap(), Align::Right);
///
/// let meta: syn::Meta = syn::parse_quote!(align = 3);
/// assert_eq!(Align::from_meta(&meta).unwrap_err().to_string(), "Unexpected type `int`");
/// ```
#[diagnostic::on_unimplemented(
    message = "`{Self}` cannot be read from an attribute: it does not implement `feldane::FromMeta`",
    label = "`{Self}` does not implement `feldane::FromMeta`",
    note = "derive `feldane::FromMeta` on `{Self}`, or implement it by hand",
    note = "or read the field with a function: `#[feldane(with = path::to::reader)]`, where `fn reader(item: &syn::Meta) -> feldane::Result<FieldType>`"
)]
pub trait FromMeta: Sized {
    /// Reads one element of a meta list: a meta item through
    /// [`from_meta`](Self::from_meta), a bare literal through
    /// [`from_value`](Self::from_value). Errors get the element's span.
    fn from_nested_meta(item: &NestedMeta) -> Result<Self> {
        let read = match item {
            NestedMeta::Meta(meta) => Self::from_meta(meta),
            NestedMeta::Lit(lit) => Self::from_value(lit),
        };
        match read {
            Ok(value) => Ok(value),
            Err(e) => Err(e.with_span(item)),
        }
    }

    /// Reads a meta item of any form, dispatching to
    /// [`from_word`](Self::from_word), [`from_list`](Self::from_list) or
    /// [`from_expr`](Self::from_expr). An error without a span gets the
    /// span of the whole item.
    ///
    /// The tokens of a list are split with
    /// [`NestedMeta::parse_meta_list`]; if that fails, its error is returned
    /// as it is.
    fn from_meta(item: &Meta) -> Result<Self> {
        let read = match item {
            Meta::Path(_) => Self::from_word(),
            // A list that does not split is the splitter's error, as it is.
            Meta::List(list) => match NestedMeta::parse_meta_list(list.tokens.clone()) {
                Ok(items) => Self::from_list(&items),
                Err(e) => return Err(e.into()),
            },
            // A reader that wanted a list here says which; the key goes
            // around it, `mode(into(...))` for `mode = "into"`.
            Meta::NameValue(pair) => match Self::from_expr(&pair.value) {
                Ok(value) => Ok(value),
                Err(e) => Err(e.with_list_key(&pair.path)),
            },
        };
        match read {
            Ok(value) => Ok(value),
            Err(e) => Err(e.with_span(item)),
        }
    }

    /// The value of a field that was not given at all, if the type has one.
    /// `None` (the default) makes the missing field an error.
    fn from_none() -> Option<Self> {
        None
    }

    /// Reads a bare word, such as `skip`.
    fn from_word() -> Result<Self> {
        Err(Error::unsupported_format("word"))
    }

    /// Reads the elements of a list, such as `rename(a, b = 1)`.
    fn from_list(items: &[NestedMeta]) -> Result<Self> {
        let _ = items;
        Err(Error::unsupported_format("list"))
    }

    /// Reads the value expression of a name-value pair.
    ///
    /// The default looks through invisible groups (left by a macro's
    /// expression fragments), hands a literal to
    /// [`from_value`](Self::from_value) and rejects every other expression.
    /// An error without a span gets the expression's span.
    fn from_expr(expr: &Expr) -> Result<Self> {
        let read = match expr {
            Expr::Group(group) => Self::from_expr(&group.expr),
            Expr::Lit(lit) => Self::from_value(&lit.lit),
            _ => Err(Error::unexpected_expr_type(expr)),
        };
        match read {
            Ok(value) => Ok(value),
            Err(e) => Err(e.with_span(expr)),
        }
    }

    /// Reads a literal, dispatching strings, characters and booleans to
    /// their hooks and rejecting every other kind. An error without a span
    /// gets the literal's span.
    ///
    /// A string or character read with a suffix (`"x"y`) is refused with
    /// [`Error::unexpected_lit_suffix`] rather than read as if it had none;
    /// one that its hook rejects keeps the hook's error.
    fn from_value(value: &Lit) -> Result<Self> {
        let read = match value {
            Lit::Str(lit) => Self::from_string(&lit.value()),
            Lit::Char(lit) => Self::from_char(lit.value()),
            Lit::Bool(lit) => Self::from_bool(lit.value),
            _ => Err(Error::unexpected_lit_type(value)),
        };
        match read {
            // A suffix on a string or a character is refused once its hook
            // has read it.
            Ok(read) => match suffix_error(value) {
                None => Ok(read),
                Some(e) => Err(e.with_span(value)),
            },
            Err(e) => Err(e.with_span(value)),
        }
    }

    /// Reads the decoded contents of a string literal.
    fn from_string(value: &str) -> Result<Self> {
        let _ = value;
        Err(Error::unexpected_type("string"))
    }

    /// Reads a character literal.
    fn from_char(value: char) -> Result<Self> {
        let _ = value;
        Err(Error::unexpected_type("char"))
    }

    /// Reads a boolean literal.
    fn from_bool(value: bool) -> Result<Self> {
        let _ = value;
        Err(Error::unexpected_type("bool"))
    }
}

/// Refuses a suffix on `lit`: a suffix is no part of a string's, a
/// character's or a byte's value, and reading it as if it were not there
/// would pass over a slip. Not generic: the readers of every type share it.
pub(crate) fn unsuffixed(lit: &Lit) -> Result<()> {
    match suffix_error(lit) {
        None => Ok(()),
        Some(e) => Err(e),
    }
}

/// The error of a suffix on a literal whose suffix is no part of its value
/// (a string's, a character's, a byte's), if it has one. Booleans have no
/// suffix.
fn suffix_error(lit: &Lit) -> Option<Error> {
    if lit.suffix().is_empty() {
        None
    } else {
        Some(Error::unexpected_lit_suffix(lit))
    }
}

/// A string literal whose contents are to be parsed: the literal itself,
/// or the same string at the same span without its suffix, which the
/// parser would refuse in its own words. The caller refuses the suffix
/// with [`unsuffixed`] once the contents are read.
fn contents_of(lit: &syn::LitStr) -> Cow<'_, syn::LitStr> {
    if lit.suffix().is_empty() {
        Cow::Borrowed(lit)
    } else {
        Cow::Owned(syn::LitStr::new(&lit.value(), lit.span()))
    }
}

/// Looks through the invisible groups around an expression.
pub(crate) fn peel_groups(mut expr: &Expr) -> &Expr {
    while let Expr::Group(group) = expr {
        expr = &group.expr;
    }
    expr
}

/// Parses the decoded contents of a string literal with `parser`, every
/// token spanned at the literal. Contents that do not parse, or are not
/// consumed whole, fail with the error that `unparsed` makes of the
/// parser's and the literal; any other literal is of the wrong type, and a
/// string with a suffix is refused.
pub(crate) fn parse_string_with<T>(
    value: &Lit,
    parser: fn(ParseStream) -> syn::Result<T>,
    unparsed: fn(syn::Error, &syn::LitStr) -> Error,
) -> Result<T> {
    let mut slot = Slot::new(parser);
    match read_string_contents(value, unparsed, &mut slot) {
        Ok(()) => Ok(slot.into_value()),
        Err(e) => Err(e),
    }
}

/// [`parse_string_with`] with the parser's message at the literal.
pub(crate) fn parse_string_contents<T>(
    value: &Lit,
    parser: fn(ParseStream) -> syn::Result<T>,
) -> Result<T> {
    parse_string_with(value, parser, contents_error)
}

/// What [`parse_string_with`] does for every type alike.
fn read_string_contents(
    value: &Lit,
    unparsed: fn(syn::Error, &syn::LitStr) -> Error,
    slot: &mut dyn ParseInto,
) -> Result<()> {
    match value {
        Lit::Str(lit) => match lit_into(&contents_of(lit), slot) {
            Ok(()) => unsuffixed(value),
            Err(e) => Err(unparsed(e, lit)),
        },
        _ => Err(Error::unexpected_lit_type(value)),
    }
}

/// The parser's message about the contents of `lit`, at `lit`.
fn contents_error(error: syn::Error, lit: &syn::LitStr) -> Error {
    Error::custom(error).with_span(lit)
}
