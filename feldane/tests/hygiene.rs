//! Generated readers compile and read wherever they stand: in a module
//! without the standard prelude, beside items, types and macros named like
//! the standard ones, and on fields named like the readers' own locals.

#![deny(warnings)]

use feldane::{FromAttributes, FromDeriveInput, FromMeta, FromTypeParam, FromVariant};
use quote::ToTokens;

fn text<T: ToTokens>(node: &T) -> String {
    node.to_token_stream().to_string()
}

fn meta(src: &str) -> syn::Meta {
    syn::parse_str(src).unwrap_or_else(|e| panic!("`{src}` is no meta item: {e}"))
}

/// The error of a read that must fail.
fn failure<T>(read: feldane::Result<T>) -> feldane::Error {
    match read {
        Ok(_) => panic!("read without an error"),
        Err(e) => e,
    }
}

fn input(src: &str) -> syn::DeriveInput {
    syn::parse_str(src).unwrap_or_else(|e| panic!("`{src}` is no derive input: {e}"))
}

/// Every derive, in a module that has no prelude and whose own names
/// shadow the standard ones the generated code uses.
mod shadowed {
    #![no_implicit_prelude]
    // The shadowing names are there to be found by generated code that
    // names the standard items bare: used, they would fail the build.
    #![allow(dead_code, non_camel_case_types, unused_imports, unused_macros)]

    use ::feldane::{
        FromAttributes, FromDeriveInput, FromField, FromMeta, FromTypeParam, FromVariant,
    };

    // What a crate with an enum of its own brings in with a glob import.
    pub enum Mode {
        None,
        Some(u8),
        Ok,
        Err(u8),
    }
    pub use self::Mode::*;

    pub struct Option;
    pub struct Result;
    pub struct Default;
    pub struct Vec;
    pub struct String;
    pub struct Box;
    pub struct From;
    pub type bool = u8;
    pub type str = u8;

    /// A trait of the standard name, and traits of the standard names whose
    /// methods every value has: a method call that meant the standard
    /// trait's method finds these. (A trait in scope whose `clone` method
    /// every value has would make a magic field's `clone()` ambiguous, as it
    /// makes any such call in this module.)
    pub trait Clone {
        fn clone(&self) -> u8;
    }
    impl Clone for u8 {
        fn clone(&self) -> u8 {
            0
        }
    }
    pub trait Into {
        fn into(self) -> u8
        where
            Self: ::core::marker::Sized,
        {
            0
        }
    }
    impl<T> Into for T {}
    pub trait Iterator {
        fn collect(self) -> u8
        where
            Self: ::core::marker::Sized,
        {
            0
        }
        fn into_iter(self) -> u8
        where
            Self: ::core::marker::Sized,
        {
            0
        }
    }
    impl<T> Iterator for T {}

    macro_rules! vec {
        ($($t:tt)*) => {
            0u8
        };
    }
    macro_rules! format {
        ($($t:tt)*) => {
            0u8
        };
    }
    macro_rules! unreachable {
        ($($t:tt)*) => {
            0u8
        };
    }

    pub type Text = ::std::string::String;
    pub type List<T> = ::std::vec::Vec<T>;
    pub type Maybe<T> = ::core::option::Option<T>;

    pub fn doubled(meta: &::syn::Meta) -> ::feldane::Result<u8> {
        ::core::result::Result::map(<u8 as ::feldane::FromMeta>::from_meta(meta), |v| v * 2)
    }
    pub fn shouted(s: Text) -> Text {
        ::std::string::ToString::to_string(&::core::primitive::str::to_uppercase(&s))
    }
    pub fn positive(v: u8) -> ::feldane::Result<u8> {
        if v == 0 {
            ::core::result::Result::Err(::feldane::Error::custom("zero"))
        } else {
            ::core::result::Result::Ok(v)
        }
    }
    pub fn checked(o: Opts) -> ::feldane::Result<Opts> {
        ::core::result::Result::Ok(o)
    }
    pub fn seven() -> u8 {
        7
    }
    pub fn attr_count(attrs: List<::syn::Attribute>) -> ::feldane::Result<usize> {
        ::core::result::Result::Ok(attrs.len())
    }

    #[derive(FromMeta)]
    pub struct Extra {
        pub note: Maybe<Text>,
    }

    #[derive(FromMeta)]
    #[feldane(and_then = checked)]
    pub struct Opts {
        #[feldane(default)]
        pub verbose: ::core::primitive::bool,
        pub name: Text,
        #[feldane(multiple, rename = "tag")]
        pub tags: List<Text>,
        #[feldane(multiple, with = doubled)]
        pub twice: List<u8>,
        #[feldane(with = doubled, and_then = positive)]
        pub level: u8,
        #[feldane(map = shouted, default)]
        pub label: Text,
        #[feldane(default = seven)]
        pub count: u8,
        pub mode: Maybe<Kind>,
        #[feldane(flatten)]
        pub extra: Extra,
    }

    #[derive(FromMeta)]
    #[feldane(rename_all = "snake_case")]
    pub enum Kind {
        #[feldane(word)]
        Plain,
        Wide(u8),
        Framed {
            width: u8,
            #[feldane(default)]
            style: Maybe<Text>,
        },
    }

    #[derive(FromMeta)]
    pub struct Wrapper(pub u8);

    #[derive(FromMeta)]
    pub struct Marker;

    #[derive(FromField)]
    #[feldane(attributes(col), forward_attrs(doc))]
    pub struct Column {
        pub ident: Maybe<::syn::Ident>,
        pub ty: ::syn::Type,
        pub vis: ::syn::Visibility,
        pub attrs: List<::syn::Attribute>,
        #[feldane(default)]
        pub skip: ::core::primitive::bool,
    }

    #[derive(FromVariant)]
    #[feldane(attributes(case), supports(unit, newtype))]
    pub struct Case {
        pub ident: ::syn::Ident,
        pub discriminant: Maybe<::syn::Expr>,
        pub fields: ::feldane::ast::Fields<Column>,
        pub name: Maybe<Text>,
    }

    #[derive(FromDeriveInput)]
    #[feldane(attributes(table), forward_attrs, supports(struct_named, enum_any))]
    pub struct Table {
        pub ident: ::syn::Ident,
        pub generics: ::syn::Generics,
        pub vis: ::syn::Visibility,
        pub data: ::feldane::ast::Data<Case, Column>,
        #[feldane(with = attr_count)]
        pub attrs: usize,
        pub schema: Maybe<Text>,
    }

    #[derive(FromDeriveInput)]
    #[feldane(attributes(named), from_ident)]
    pub struct Named {
        pub ident: ::syn::Ident,
        pub rename: Maybe<Text>,
    }
    impl ::core::convert::From<::syn::Ident> for Named {
        fn from(ident: ::syn::Ident) -> Self {
            Named {
                ident,
                rename: ::core::option::Option::None,
            }
        }
    }

    #[derive(FromTypeParam)]
    #[feldane(attributes(param))]
    pub struct Param {
        pub ident: ::syn::Ident,
        pub bounds: List<::syn::TypeParamBound>,
        pub default: Maybe<::syn::Type>,
        #[feldane(default)]
        pub hidden: ::core::primitive::bool,
    }

    #[derive(FromAttributes)]
    #[feldane(attributes(trace))]
    pub struct Trace {
        pub level: Maybe<u8>,
        #[feldane(multiple)]
        pub target: List<Text>,
    }
}

#[test]
fn a_from_meta_struct_reads_every_kind_of_field_without_the_prelude() {
    let o = shadowed::Opts::from_meta(&meta(
        r#"opts(verbose, name = "n", tag = "a", tag = "b", twice = 1, twice = 2, level = 3,
                label = "hi", mode(wide = 4), note = "flat")"#,
    ))
    .unwrap();
    assert!(o.verbose);
    assert_eq!(o.name, "n");
    assert_eq!(o.tags, ["a", "b"]);
    assert_eq!(o.twice, [2, 4]);
    assert_eq!(o.level, 6);
    assert_eq!(o.label, "HI");
    assert_eq!(o.count, 7);
    assert!(matches!(o.mode, Some(shadowed::Kind::Wide(4))));
    assert_eq!(o.extra.note.as_deref(), Some("flat"));

    // Defaults, an absent optional field, and the errors with their places.
    let o = shadowed::Opts::from_meta(&meta(r#"opts(name = "n", level = 1)"#)).unwrap();
    assert!(!o.verbose && o.tags.is_empty() && o.label.is_empty() && o.mode.is_none());
    let e = failure(shadowed::Opts::from_meta(&meta(
        "opts(level = 0, twice = x, nmae = 1)",
    )));
    let messages: Vec<String> = e.into_iter().map(|e| e.to_string()).collect();
    assert_eq!(messages.len(), 4, "{messages:?}");
    assert!(
        messages.iter().any(|m| m.contains("twice[0]")),
        "{messages:?}"
    );
    assert!(messages.iter().any(|m| m.contains("zero")), "{messages:?}");
    assert!(
        messages.iter().any(|m| m.contains("Missing field `name`")),
        "{messages:?}"
    );
    assert!(
        messages.iter().any(|m| m.contains("Unknown field: `nmae`")),
        "{messages:?}"
    );
}

#[test]
fn a_from_meta_enum_reads_every_kind_of_variant_without_the_prelude() {
    use shadowed::Kind;
    let read = |src: &str| Kind::from_meta(&meta(src));
    assert!(matches!(read("mode").unwrap(), Kind::Plain));
    assert!(matches!(read(r#"mode = "plain""#).unwrap(), Kind::Plain));
    assert!(matches!(read("mode(wide = 2)").unwrap(), Kind::Wide(2)));
    match read(r#"mode(framed(width = 3, style = "dash"))"#).unwrap() {
        Kind::Framed { width, style } => assert_eq!((width, style.as_deref()), (3, Some("dash"))),
        _ => panic!("not framed"),
    }
    let e = failure(read(r#"mode = "wdie""#)).to_string();
    assert!(e.contains("Unknown literal value `wdie`"), "{e}");
    assert_eq!(shadowed::Wrapper::from_meta(&meta("w = 5")).unwrap().0, 5);
    assert!(shadowed::Marker::from_meta(&meta("m")).is_ok());
}

#[test]
fn the_outer_derives_read_their_nodes_without_the_prelude() {
    let di = input(
        r#"#[table(schema = "s")] #[doc = "d"] pub struct T<U> {
             #[col(skip)] #[doc = "x"] pub(crate) a: U, b: u8 }"#,
    );
    let t = shadowed::Table::from_derive_input(&di).unwrap();
    assert_eq!(t.ident, "T");
    assert_eq!(text(&t.generics.params), "U");
    assert_eq!(text(&t.vis), "pub");
    assert_eq!(t.attrs, 1);
    assert_eq!(t.schema.as_deref(), Some("s"));
    let fields: Vec<_> = t.data.take_struct().unwrap().into_iter().collect();
    assert_eq!(fields.len(), 2);
    assert_eq!(fields[0].ident.as_ref().unwrap(), "a");
    assert_eq!(text(&fields[0].ty), "U");
    assert_eq!(text(&fields[0].vis), "pub (crate)");
    assert!(fields[0].skip && !fields[1].skip);
    assert_eq!(fields[0].attrs.len(), 1);
    // The shape check: a tuple struct is none of the shapes.
    let e = failure(shadowed::Table::from_derive_input(&input("struct P(u8);"))).to_string();
    assert!(e.contains("Unsupported shape"), "{e}");

    let t = shadowed::Table::from_derive_input(&input(
        r#"enum E { #[case(name = "one")] A = 1, B(u8) }"#,
    ))
    .unwrap();
    let variants = t.data.take_enum().unwrap();
    assert_eq!(variants[0].ident, "A");
    assert_eq!(text(variants[0].discriminant.as_ref().unwrap()), "1");
    assert_eq!(variants[0].name.as_deref(), Some("one"));
    assert_eq!(variants[1].fields.len(), 1);
    let e = failure(shadowed::Table::from_derive_input(&input(
        "enum E { C { x: u8 } }",
    )))
    .to_string();
    assert!(e.contains("Unsupported shape"), "{e}");

    let n = shadowed::Named::from_derive_input(&input("struct N;")).unwrap();
    assert_eq!((n.ident.to_string(), n.rename), ("N".to_owned(), None));

    let param: syn::TypeParam = syn::parse_str("#[param(hidden)] T: Clone + Copy = u8").unwrap();
    let p = shadowed::Param::from_type_param(&param).unwrap();
    assert_eq!(p.ident, "T");
    assert_eq!(
        p.bounds.iter().map(text).collect::<Vec<_>>(),
        ["Clone", "Copy"]
    );
    assert_eq!(text(p.default.as_ref().unwrap()), "u8");
    assert!(p.hidden);

    let attrs =
        input(r#"#[trace(level = 2, target = "a")] #[trace(target = "b")] struct S;"#).attrs;
    let t = shadowed::Trace::from_attributes(&attrs).unwrap();
    assert_eq!(
        (t.level, t.target),
        (Some(2), vec!["a".to_owned(), "b".to_owned()])
    );
}

/// The everyday case: an enum's variants brought in over the prelude's.
mod glob {
    #![allow(dead_code)]

    use feldane::FromMeta;

    pub enum Mode {
        None,
        Some(u8),
    }
    pub use Mode::*;

    #[derive(FromMeta)]
    pub struct Opts {
        pub level: Option<u8>,
        #[feldane(multiple)]
        pub names: Vec<String>,
    }
}

#[test]
fn a_glob_import_over_the_prelude_leaves_the_generated_code_alone() {
    let o = glob::Opts::from_meta(&meta(r#"o(level = 1, names = "a")"#)).unwrap();
    assert_eq!((o.level, o.names), (Some(1), vec!["a".to_owned()]));
    assert!(matches!(glob::Mode::Some(1), glob::Some(1)) && matches!(glob::Mode::None, glob::None));
}

/// Fields that carry the names of the generated readers' own locals,
/// parameters and helpers.
mod clashing {
    #![allow(dead_code, non_camel_case_types)]

    use feldane::{FromDeriveInput, FromField, FromMeta, FromTypeParam, FromVariant};

    fn doubled(meta: &syn::Meta) -> feldane::Result<u8> {
        u8::from_meta(meta).map(|v| v * 2)
    }

    #[derive(Default, FromMeta)]
    pub struct Inner {
        pub __flatten: Option<u8>,
    }

    #[derive(Default, FromMeta)]
    #[feldane(default)]
    pub struct Locals {
        pub __errors: u32,
        pub __items: u32,
        pub __item: u32,
        #[feldane(with = doubled)]
        pub __inner: u8,
        pub __name: u32,
        pub __other: u32,
        pub __nested: u32,
        pub __outer: u32,
        pub __attr: u32,
        pub __data: u32,
        pub __err: u32,
        pub __fwd_attrs: u32,
        pub __default: u32,
        #[feldane(multiple, with = doubled)]
        pub __len: Vec<u8>,
        #[feldane(multiple)]
        pub __val: Vec<u32>,
        pub __value: u32,
        pub __type_fallback: u32,
        pub __validate_body: u32,
        pub __body: u32,
        pub __di: u32,
        pub __field: u32,
        pub __variant: u32,
        pub __type_param: u32,
        pub e: u32,
        pub expr: u32,
        pub lit: u32,
        #[feldane(flatten)]
        pub __rest: Inner,
    }

    /// Fields named like the prelude's unit variant and the variants a `let`
    /// cannot rebind, and a field named like another field's local.
    #[derive(FromMeta)]
    #[allow(non_snake_case)]
    pub struct Unbindable {
        pub None: u8,
        #[feldane(default)]
        pub Some: u8,
        #[feldane(multiple)]
        pub Ok: Vec<u8>,
        pub Err: Option<u8>,
        pub a: u8,
        pub __field_a: u8,
    }

    #[derive(FromMeta)]
    pub enum Choice {
        __item,
        __value(u8),
        Fields {
            __errors: u8,
            __items: u8,
            __item: u8,
            __inner: u8,
            __name: u8,
            __nested: u8,
            __outer: u8,
            __data: u8,
            #[feldane(default)]
            lit: u8,
        },
    }

    #[derive(FromField)]
    #[feldane(attributes(f), forward_attrs(doc))]
    pub struct FieldNode {
        pub ident: Option<syn::Ident>,
        pub attrs: Vec<syn::Attribute>,
        pub __field: Option<u8>,
        pub __errors: Option<u8>,
        pub __attr: Option<u8>,
        pub __data: Option<u8>,
        pub __items: Option<u8>,
        pub __fwd_attrs: Option<u8>,
        pub __err: Option<u8>,
        pub __default: Option<u8>,
    }

    #[derive(FromVariant)]
    #[feldane(attributes(v), supports(unit))]
    pub struct VariantNode {
        pub ident: syn::Ident,
        pub discriminant: Option<syn::Expr>,
        pub __variant: Option<u8>,
        pub expr: Option<u8>,
        pub e: Option<u8>,
        pub __errors: Option<u8>,
    }

    #[derive(FromTypeParam)]
    #[feldane(attributes(p))]
    pub struct ParamNode {
        pub ident: syn::Ident,
        pub bounds: Vec<syn::TypeParamBound>,
        pub __type_param: Option<u8>,
        pub __errors: Option<u8>,
    }

    #[derive(FromDeriveInput)]
    #[feldane(attributes(d), forward_attrs(doc), supports(struct_any))]
    pub struct InputNode {
        pub ident: syn::Ident,
        pub attrs: Vec<syn::Attribute>,
        pub data: feldane::ast::Data<(), FieldNode>,
        pub __di: Option<u8>,
        pub __validate_body: Option<u8>,
        pub __body: Option<u8>,
        pub __fwd_attrs: Option<u8>,
        pub __attr: Option<u8>,
        pub __data: Option<u8>,
        pub __errors: Option<u8>,
        pub __default: Option<u8>,
    }

    #[derive(FromDeriveInput)]
    #[feldane(attributes(d), from_ident)]
    pub struct FromIdent {
        pub ident: syn::Ident,
        pub __default: Option<u8>,
        pub __di: Option<u8>,
    }
    impl From<syn::Ident> for FromIdent {
        fn from(ident: syn::Ident) -> Self {
            Self {
                ident,
                __default: Some(1),
                __di: None,
            }
        }
    }
}

#[test]
#[allow(non_snake_case)]
fn fields_named_like_unit_variants_or_like_generated_locals_are_read() {
    let u = clashing::Unbindable::from_meta(&meta(
        "u(None = 1, Ok = 2, Ok = 3, Err = 4, a = 5, __field_a = 6)",
    ))
    .unwrap();
    assert_eq!(
        (u.None, u.Some, u.Ok, u.Err, u.a, u.__field_a),
        (1, 0, vec![2, 3], Some(4), 5, 6)
    );
    let e = failure(clashing::Unbindable::from_meta(&meta("u(a = 5)"))).to_string();
    assert!(e.contains("Missing field `None`"), "{e}");
}

#[test]
fn fields_named_like_the_generated_locals_are_read_as_any_other() {
    use clashing::*;
    let l = Locals::from_meta(&meta(
        "l(__errors = 1, __items = 2, __item = 3, __inner = 4, __name = 5, __other = 6, __nested = 7,
           __outer = 8, __attr = 9, __data = 10, __err = 11, __fwd_attrs = 12, __default = 13,
           __len = 14, __len = 15, __val = 16, __val = 17, __value = 18, __type_fallback = 19,
           __validate_body = 20, __body = 21, __di = 22, __field = 23, __variant = 24,
           __type_param = 25, e = 26, expr = 27, lit = 28, __flatten = 29)",
    ))
    .unwrap();
    let read = [
        l.__errors,
        l.__items,
        l.__item,
        u32::from(l.__inner),
        l.__name,
        l.__other,
        l.__nested,
        l.__outer,
        l.__attr,
        l.__data,
        l.__err,
        l.__fwd_attrs,
        l.__default,
    ];
    assert_eq!(read, [1, 2, 3, 8, 5, 6, 7, 8, 9, 10, 11, 12, 13]);
    assert_eq!(l.__len, [28, 30]);
    assert_eq!(l.__val, [16, 17]);
    let read = [
        l.__value,
        l.__type_fallback,
        l.__validate_body,
        l.__body,
        l.__di,
        l.__field,
        l.__variant,
        l.__type_param,
        l.e,
        l.expr,
        l.lit,
    ];
    assert_eq!(read, [18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28]);
    assert_eq!(l.__rest.__flatten, Some(29));
    // The container default fills what is not given; errors still count.
    let l = Locals::from_meta(&meta("l(__errors = 1)")).unwrap();
    assert_eq!((l.__errors, l.__items, l.__rest.__flatten), (1, 0, None));
    let e = failure(Locals::from_meta(&meta(
        "l(__errors = 1, __errors = 2, __len = x)",
    )));
    assert_eq!(e.len(), 2, "{e}");

    let c = Choice::from_meta(&meta(
        "c(fields(__errors = 1, __items = 2, __item = 3, __inner = 4, __name = 5, __nested = 6,
                  __outer = 7, __data = 8))",
    ))
    .unwrap();
    match c {
        Choice::Fields {
            __errors,
            __items,
            __item,
            __inner,
            __name,
            __nested,
            __outer,
            __data,
            lit,
        } => {
            assert_eq!(
                [__errors, __items, __item, __inner, __name, __nested, __outer, __data, lit],
                [1, 2, 3, 4, 5, 6, 7, 8, 0]
            );
        }
        _ => panic!("not the struct variant"),
    }
    assert!(matches!(
        Choice::from_meta(&meta("c(__item)")).unwrap(),
        Choice::__item
    ));
    assert!(matches!(
        Choice::from_meta(&meta("c = \"__item\"")).unwrap(),
        Choice::__item
    ));
    assert!(matches!(
        Choice::from_meta(&meta("c(__value = 3)")).unwrap(),
        Choice::__value(3)
    ));
}

#[test]
fn outer_fields_named_like_the_generated_locals_are_read_as_any_other() {
    use clashing::*;
    let di = input(
        "#[d(__di = 1, __validate_body = 2, __body = 3, __fwd_attrs = 4)] #[doc = \"x\"]
         #[d(__attr = 5, __data = 6, __errors = 7, __default = 8)]
         struct S {
             #[f(__field = 1, __errors = 2, __attr = 3, __data = 4)]
             #[f(__items = 5, __fwd_attrs = 6, __err = 7, __default = 8)] #[doc = \"y\"]
             a: u8,
         }",
    );
    let n = InputNode::from_derive_input(&di).unwrap();
    let read = [
        n.__di,
        n.__validate_body,
        n.__body,
        n.__fwd_attrs,
        n.__attr,
        n.__data,
        n.__errors,
        n.__default,
    ];
    assert_eq!(read, [1, 2, 3, 4, 5, 6, 7, 8].map(Some));
    assert_eq!((n.ident.to_string(), n.attrs.len()), ("S".to_owned(), 1));
    let fields = n.data.take_struct().unwrap().fields;
    let f = &fields[0];
    let read = [
        f.__field,
        f.__errors,
        f.__attr,
        f.__data,
        f.__items,
        f.__fwd_attrs,
        f.__err,
        f.__default,
    ];
    assert_eq!(read, [1, 2, 3, 4, 5, 6, 7, 8].map(Some));
    assert_eq!(
        (f.ident.as_ref().unwrap().to_string(), f.attrs.len()),
        ("a".to_owned(), 1)
    );
    let e = failure(InputNode::from_derive_input(&input("enum T {}"))).to_string();
    assert!(e.contains("Unsupported shape"), "{e}");

    let item: syn::ItemEnum =
        syn::parse_str("enum E { #[v(__variant = 1, expr = 2, e = 3, __errors = 4)] A = 9 }")
            .unwrap();
    let v = VariantNode::from_variant(&item.variants[0]).unwrap();
    assert_eq!(
        [v.__variant, v.expr, v.e, v.__errors],
        [1, 2, 3, 4].map(Some)
    );
    assert_eq!(
        (v.ident.to_string(), text(v.discriminant.as_ref().unwrap())),
        ("A".to_owned(), "9".to_owned())
    );

    let param: syn::TypeParam =
        syn::parse_str("#[p(__type_param = 1, __errors = 2)] T: Copy").unwrap();
    let p = ParamNode::from_type_param(&param).unwrap();
    assert_eq!([p.__type_param, p.__errors], [1, 2].map(Some));
    assert_eq!((p.ident.to_string(), p.bounds.len()), ("T".to_owned(), 1));

    let f = FromIdent::from_derive_input(&input("#[d(__di = 2)] struct N;")).unwrap();
    assert_eq!(
        (f.ident.to_string(), f.__default, f.__di),
        ("N".to_owned(), Some(1), Some(2))
    );
}
