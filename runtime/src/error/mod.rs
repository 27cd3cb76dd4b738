//! The error type of feldane, its kinds, and the accumulator that collects
//! errors so that one run reports every problem at once.
//!
//! An [`Error`] says what went wrong ([`ErrorKind`]), where in the input it
//! points (an optional span) and through which nested fields it was reached
//! (its locations, outermost first). Readers attach the span of the innermost
//! syntax node they know with [`Error::with_span`] and enclosing readers
//! prepend field names with [`Error::at`]. At the end a macro turns the error
//! into compile errors with [`Error::write_errors`].

mod accumulator;
mod kind;

use std::fmt;

use proc_macro2::{Span, TokenStream};
use syn::spanned::Spanned;

pub use self::accumulator::Accumulator;
pub use self::kind::{did_you_mean, ErrorKind, ErrorUnknownField};
use crate::util::path_to_string;

/// The result of every fallible reader: a value or an [`Error`].
pub type Result<T> = std::result::Result<T, Error>;

/// An error met while reading attributes, or several of them.
///
/// See the [module documentation](self) for how errors travel and how they
/// are reported.
#[derive(Debug, Clone)]
pub struct Error {
    kind: ErrorKind,
    locations: Vec<String>,
    span: Option<Span>,
    // Boxed: most errors have none, and every result carries the error.
    expected: Option<Box<Expected>>,
}

/// What a reader expected instead, written after the kind's text.
#[derive(Debug, Clone)]
enum Expected {
    /// A description such as "a string".
    Text(String),
    /// "a list such as `form`". Until `keyed`, `form` is the list's
    /// contents alone (`into(...)`), and the key of the name-value pair that
    /// was given instead goes around it once it is known (`mode(into(...))`).
    List { form: String, keyed: bool },
    /// One of a fixed set of values: the closest, or all of them.
    OneOf(ErrorUnknownField),
}

impl fmt::Display for Expected {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        match self {
            Expected::Text(what) => write!(f, ". Expected {what}."),
            Expected::List { form, .. } => write!(f, ". Expected a list such as `{form}`."),
            Expected::OneOf(choice) => {
                choice.write_hint(f, |value| std::borrow::Cow::Borrowed(value))
            }
        }
    }
}

/// Constructors.
impl Error {
    fn new(kind: ErrorKind) -> Self {
        Error {
            kind,
            locations: Vec::new(),
            span: None,
            expected: None,
        }
    }

    /// An error with a free-form message: the display text of `message`.
    pub fn custom<T: fmt::Display>(message: T) -> Self {
        Error::custom_text(&message)
    }

    // The generic methods hand their argument on as `&dyn Display` to one
    // that is not: what every user crate compiles for each type it passes
    // is only that call.
    fn custom_text(message: &dyn fmt::Display) -> Self {
        Error::new(ErrorKind::Custom(message.to_string()))
    }

    /// "Duplicate field `name`".
    pub fn duplicate_field(name: &str) -> Self {
        Error::new(ErrorKind::DuplicateField(name.to_owned()))
    }

    /// [`duplicate_field`](Self::duplicate_field) of the path written as text.
    pub fn duplicate_field_path(path: &syn::Path) -> Self {
        Error::duplicate_field(&path_to_string(path))
    }

    /// "Missing field `name`".
    pub fn missing_field(name: &str) -> Self {
        Error::new(ErrorKind::MissingField(name.to_owned()))
    }

    /// "Unknown field: `name`", with no suggestion.
    pub fn unknown_field(name: &str) -> Self {
        Error::new(ErrorKind::UnknownField(name.into()))
    }

    /// [`unknown_field`](Self::unknown_field) of the path written as text.
    pub fn unknown_field_path(path: &syn::Path) -> Self {
        Error::unknown_field(&path_to_string(path))
    }

    /// "Unknown field: `name`", suggesting the most similar of the
    /// `alternates` when one is close enough (see [`did_you_mean`]).
    pub fn unknown_field_with_alts<'a, T, I>(name: &str, alternates: I) -> Self
    where
        T: AsRef<str> + 'a + ?Sized,
        I: IntoIterator<Item = &'a T>,
    {
        Error::new(ErrorUnknownField::with_alts_of(name, alternates.into_iter()).into())
    }

    /// [`unknown_field_with_alts`](Self::unknown_field_with_alts) of the path
    /// written as text.
    pub fn unknown_field_path_with_alts<'a, T, I>(path: &syn::Path, alternates: I) -> Self
    where
        T: AsRef<str> + 'a + ?Sized,
        I: IntoIterator<Item = &'a T>,
    {
        Error::unknown_field_with_alts(&path_to_string(path), alternates)
    }

    /// "Unexpected meta-item format `format`", e.g. for `word` or `list`.
    pub fn unsupported_format(format: &str) -> Self {
        Error::new(ErrorKind::UnexpectedFormat(format.to_owned()))
    }

    /// "Unsupported shape `observed`", without the accepted shapes.
    pub fn unsupported_shape(observed: &str) -> Self {
        Error::new(ErrorKind::UnsupportedShape {
            observed: observed.to_owned(),
            expected: None,
        })
    }

    /// "Unsupported shape `observed`. Expected expected.", with the display
    /// text of `expected`.
    pub fn unsupported_shape_with_expected<T: fmt::Display + ?Sized>(
        observed: &str,
        expected: &T,
    ) -> Self {
        Error::unsupported_shape_expecting(observed, &expected)
    }

    fn unsupported_shape_expecting(observed: &str, expected: &dyn fmt::Display) -> Self {
        Error::new(ErrorKind::UnsupportedShape {
            observed: observed.to_owned(),
            expected: Some(expected.to_string()),
        })
    }

    /// "Unexpected type `ty`", e.g. for `string` or `int`.
    pub fn unexpected_type(ty: &str) -> Self {
        Error::new(ErrorKind::UnexpectedType(ty.to_owned()))
    }

    /// "Unexpected type `...`" naming the kind of `lit`, at the span of `lit`.
    pub fn unexpected_lit_type(lit: &syn::Lit) -> Self {
        Error::unexpected_type(lit_kind_word(lit)).with_span(lit)
    }

    /// "Unexpected type `...`" naming the kind of `expr`, at the span of
    /// `expr`.
    pub fn unexpected_expr_type(expr: &syn::Expr) -> Self {
        Error::unexpected_type(expr_kind_word(expr)).with_span(expr)
    }

    /// A literal whose suffix is no part of the value it was read for, at
    /// the span of `lit`: "Unexpected suffix `y` on a string. Expected a
    /// string without a suffix." A suffix means nothing to a string, a
    /// character or a byte, so reading `"x"y` as `"x"` would pass over a
    /// slip.
    ///
    /// ```
    /// use feldane::Error;
    ///
    /// let lit: syn::Lit = syn::parse_quote!("x"y);
    /// assert_eq!(
    ///     Error::unexpected_lit_suffix(&lit).to_string(),
    ///     "Unexpected suffix `y` on a string. Expected a string without a suffix."
    /// );
    /// ```
    pub fn unexpected_lit_suffix(lit: &syn::Lit) -> Self {
        Error::lit_suffix(lit).expected(format_args!("{} without a suffix", a_lit_kind(lit)))
    }

    /// "Unexpected suffix `y` on a string", at the span of `lit`, for the
    /// caller to say what it expected.
    pub(crate) fn lit_suffix(lit: &syn::Lit) -> Self {
        Error::custom(format_args!(
            "Unexpected suffix `{}` on {}",
            lit.suffix(),
            a_lit_kind(lit)
        ))
        .with_span(lit)
    }

    /// "Unknown literal value `value`".
    pub fn unknown_value(value: &str) -> Self {
        Error::new(ErrorKind::UnknownValue(value.to_owned()))
    }

    /// [`unknown_value`](Self::unknown_value) of a value that is not one of
    /// the `alternates`, with the hint an unknown field gets: the closest of
    /// them ("Unknown literal value `cpoy`. Did you mean `copy`?"), or, when
    /// none is close, all of them, sorted ("Unknown literal value `x`.
    /// Available values: `copy`, `move`").
    ///
    /// ```
    /// use feldane::Error;
    ///
    /// let error = Error::unknown_value_with_alts("Copy", &["copy", "move"]);
    /// assert_eq!(error.to_string(), "Unknown literal value `Copy`. Did you mean `copy`?");
    /// let error = Error::unknown_value_with_alts("x", &["move", "copy"]);
    /// assert_eq!(
    ///     error.to_string(),
    ///     "Unknown literal value `x`. Available values: `copy`, `move`"
    /// );
    /// ```
    pub fn unknown_value_with_alts<'a, T, I>(value: &str, alternates: I) -> Self
    where
        T: AsRef<str> + 'a + ?Sized,
        I: IntoIterator<Item = &'a T>,
    {
        let mut error = Error::unknown_value(value);
        let choice = ErrorUnknownField::with_alts_of(value, alternates.into_iter());
        if choice.did_you_mean().is_some() || !choice.alternates().is_empty() {
            error.expected = Some(Box::new(Expected::OneOf(choice)));
        }
        error
    }

    /// [`unknown_value`](Self::unknown_value) of the decoded string, at the
    /// span of the literal.
    pub fn unknown_lit_str_value(lit: &syn::LitStr) -> Self {
        Error::unknown_value(&lit.value()).with_span(lit)
    }

    /// "Too few items: Expected at least min".
    pub fn too_few_items(min: usize) -> Self {
        Error::new(ErrorKind::TooFewItems(min))
    }

    /// "Too many items: Expected no more than max".
    pub fn too_many_items(max: usize) -> Self {
        Error::new(ErrorKind::TooManyItems(max))
    }

    /// Bundles several errors into one.
    ///
    /// One error comes back unchanged; two or more become one error whose
    /// kind is [`ErrorKind::Multiple`], in the given order.
    ///
    /// # Panics
    ///
    /// With an empty list: "Can't deal with 0 errors".
    pub fn multiple(mut errors: Vec<Error>) -> Self {
        match errors.len() {
            0 => panic!("Can't deal with 0 errors"),
            1 => errors.pop().expect("one error"),
            _ => Error::new(ErrorKind::Multiple(errors)),
        }
    }

    /// A new, empty [`Accumulator`].
    pub fn accumulator() -> Accumulator {
        Accumulator::default()
    }
}

/// Accessors.
// An error always holds at least one single error, so `is_empty` would have
// nothing to say.
#[allow(clippy::len_without_is_empty)]
impl Error {
    /// What went wrong.
    pub fn kind(&self) -> &ErrorKind {
        &self.kind
    }

    /// The names of the fields through which the error was reached,
    /// outermost first.
    pub fn locations(&self) -> &[String] {
        &self.locations
    }

    /// The number of single errors inside, counting nested bundles through.
    pub fn len(&self) -> usize {
        match &self.kind {
            ErrorKind::Multiple(errors) => {
                let mut len = 0;
                for error in errors.iter() {
                    len += error.len();
                }
                len
            }
            _ => 1,
        }
    }

    /// Whether a span has been attached.
    pub fn has_span(&self) -> bool {
        self.span.is_some()
    }

    /// The attached span, if any.
    pub fn explicit_span(&self) -> Option<Span> {
        self.span
    }

    /// The attached span, or the call site when there is none.
    pub fn span(&self) -> Span {
        self.span.unwrap_or_else(Span::call_site)
    }
}

/// Locations and spans.
impl Error {
    /// Puts `location` in front of the error's locations.
    ///
    /// Readers of enclosing fields call this as the error travels outward,
    /// so the outermost name ends up first.
    pub fn at<T: fmt::Display>(self, location: T) -> Self {
        self.at_text(&location)
    }

    fn at_text(mut self, location: &dyn fmt::Display) -> Self {
        self.locations.insert(0, location.to_string());
        self
    }

    /// [`at`](Self::at) with a path written as text.
    pub fn at_path(self, path: &syn::Path) -> Self {
        self.at(path_to_string(path))
    }

    /// Puts a whole path of locations in front of the error's locations.
    pub fn prepend_at(mut self, mut path: Vec<String>) -> Self {
        if !path.is_empty() {
            path.append(&mut self.locations);
            self.locations = path;
        }
        self
    }

    /// Attaches the span of `node` unless the error already has a span: the
    /// innermost reader that knows a span wins.
    ///
    /// `node` is any syntax node or token, also behind further references,
    /// e.g. `&&syn::Meta`.
    pub fn with_span<T: Spanned + ?Sized>(mut self, node: &T) -> Self {
        if self.span.is_none() {
            self.span = Some(node.span());
        }
        self
    }

    /// Attaches `span` unless the error already has a span.
    pub fn with_raw_span(mut self, span: Span) -> Self {
        if self.span.is_none() {
            self.span = Some(span);
        }
        self
    }

    /// Says what was expected instead: the message gains ". Expected
    /// what." after the kind's text, as in "Unexpected type `int`.
    /// Expected a string.".
    ///
    /// Like a span, this is set once, by the innermost reader that knows
    /// what it wanted; a bundle of several errors is left as it is.
    ///
    /// ```
    /// use feldane::Error;
    ///
    /// let error = Error::unexpected_type("int").expected("a string");
    /// assert_eq!(error.to_string(), "Unexpected type `int`. Expected a string.");
    /// ```
    pub fn expected<T: fmt::Display>(self, what: T) -> Self {
        self.expected_text(&what)
    }

    fn expected_text(mut self, what: &dyn fmt::Display) -> Self {
        if self.expected.is_none() && !matches!(self.kind, ErrorKind::Multiple(_)) {
            self.expected = Some(Box::new(Expected::Text(what.to_string())));
        }
        self
    }

    /// Says that a list was expected, written as `form`: the message gains
    /// ". Expected a list such as `form`.".
    ///
    /// A reader that only knows the contents of the list it wanted, not the
    /// key it was given under, writes them (`into(...)`) and calls
    /// [`expected_list_in`](Self::expected_list_in); the default
    /// [`FromMeta::from_meta`](crate::FromMeta::from_meta) of a name-value
    /// pair puts the pair's key around them (`mode(into(...))`).
    ///
    /// ```
    /// use feldane::Error;
    ///
    /// let error = Error::unsupported_format("name-value").expected_list("getters(...)");
    /// assert_eq!(
    ///     error.to_string(),
    ///     "Unexpected meta-item format `name-value`. Expected a list such as `getters(...)`."
    /// );
    /// ```
    pub fn expected_list(mut self, form: &str) -> Self {
        if self.expected.is_none() && !matches!(self.kind, ErrorKind::Multiple(_)) {
            self.expected = Some(Box::new(Expected::List {
                form: form.to_owned(),
                keyed: true,
            }));
        }
        self
    }

    /// Says that a list holding `contents` was expected under a key that is
    /// not known yet: see [`expected_list`](Self::expected_list).
    pub fn expected_list_in(mut self, contents: &str) -> Self {
        if self.expected.is_none() && !matches!(self.kind, ErrorKind::Multiple(_)) {
            self.expected = Some(Box::new(Expected::List {
                form: contents.to_owned(),
                keyed: false,
            }));
        }
        self
    }

    /// Puts `key` around the contents of an expected list that has no key
    /// yet (`into(...)` becomes `mode(into(...))`); every other error is
    /// left as it is.
    pub(crate) fn with_list_key(mut self, key: &syn::Path) -> Self {
        if let Some(Expected::List { form, keyed }) = self.expected.as_deref_mut() {
            if !*keyed {
                *form = format!("{}({form})", path_to_string(key));
                *keyed = true;
            }
        }
        self
    }

    /// Offers the names of a flattened field's siblings as further
    /// did-you-mean candidates to every unknown-field error inside.
    ///
    /// The best sibling (by the rule of [`did_you_mean`]) replaces an
    /// existing suggestion only when it is strictly more similar to the
    /// unknown name; otherwise the existing suggestion stays. Locations, spans
    /// and every other error are kept unchanged.
    pub fn add_sibling_alts_for_unknown_field(mut self, alternates: &[&str]) -> Self {
        self.add_sibling_alts(alternates);
        self
    }

    fn add_sibling_alts(&mut self, alternates: &[&str]) {
        match &mut self.kind {
            ErrorKind::UnknownField(payload) => payload.add_alts(alternates),
            ErrorKind::Multiple(errors) => {
                for error in errors.iter_mut() {
                    error.add_sibling_alts(alternates);
                }
            }
            _ => {}
        }
    }
}

/// Flattening and output.
impl Error {
    /// The single errors inside, each with the full location path from the
    /// outermost error inward. A bundle's own span is not passed on.
    pub fn into_vec(self) -> Vec<Error> {
        match self.kind {
            ErrorKind::Multiple(errors) => {
                let mut flat = Vec::new();
                for error in errors {
                    flat.extend(error.prepend_at(self.locations.clone()).into_vec());
                }
                flat
            }
            kind => vec![Error { kind, ..self }],
        }
    }

    /// The same errors, with nested bundles resolved into one flat bundle
    /// (or a single error), locations applied to the members.
    pub fn flatten(self) -> Self {
        Error::multiple(self.into_vec())
    }

    /// Writes the error as compile errors: one `compile_error!` per single
    /// error, in order.
    ///
    /// An error with a span is written at that span with the message of its
    /// kind alone (the span already shows where it is). An error without a
    /// span is written at the call site, with its location path in the
    /// message.
    pub fn write_errors(self) -> TokenStream {
        syn::Error::from(self).into_compile_error()
    }

    fn single_into_syn(self) -> syn::Error {
        match self.span {
            Some(span) => syn::Error::new(span, self.message()),
            None => syn::Error::new(Span::call_site(), &self),
        }
    }

    /// The kind's text and what was expected, without the locations.
    fn message(&self) -> String {
        match &self.expected {
            Some(expected) => format!("{}{expected}", self.kind),
            None => self.kind.to_string(),
        }
    }
}

impl fmt::Display for Error {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        self.kind.fmt(f)?;
        if let Some(expected) = &self.expected {
            expected.fmt(f)?;
        }
        let mut separator = " at ";
        for location in self.locations.iter() {
            f.write_str(separator)?;
            f.write_str(location)?;
            separator = "/";
        }
        Ok(())
    }
}

impl std::error::Error for Error {}

impl From<syn::Error> for Error {
    /// Keeps every message of the parser's error with its span; an error
    /// holding several messages becomes a bundle of them.
    fn from(error: syn::Error) -> Self {
        let mut errors = Vec::new();
        for single in error {
            errors.push(Error::custom_text(&single).with_raw_span(single.span()));
        }
        Error::multiple(errors)
    }
}

impl From<Error> for syn::Error {
    fn from(error: Error) -> Self {
        if !matches!(error.kind, ErrorKind::Multiple(_)) {
            return error.single_into_syn();
        }
        let mut combined: Option<syn::Error> = None;
        for single in error.into_vec() {
            let single = single.single_into_syn();
            match &mut combined {
                Some(combined) => combined.combine(single),
                None => combined = Some(single),
            }
        }
        combined.expect("feldane::Error can never be empty")
    }
}

impl IntoIterator for Error {
    type Item = Error;
    type IntoIter = IntoIter;

    /// Yields the members of a bundle as they are (without the bundle's
    /// locations; call [`flatten`](Error::flatten) first to apply them), or
    /// the error itself once.
    fn into_iter(self) -> IntoIter {
        let inner = match self.kind {
            ErrorKind::Multiple(errors) => IntoIterEnum::Multiple(errors.into_iter()),
            kind => IntoIterEnum::Single(std::iter::once(Error { kind, ..self })),
        };
        IntoIter { inner }
    }
}

/// The iterator over the members of an [`Error`].
#[derive(Debug)]
pub struct IntoIter {
    inner: IntoIterEnum,
}

#[derive(Debug)]
enum IntoIterEnum {
    Single(std::iter::Once<Error>),
    Multiple(std::vec::IntoIter<Error>),
}

impl Iterator for IntoIter {
    type Item = Error;

    fn next(&mut self) -> Option<Error> {
        match &mut self.inner {
            IntoIterEnum::Single(once) => once.next(),
            IntoIterEnum::Multiple(members) => members.next(),
        }
    }

    fn size_hint(&self) -> (usize, Option<usize>) {
        match &self.inner {
            IntoIterEnum::Single(once) => once.size_hint(),
            IntoIterEnum::Multiple(members) => members.size_hint(),
        }
    }
}

fn lit_kind_word(lit: &syn::Lit) -> &'static str {
    match lit {
        syn::Lit::Str(_) => "string",
        syn::Lit::ByteStr(_) => "byte string",
        syn::Lit::Byte(_) => "byte",
        syn::Lit::Char(_) => "char",
        syn::Lit::Int(_) => "int",
        syn::Lit::Float(_) => "float",
        syn::Lit::Bool(_) => "bool",
        syn::Lit::CStr(_) => "c string",
        syn::Lit::Verbatim(_) => "verbatim",
        // Anything the parser adds later.
        _ => "unknown",
    }
}

/// The kind word of `lit` with its article: "a string", "an int".
fn a_lit_kind(lit: &syn::Lit) -> String {
    let kind = lit_kind_word(lit);
    let article = if kind.starts_with('i') { "an" } else { "a" };
    format!("{article} {kind}")
}

fn expr_kind_word(expr: &syn::Expr) -> &'static str {
    use syn::Expr;
    match expr {
        Expr::Array(_) => "array",
        Expr::Assign(_) => "assign",
        Expr::Async(_) => "async",
        Expr::Await(_) => "await",
        Expr::Binary(_) => "binary",
        Expr::Block(_) => "block",
        Expr::Break(_) => "break",
        Expr::Call(_) => "call",
        Expr::Cast(_) => "cast",
        Expr::Closure(_) => "closure",
        Expr::Const(_) => "const",
        Expr::Continue(_) => "continue",
        Expr::Field(_) => "field",
        Expr::ForLoop(_) => "for_loop",
        Expr::Group(_) => "group",
        Expr::If(_) => "if",
        Expr::Index(_) => "index",
        Expr::Infer(_) => "infer",
        Expr::Let(_) => "let",
        Expr::Lit(_) => "lit",
        Expr::Loop(_) => "loop",
        Expr::Macro(_) => "macro",
        Expr::Match(_) => "match",
        Expr::MethodCall(_) => "method_call",
        Expr::Paren(_) => "paren",
        Expr::Path(_) => "path",
        Expr::Range(_) => "range",
        Expr::Reference(_) => "reference",
        Expr::Repeat(_) => "repeat",
        Expr::Return(_) => "return",
        Expr::Struct(_) => "struct",
        Expr::Try(_) => "try",
        Expr::TryBlock(_) => "try_block",
        Expr::Tuple(_) => "tuple",
        Expr::Unary(_) => "unary",
        Expr::Unsafe(_) => "unsafe",
        Expr::Verbatim(_) => "verbatim",
        Expr::While(_) => "while",
        Expr::Yield(_) => "yield",
        // Raw address-of and anything the parser adds later.
        _ => "unknown",
    }
}
