//! Option types read with each of feldane's derives and most of their
//! keywords, in a crate that asks syn for its default features only: if the
//! generated code named anything of syn's `full` or `extra-traits`, this
//! crate would not compile.

use feldane::ast::Data;
use feldane::util::{Flag, Override, PathList, SpannedValue};
use feldane::{FromAttributes, FromDeriveInput, FromField, FromMeta, FromTypeParam, FromVariant};

/// A unit enum read from a word or a string.
#[derive(FromMeta, Default)]
#[feldane(rename_all = "kebab-case")]
pub enum Mode {
    #[default]
    Fast,
    #[feldane(alias = "careful")]
    Safe,
}

/// An enum with data, read from a list: `check(range(low = 1))`.
#[derive(FromMeta)]
pub enum Check {
    Range {
        low: i64,
        #[feldane(default)]
        high: Option<i64>,
    },
    Custom(syn::Path),
    Off,
}

fn positive(value: u32) -> feldane::Result<u32> {
    if value > 0 {
        Ok(value)
    } else {
        Err(feldane::Error::custom("must be positive"))
    }
}

/// Nested options with defaults, renames, `map`, `and_then`, `with`,
/// `multiple` and `flatten`.
#[derive(FromMeta, Default)]
#[feldane(default, and_then = Limits::checked)]
pub struct Limits {
    #[feldane(rename = "max", map = positive_or_one)]
    pub maximum: u32,
    #[feldane(with = Limits::read_step)]
    pub step: u32,
}

fn positive_or_one(value: u32) -> u32 {
    value.max(1)
}

impl Limits {
    fn checked(self) -> feldane::Result<Self> {
        Ok(self)
    }

    fn read_step(meta: &syn::Meta) -> feldane::Result<u32> {
        u32::from_meta(meta).and_then(positive)
    }
}

/// The options of a container, with every kind of field value.
#[derive(FromMeta)]
pub struct Options {
    pub name: String,
    #[feldane(default)]
    pub mode: Mode,
    #[feldane(default)]
    pub verbose: Flag,
    #[feldane(multiple)]
    pub check: Vec<Check>,
    #[feldane(default)]
    pub derives: Option<PathList>,
    #[feldane(default)]
    pub limits: Limits,
    #[feldane(default)]
    pub bound: Option<Vec<syn::WherePredicate>>,
    #[feldane(default)]
    pub ty: Option<syn::Type>,
    #[feldane(default)]
    pub value: Option<syn::Expr>,
    #[feldane(default)]
    pub spanned: Option<SpannedValue<String>>,
    #[feldane(default)]
    pub rename: Option<Override<syn::Ident>>,
}

/// A field of the input.
#[derive(FromField)]
#[feldane(attributes(lean), forward_attrs(doc))]
pub struct Field {
    pub ident: Option<syn::Ident>,
    pub ty: syn::Type,
    pub vis: syn::Visibility,
    pub attrs: Vec<syn::Attribute>,
    #[feldane(default)]
    pub skip: bool,
}

/// A variant of the input.
#[derive(FromVariant)]
#[feldane(attributes(lean), supports(unit, newtype))]
pub struct Variant {
    pub ident: syn::Ident,
    pub discriminant: Option<syn::Expr>,
    pub fields: feldane::ast::Fields<Field>,
    #[feldane(default)]
    pub rename: Option<String>,
}

/// The whole derive input.
#[derive(FromDeriveInput)]
#[feldane(
    attributes(lean),
    forward_attrs(allow, doc),
    supports(struct_named, enum_any)
)]
pub struct Input {
    pub ident: syn::Ident,
    pub vis: syn::Visibility,
    pub generics: syn::Generics,
    pub attrs: Vec<syn::Attribute>,
    pub data: Data<Variant, Field>,
    #[feldane(flatten)]
    pub limits: Limits,
    #[feldane(default)]
    pub name: Option<String>,
}

/// A type parameter.
#[derive(FromTypeParam)]
#[feldane(attributes(lean))]
pub struct Param {
    pub ident: syn::Ident,
    pub bounds: Vec<syn::TypeParamBound>,
    pub default: Option<syn::Type>,
    pub phantom: Flag,
}

/// Attributes of an item that is no derive input.
#[derive(FromAttributes)]
#[feldane(attributes(lean))]
pub struct Attributes {
    #[feldane(default)]
    pub level: u8,
    pub target: Option<String>,
}
