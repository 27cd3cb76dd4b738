//! Shapes of bodies and sets of accepted shapes.

use std::fmt;

use proc_macro2::Span;
use syn::spanned::Spanned;

use crate::ast::{Fields, Style};
use crate::{Error, Result};

/// The shape of a struct body or of an enum variant's fields.
#[derive(Debug, Clone, Copy, PartialEq, Eq, Hash)]
pub enum Shape {
    /// Named fields in braces: `{ a: u8 }`.
    Named,
    /// Fields without names in parentheses, any number of them: `(u8, u16)`.
    Tuple,
    /// Exactly one field without a name: `(u8)`.
    Newtype,
    /// No fields at all.
    Unit,
}

impl Shape {
    /// The shape of fields of the given style and count: a tuple of one field
    /// is a newtype.
    pub fn of(style: Style, len: usize) -> Shape {
        match style {
            Style::Struct => Shape::Named,
            Style::Tuple if len == 1 => Shape::Newtype,
            Style::Tuple => Shape::Tuple,
            Style::Unit => Shape::Unit,
        }
    }

    fn description(self) -> &'static str {
        match self {
            Shape::Named => "named fields",
            Shape::Tuple => "tuple",
            Shape::Newtype => "newtype",
            Shape::Unit => "unit",
        }
    }
}

/// "named fields", "tuple", "newtype" or "unit".
impl fmt::Display for Shape {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str(self.description())
    }
}

/// Something whose shape a [`ShapeSet`] can check: fields, a struct body or
/// an enum variant.
pub trait AsShape {
    /// The shape of its fields.
    fn as_shape(&self) -> Shape;

    /// Where a shape error about it is reported, if anywhere in particular.
    fn shape_span(&self) -> Option<Span> {
        None
    }
}

impl AsShape for syn::Fields {
    fn as_shape(&self) -> Shape {
        Shape::of(self.into(), self.len())
    }

    fn shape_span(&self) -> Option<Span> {
        match self {
            syn::Fields::Unit => None,
            fields => Some(fields.span()),
        }
    }
}

impl AsShape for syn::Variant {
    fn as_shape(&self) -> Shape {
        self.fields.as_shape()
    }

    fn shape_span(&self) -> Option<Span> {
        Some(self.ident.span())
    }
}

impl AsShape for syn::DataStruct {
    fn as_shape(&self) -> Shape {
        self.fields.as_shape()
    }

    fn shape_span(&self) -> Option<Span> {
        self.fields.shape_span().or(Some(self.struct_token.span))
    }
}

impl<T> AsShape for Fields<T> {
    fn as_shape(&self) -> Shape {
        Shape::of(self.style, self.len())
    }

    fn shape_span(&self) -> Option<Span> {
        self.span()
    }
}

impl<T: AsShape + ?Sized> AsShape for &T {
    fn as_shape(&self) -> Shape {
        (**self).as_shape()
    }

    fn shape_span(&self) -> Option<Span> {
        (**self).shape_span()
    }
}

/// A set of accepted shapes.
///
/// A set that holds [`Shape::Tuple`] accepts every tuple, a newtype
/// included; one that holds only [`Shape::Newtype`] accepts only tuples of
/// exactly one field.
///
/// ```
/// use feldane::util::{Shape, ShapeSet};
///
/// let set = ShapeSet::new(vec![Shape::Named, Shape::Newtype]);
/// let unit: syn::Variant = syn::parse_quote!(A);
/// let error = set.check(&unit).unwrap_err();
/// assert_eq!(error.to_string(), "Unsupported shape `unit`. Expected named fields, newtype.");
/// ```
#[derive(Debug, Clone, Default, PartialEq, Eq)]
pub struct ShapeSet {
    shapes: Vec<Shape>,
}

impl ShapeSet {
    /// A set of the given shapes, in the given order; repeated shapes are
    /// kept once.
    pub fn new<I: IntoIterator<Item = Shape>>(shapes: I) -> Self {
        let mut set = ShapeSet::default();
        for shape in shapes {
            set.insert(shape);
        }
        set
    }

    /// Adds a shape the set does not hold yet.
    fn insert(&mut self, shape: Shape) {
        if !self.shapes.contains(&shape) {
            self.shapes.push(shape);
        }
    }

    /// Whether the set holds no shape, so that it accepts nothing.
    pub fn is_empty(&self) -> bool {
        self.shapes.is_empty()
    }

    /// The shapes of the set, in order.
    pub fn shapes(&self) -> &[Shape] {
        &self.shapes
    }

    /// Whether the set accepts a body of the given shape.
    pub fn accepts(&self, shape: Shape) -> bool {
        self.shapes.contains(&shape)
            || (shape == Shape::Newtype && self.shapes.contains(&Shape::Tuple))
    }

    /// Succeeds when the set accepts the shape of `item`; otherwise fails
    /// with "Unsupported shape `found`. Expected accepted.", at the item's
    /// fields (a variant: its name).
    pub fn check<T: AsShape + ?Sized>(&self, item: &T) -> Result<()> {
        let shape = item.as_shape();
        if self.accepts(shape) {
            return Ok(());
        }
        let error = Error::unsupported_shape_with_expected(shape.description(), self);
        Err(match item.shape_span() {
            Some(span) => error.with_raw_span(span),
            None => error,
        })
    }
}

/// The shapes joined by ", " ("named fields, newtype"), or "no shape".
impl fmt::Display for ShapeSet {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        if self.shapes.is_empty() {
            return f.write_str("no shape");
        }
        let mut separator = "";
        for shape in self.shapes.iter() {
            f.write_str(separator)?;
            f.write_str(shape.description())?;
            separator = ", ";
        }
        Ok(())
    }
}

impl FromIterator<Shape> for ShapeSet {
    fn from_iter<I: IntoIterator<Item = Shape>>(shapes: I) -> Self {
        ShapeSet::new(shapes)
    }
}
