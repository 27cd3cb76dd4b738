//! Items of every shape that rustc accepts derive `FromMeta` and compile:
//! generics of all kinds, where clauses, attributes, visibility, raw
//! identifiers, local items. Each one is also read once, so that the
//! generated impl is not only type-checked but run.

#![deny(warnings)]
#![allow(dead_code)]

mod derive_support;

use std::collections::{BTreeMap, HashMap, HashSet};
use std::fmt::Debug;
use std::marker::PhantomData;
use std::rc::Rc;
use std::sync::Arc;

use derive_support::read;
use feldane::util::{Callable, Flag, PathList, SpannedValue};
use feldane::{FromMeta, Result};

/// Every kind of generic parameter, bounds inline and in a where clause.
#[derive(Debug, FromMeta)]
pub struct AllGenerics<'a, 'b: 'a, T: Clone + Debug + 'a, U = u8, const N: usize = 3>
where
    T: Default,
    U: Copy,
{
    pub value: T,
    pub other: Option<U>,
    #[feldane(skip)]
    borrowed: Option<&'a str>,
    #[feldane(skip)]
    longer: PhantomData<&'b [u8; N]>,
}

/// The bound of a qualified path is the user's to give.
#[derive(FromMeta)]
struct Qualified<I: IntoIterator>
where
    <I as IntoIterator>::Item: FromMeta,
{
    items: Vec<<I as IntoIterator>::Item>,
    #[feldane(skip)]
    source: Option<I>,
}

/// Higher-ranked bounds and closures in the where clause.
#[derive(FromMeta)]
struct Callback<F>
where
    for<'x> F: Fn(&'x str) -> usize,
{
    name: String,
    #[feldane(skip)]
    f: Option<F>,
}

/// Generic newtype and tuple-free unit shapes.
#[derive(Debug, PartialEq, FromMeta)]
pub struct Wrap<T>(pub T);

#[derive(Debug, PartialEq, FromMeta)]
pub struct Unit;

#[derive(Debug, PartialEq, FromMeta)]
struct Lifetimed<'a> {
    #[feldane(skip)]
    text: &'a str,
    count: u8,
}

/// Doc comments, foreign attributes, `cfg` on a field, `repr` and raw
/// identifiers.
#[derive(Debug, Clone, PartialEq, FromMeta)]
#[non_exhaustive]
#[cfg_attr(any(), feldane(unknown_keyword))]
#[repr(C)]
pub struct Attributed {
    /// The kind of the thing.
    pub r#type: String,
    #[cfg(any())]
    pub gone: NotReadable,
    #[allow(unused)]
    #[feldane(rename = "fn")]
    pub function: Option<String>,
    #[doc = "in"]
    r#in: Option<u8>,
}

struct NotReadable;

/// Field types from the runtime and the standard library.
#[derive(Debug, FromMeta)]
struct Values {
    path: syn::Path,
    ident: Option<syn::Ident>,
    expr: Option<syn::Expr>,
    ty: Option<syn::Type>,
    lit: Option<syn::Lit>,
    string_lit: Option<syn::LitStr>,
    int: Option<i128>,
    float: Option<f64>,
    ch: Option<char>,
    unit: Option<()>,
    boxed: Option<Box<u8>>,
    shared: Option<Rc<String>>,
    atomic: Option<Arc<String>>,
    list: Option<Vec<String>>,
    set: Option<HashSet<String>>,
    map: Option<HashMap<String, u8>>,
    tree: Option<BTreeMap<String, bool>>,
    flag: Flag,
    spanned: Option<SpannedValue<u16>>,
    paths: Option<PathList>,
    callable: Option<Callable>,
    nested: Option<Attributed>,
    wrapped: Option<Wrap<Vec<u8>>>,
    marker: Option<Unit>,
    choice: Option<Choice<u8>>,
}

/// Enums with discriminants, generics, where clauses and attributes.
#[derive(Debug, PartialEq, FromMeta)]
#[repr(u8)]
enum Discriminated {
    First = 1,
    #[doc = "second"]
    Second = 2,
}

#[derive(Debug, PartialEq, FromMeta)]
pub enum Choice<T>
where
    T: PartialEq,
{
    Plain,
    One(T),
    Many {
        items: Vec<T>,
        #[feldane(default)]
        strict: bool,
    },
    #[feldane(skip)]
    Pair(T, T),
    #[feldane(skip)]
    Nothing(),
}

#[derive(Debug, PartialEq, FromMeta)]
enum Lifetimes<'a, T: 'a + ?Sized> {
    Holder {
        #[feldane(skip)]
        value: Option<&'a T>,
    },
}

mod nested {
    pub mod inner {
        use feldane::FromMeta;

        #[derive(Debug, FromMeta)]
        pub(crate) struct Crate {
            pub(super) a: u8,
            pub(in crate::nested) b: u8,
            pub(self) c: u8,
        }

        impl Crate {
            pub(crate) fn sum(&self) -> u8 {
                self.a + self.b + self.c
            }
        }

        #[derive(Debug, FromMeta)]
        pub(super) enum Restricted {
            A,
        }
    }

    pub(crate) use inner::Crate;
}

/// The case rules on structs and enums.
#[derive(Debug, FromMeta)]
#[feldane(rename_all = "PascalCase")]
struct Pascal {
    first_field: u8,
}

#[derive(Debug, FromMeta)]
#[feldane(rename_all = "lowercase")]
enum Lower {
    FirstVariant,
}

/// Generated locals must not clash with field names that look like them.
#[derive(Debug, FromMeta)]
struct LocalNames {
    e: u8,
    name: u8,
    other: u8,
    val: u8,
    lit: u8,
    item: u8,
    inner: u8,
}

#[test]
fn every_shape_reads() {
    let all: AllGenerics<String> = read(r#"o(value = "v", other = 2)"#).unwrap();
    assert_eq!((all.value.as_str(), all.other), ("v", Some(2)));
    let all: AllGenerics<'_, '_, String, u16, 5> = read(r#"o(value = "v")"#).unwrap();
    assert_eq!(all.other, None);

    let q: Qualified<Vec<u8>> = read("o(items(1, 2))").unwrap();
    assert_eq!(q.items, vec![1, 2]);

    let c: Callback<fn(&str) -> usize> = read(r#"o(name = "n")"#).unwrap();
    assert_eq!(c.name, "n");

    assert_eq!(read::<Wrap<u8>>("w = 3").unwrap(), Wrap(3));
    assert_eq!(read::<Unit>("u").unwrap(), Unit);
    assert_eq!(read::<Lifetimed>("l(count = 1)").unwrap().count, 1);

    let a: Attributed = read(r#"a(type = "t", fn = "f", in = 2)"#).unwrap();
    assert_eq!(a.r#type, "t");
    assert_eq!(a.function.as_deref(), Some("f"));
    assert_eq!(a.r#in, Some(2));

    let v: Values = read(
        r#"v(path = "a::b", ident = "x", expr = "1 + 2", ty = "Vec<u8>", lit = 1.5,
             string_lit = "s", int = -3, float = 2.5, ch = 'c', unit, boxed = 1,
             shared = "r", atomic = "a", list("a", "b"), set("a"), map(k = 1),
             tree(t = true), flag, spanned = 7, paths(a, b::c), callable = f,
             nested(type = "t"), wrapped(1, 2), marker, choice(many(items(1)))) "#,
    )
    .unwrap();
    assert_eq!(v.path.segments.len(), 2);
    assert_eq!(v.int, Some(-3));
    assert!(v.flag.is_present());
    assert_eq!(v.wrapped, Some(Wrap(vec![1, 2])));
    assert_eq!(
        v.choice,
        Some(Choice::Many {
            items: vec![1],
            strict: false
        })
    );

    assert_eq!(
        read::<Discriminated>(r#"d = "second""#).unwrap(),
        Discriminated::Second
    );
    assert_eq!(read::<Choice<u8>>("c(one = 1)").unwrap(), Choice::One(1));
    assert_eq!(read::<Choice<u8>>(r#"c = "plain""#).unwrap(), Choice::Plain);
    assert_eq!(
        read::<Lifetimes<str>>("l(holder())").unwrap(),
        Lifetimes::Holder { value: None }
    );

    let crate_visible: nested::Crate = read("c(a = 1, b = 2, c = 3)").unwrap();
    assert_eq!(crate_visible.sum(), 6);

    assert_eq!(read::<Pascal>("p(FirstField = 1)").unwrap().first_field, 1);
    assert!(matches!(
        read::<Lower>(r#"l = "firstvariant""#).unwrap(),
        Lower::FirstVariant
    ));

    let names: LocalNames =
        read("n(e = 1, name = 2, other = 3, val = 4, lit = 5, item = 6, inner = 7)").unwrap();
    assert_eq!(names.e + names.name + names.other + names.val, 10);
    assert_eq!(names.lit + names.item + names.inner, 18);
}

#[test]
fn local_items_derive_too() {
    fn parse() -> Result<impl Debug> {
        #[derive(Debug, FromMeta)]
        struct Local {
            a: u8,
        }
        read::<Local>("l(a = 1)")
    }
    assert!(parse().is_ok());
}
