//! `Data`, `Fields` and `Style`.

use proc_macro2::Span;

use crate::{Error, FromField, FromVariant, Result};

/// How the fields of a struct or variant are written.
#[derive(Debug, Clone, Copy, PartialEq, Eq, Hash)]
pub enum Style {
    /// Fields without names, in parentheses: `S(u8, u16)`.
    Tuple,
    /// Named fields, in braces: `S { a: u8 }`.
    Struct,
    /// No fields and no delimiters: `S`.
    Unit,
}

impl Style {
    /// Whether the style is [`Style::Unit`].
    pub fn is_unit(self) -> bool {
        self == Style::Unit
    }

    /// Whether the style is [`Style::Tuple`].
    pub fn is_tuple(self) -> bool {
        self == Style::Tuple
    }

    /// Whether the style is [`Style::Struct`].
    pub fn is_struct(self) -> bool {
        self == Style::Struct
    }
}

impl From<&syn::Fields> for Style {
    fn from(fields: &syn::Fields) -> Self {
        match fields {
            syn::Fields::Named(_) => Style::Struct,
            syn::Fields::Unnamed(_) => Style::Tuple,
            syn::Fields::Unit => Style::Unit,
        }
    }
}

impl From<syn::Fields> for Style {
    fn from(fields: syn::Fields) -> Self {
        Style::from(&fields)
    }
}

/// The fields of a struct or variant, each of type `T`, with their style.
#[derive(Debug, Clone)]
pub struct Fields<T> {
    /// How the fields are written.
    pub style: Style,
    /// One element per field, in source order.
    pub fields: Vec<T>,
    span: Option<Span>,
}

impl<T> Fields<T> {
    /// Fields of the given style, with no span.
    pub fn new(style: Style, fields: Vec<T>) -> Self {
        Fields {
            style,
            fields,
            span: None,
        }
    }

    /// An empty list with the style of `fields`, and no span.
    pub fn empty_from(fields: &syn::Fields) -> Self {
        Fields::new(fields.into(), Vec::new())
    }

    /// Reads every field of `fields` with `T`'s [`FromField`] reader.
    ///
    /// Every field's error is collected, each located at the field's name
    /// (its index for a tuple field) and, when it has no span yet, spanned
    /// at the field's name (its type for a tuple field). The result keeps
    /// the span of the delimited field list.
    pub fn try_from(fields: &syn::Fields) -> Result<Self>
    where
        T: FromField,
    {
        let mut errors = Error::accumulator();
        let mut items = Vec::with_capacity(fields.len());
        for (index, field) in fields.iter().enumerate() {
            let read = T::from_field(field).map_err(|e| match &field.ident {
                Some(ident) => e.with_span(ident).at(ident),
                None => e.with_span(&field.ty).at(index),
            });
            if let Some(item) = errors.handle(read) {
                items.push(item);
            }
        }
        let span = match fields {
            syn::Fields::Named(named) => Some(named.brace_token.span.join()),
            syn::Fields::Unnamed(unnamed) => Some(unnamed.paren_token.span.join()),
            syn::Fields::Unit => None,
        };
        errors.finish_with(Fields {
            style: fields.into(),
            fields: items,
            span,
        })
    }

    /// Where the fields stand in the source, when known.
    pub fn span(&self) -> Option<Span> {
        self.span
    }

    /// The same fields with `span` recorded as their position.
    pub fn with_span(mut self, span: Span) -> Self {
        self.span = Some(span);
        self
    }

    /// The number of fields.
    pub fn len(&self) -> usize {
        self.fields.len()
    }

    /// Whether there are no fields.
    pub fn is_empty(&self) -> bool {
        self.fields.is_empty()
    }

    /// The fields in order.
    pub fn iter(&self) -> std::slice::Iter<'_, T> {
        self.fields.iter()
    }

    /// Whether this is a tuple with exactly one field, such as `S(u8)`.
    pub fn is_newtype(&self) -> bool {
        self.style == Style::Tuple && self.fields.len() == 1
    }

    /// Whether the style is [`Style::Unit`].
    pub fn is_unit(&self) -> bool {
        self.style.is_unit()
    }

    /// Whether the style is [`Style::Tuple`].
    pub fn is_tuple(&self) -> bool {
        self.style.is_tuple()
    }

    /// Whether the style is [`Style::Struct`].
    pub fn is_struct(&self) -> bool {
        self.style.is_struct()
    }

    /// Converts every field in order, keeping style and span.
    pub fn map<U, F: FnMut(T) -> U>(self, f: F) -> Fields<U> {
        Fields {
            style: self.style,
            fields: self.fields.into_iter().map(f).collect(),
            span: self.span,
        }
    }

    /// Fields of references to these fields, keeping style and span.
    pub fn as_ref(&self) -> Fields<&T> {
        Fields {
            style: self.style,
            fields: self.fields.iter().collect(),
            span: self.span,
        }
    }

    /// Splits into the style and the list of fields.
    pub fn split(self) -> (Style, Vec<T>) {
        (self.style, self.fields)
    }
}

impl<T> From<Style> for Fields<T> {
    fn from(style: Style) -> Self {
        Fields::new(style, Vec::new())
    }
}

/// Compares style and elements; the span is not part of the value.
impl<T: PartialEq> PartialEq for Fields<T> {
    fn eq(&self, other: &Self) -> bool {
        self.style == other.style && self.fields == other.fields
    }
}

impl<T: Eq> Eq for Fields<T> {}

impl<T> IntoIterator for Fields<T> {
    type Item = T;
    type IntoIter = std::vec::IntoIter<T>;

    fn into_iter(self) -> Self::IntoIter {
        self.fields.into_iter()
    }
}

impl<'a, T> IntoIterator for &'a Fields<T> {
    type Item = &'a T;
    type IntoIter = std::slice::Iter<'a, T>;

    fn into_iter(self) -> Self::IntoIter {
        self.fields.iter()
    }
}

/// The body of a derive input: the variants of an enum, each of type `V`,
/// or the fields of a struct, each of type `F`.
#[derive(Debug, Clone, PartialEq, Eq)]
pub enum Data<V, F> {
    /// The variants of an enum, in source order.
    Enum(Vec<V>),
    /// The fields of a struct.
    Struct(Fields<F>),
}

impl<V, F> Data<V, F> {
    /// An empty skeleton of the body's kind: a struct's field style with no
    /// fields, or an enum with no variants.
    ///
    /// A union fails with "Unions are not supported", without a span.
    pub fn try_empty_from(body: &syn::Data) -> Result<Self> {
        match body {
            syn::Data::Struct(data) => Ok(Data::Struct(Fields::empty_from(&data.fields))),
            syn::Data::Enum(_) => Ok(Data::Enum(Vec::new())),
            syn::Data::Union(_) => Err(Error::custom("Unions are not supported")),
        }
    }

    /// Reads every variant with `V`'s [`FromVariant`] reader and every field
    /// with `F`'s [`FromField`] reader.
    ///
    /// Every element's error is collected, located at the element's name
    /// (see [`Fields::try_from`]); a variant's error is spanned at its name
    /// when it has no span yet. A union fails with "Unions are not
    /// supported" at the `union` keyword.
    pub fn try_from(body: &syn::Data) -> Result<Self>
    where
        V: FromVariant,
        F: FromField,
    {
        match body {
            syn::Data::Struct(data) => Fields::try_from(&data.fields).map(Data::Struct),
            syn::Data::Enum(data) => {
                let mut errors = Error::accumulator();
                let mut variants = Vec::with_capacity(data.variants.len());
                for variant in &data.variants {
                    let read = V::from_variant(variant)
                        .map_err(|e| e.with_span(&variant.ident).at(&variant.ident));
                    if let Some(value) = errors.handle(read) {
                        variants.push(value);
                    }
                }
                errors.finish_with(Data::Enum(variants))
            }
            syn::Data::Union(data) => {
                Err(Error::custom("Unions are not supported").with_span(&data.union_token))
            }
        }
    }

    /// Whether this is an enum body.
    pub fn is_enum(&self) -> bool {
        matches!(self, Data::Enum(_))
    }

    /// Whether this is a struct body.
    pub fn is_struct(&self) -> bool {
        matches!(self, Data::Struct(_))
    }

    /// The variants of an enum body.
    pub fn take_enum(self) -> Option<Vec<V>> {
        match self {
            Data::Enum(variants) => Some(variants),
            Data::Struct(_) => None,
        }
    }

    /// The fields of a struct body.
    pub fn take_struct(self) -> Option<Fields<F>> {
        match self {
            Data::Enum(_) => None,
            Data::Struct(fields) => Some(fields),
        }
    }

    /// Converts every variant of an enum in order; a struct passes through.
    pub fn map_enum_variants<U, M: FnMut(V) -> U>(self, map: M) -> Data<U, F> {
        match self {
            Data::Enum(variants) => Data::Enum(variants.into_iter().map(map).collect()),
            Data::Struct(fields) => Data::Struct(fields),
        }
    }

    /// Converts every field of a struct in order; an enum passes through.
    pub fn map_struct_fields<U, M: FnMut(F) -> U>(self, map: M) -> Data<V, U> {
        match self {
            Data::Enum(variants) => Data::Enum(variants),
            Data::Struct(fields) => Data::Struct(fields.map(map)),
        }
    }

    /// The same body with references to its elements.
    pub fn as_ref(&self) -> Data<&V, &F> {
        match self {
            Data::Enum(variants) => Data::Enum(variants.iter().collect()),
            Data::Struct(fields) => Data::Struct(fields.as_ref()),
        }
    }
}
