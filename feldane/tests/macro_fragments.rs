//! Derive inputs written by `macro_rules!`. rustc hands a derive every
//! fragment of such an item (`$m:meta`, `$p:path`, `$l:lifetime`, `$p:pat`,
//! `$b:block`, `$t:ty`, `$e:expr`, `$v:vis`, `$x:literal`) inside an
//! invisible group, and `$i:ident`, `$t:tt` and `$i:item` as bare tokens.
//! Each derive below is written by a macro that puts fragments in every
//! place feldane reads, and each test checks what the generated reader
//! reads, as the same item written out would.

#![deny(warnings)]

mod derive_support;

use std::marker::PhantomData;

use derive_support::read;
use feldane::ast::Data;
use feldane::{
    FromAttributes, FromDeriveInput, FromField, FromMeta, FromTypeParam, FromVariant, Result,
};
use quote::ToTokens;

fn text<T: ToTokens>(node: &T) -> String {
    node.to_token_stream().to_string()
}

fn double(n: u8) -> u8 {
    n * 2
}

fn seven() -> u8 {
    7
}

// ---------------------------------------------------------------------------
// The keywords of `#[feldane(...)]`: a whole keyword as a meta fragment, on
// the container, a field and a variant, and each kind of keyword value as a
// fragment of its own.

macro_rules! keywords {
    (
        container: $container:meta, $rename_all:literal;
        field: $field:meta, $rename:literal, $default_path:path, $default_expr:expr,
            $word:ident, $skip:tt, $map:path, $alias:literal;
        variant: $variant:meta, $variant_rename:literal, $variant_word:ident;
    ) => {
        #[derive(Debug, PartialEq, FromMeta)]
        #[feldane($container, rename_all = $rename_all)]
        struct Keywords {
            #[feldane($field)]
            plain: String,
            #[feldane(rename = $rename, default = $default_path)]
            by_path: u8,
            #[feldane(default = $default_expr)]
            by_expr: u8,
            #[feldane($word)]
            word: Option<u8>,
            #[feldane($skip)]
            skipped: u8,
            #[feldane(map = $map, default, alias = $alias)]
            mapped: u8,
            max_len: u8,
        }

        #[derive(Debug, PartialEq, FromMeta)]
        enum Mode {
            #[feldane($variant)]
            Fast,
            #[feldane(rename = $variant_rename)]
            Slow,
            #[feldane($variant_word)]
            Quiet,
            Tuned(u8),
        }
    };
}

keywords! {
    container: allow_unknown_fields, "camelCase";
    field: rename = "text", "bee", seven, crate::seven, default, skip, double, "old";
    variant: rename = "quick", "careful", word;
}

#[test]
fn keywords_and_their_values_read_from_fragments() {
    let k: Keywords = read(r#"opts(text = "t", maxLen = 3, old = 4, unknown = 1)"#).unwrap();
    assert_eq!(
        k,
        Keywords {
            plain: "t".into(),
            by_path: 7,
            by_expr: 7,
            word: None,
            skipped: 0,
            mapped: 8,
            max_len: 3,
        }
    );
    let given: Keywords =
        read(r#"opts(text = "t", bee = 1, byExpr = 2, word = 5, mapped = 3, maxLen = 0)"#).unwrap();
    assert_eq!(
        (given.by_path, given.by_expr, given.word, given.mapped),
        (1, 2, Some(5), 6)
    );

    let modes: Vec<Mode> = [
        "mode = \"quick\"",
        "mode = \"careful\"",
        "mode",
        "mode(tuned = 9)",
    ]
    .into_iter()
    .map(|src| read(src).unwrap())
    .collect();
    assert_eq!(modes, [Mode::Fast, Mode::Slow, Mode::Quiet, Mode::Tuned(9)]);
    // The fragment named the variant `quick`: its own name is gone.
    assert!(read::<Mode>("mode = \"fast\"").is_err());
}

// ---------------------------------------------------------------------------
// Reading functions: a path, a closure whose parameter, type and body are
// fragments, a whole closure as an expression fragment, and a closure whose
// body is a loop labelled by a lifetime fragment.

macro_rules! with_readers {
    (
        $path:path, $param:pat, $param_ty:ty, $ret:ty, $body:block, $closure:expr, $bare:pat_param,
        $label:lifetime
    ) => {
        #[derive(Debug, PartialEq, FromMeta)]
        struct Readers {
            #[feldane(with = $path)]
            by_path: u8,
            #[feldane(with = |$param: $param_ty| -> $ret $body)]
            by_closure: u8,
            #[feldane(with = $closure)]
            by_expr: u8,
            #[feldane(with = |$bare: &syn::Meta| u8::from_meta($bare).map(double), default)]
            by_bare: u8,
            #[feldane(with = |m: &syn::Meta| $label: loop { break $label u8::from_meta(m) })]
            by_loop: u8,
        }
    };
}

fn tripled(item: &syn::Meta) -> Result<u8> {
    u8::from_meta(item).map(|n| n * 3)
}

with_readers!(
    tripled,
    item,
    &syn::Meta,
    feldane::Result<u8>,
    { u8::from_meta(item).map(|n| n + 100) },
    |item: &syn::Meta| u8::from_meta(item).map(|n| n + 50),
    meta,
    'read
);

#[test]
fn reading_functions_written_by_fragments() {
    let r: Readers =
        read("opts(by_path = 2, by_closure = 2, by_expr = 2, by_bare = 2, by_loop = 2)").unwrap();
    assert_eq!(
        r,
        Readers {
            by_path: 6,
            by_closure: 102,
            by_expr: 52,
            by_bare: 4,
            by_loop: 2,
        }
    );
}

// ---------------------------------------------------------------------------
// Generics: lifetime parameters and bounds, trait bounds as paths, where
// clauses, type defaults, references, arrays and visibility, all fragments.

macro_rules! generic_options {
    (
        $vis:vis, $name:ident, $a:lifetime, $b:lifetime, $bound:path, $elem:ty, $size:ty, $len:expr,
        $bound_lit:literal
    ) => {
        #[derive(Debug, FromMeta)]
        #[feldane(bound = $bound_lit)]
        $vis struct $name<$a, $b: $a, T: $bound + $a = u8, U = $elem, const N: $size = $len>
        where
            T: $bound,
            $elem: $bound,
            $b: $a,
        {
            $vis value: T,
            #[feldane(default)]
            list: Vec<$elem>,
            #[feldane(skip)]
            fixed: [$elem; $len],
            #[feldane(skip)]
            borrowed: Option<&$a u8>,
            #[feldane(skip)]
            marker: PhantomData<(&$b U, fn(&$a T) -> &$b str, [u8; N])>,
        }
    };
}

generic_options!(pub(crate), Generic, 'a, 'b, feldane::FromMeta, u16, usize, 2, "T: feldane::FromMeta");

#[test]
fn generics_bounds_and_references_written_by_fragments() {
    let g: Generic<'_, '_, u32> = read("opts(value = 5)").unwrap();
    assert_eq!(
        (g.value, g.list, g.fixed, g.borrowed),
        (5, vec![], [0, 0], None)
    );
    let g: Generic<'_, '_> = read("opts(value = 1, list(3, 4))").unwrap();
    assert_eq!((g.value, g.list), (1, vec![3, 4]));
}

// ---------------------------------------------------------------------------
// The outer derives: `attributes(...)`, `forward_attrs(...)` and `supports`
// by fragments, the magic fields, and attributes written as `#[$meta]`.

macro_rules! outer_options {
    ($attr:path, $forward:path, $forward_meta:meta, $shape:ident, $doc:meta, $field_ty:ty) => {
        #[derive(Debug, FromDeriveInput)]
        #[feldane(
            attributes($attr),
            forward_attrs($forward, $forward_meta),
            supports($shape)
        )]
        #[$doc]
        struct Receiver {
            ident: syn::Ident,
            attrs: Vec<syn::Attribute>,
            data: Data<(), FieldReceiver>,
            #[feldane(default)]
            level: Option<u8>,
        }

        #[derive(Debug, FromField)]
        #[feldane(attributes($attr), forward_attrs($forward))]
        struct FieldReceiver {
            ident: Option<syn::Ident>,
            ty: $field_ty,
            attrs: Vec<syn::Attribute>,
            #[feldane(default)]
            level: Option<u8>,
        }

        #[derive(Debug, FromVariant)]
        #[feldane(attributes($attr))]
        struct VariantReceiver {
            ident: syn::Ident,
            #[feldane(default)]
            level: Option<u8>,
        }

        #[derive(Debug, FromTypeParam)]
        #[feldane(attributes($attr))]
        struct ParamReceiver {
            ident: syn::Ident,
            bounds: Vec<syn::TypeParamBound>,
            #[feldane(default)]
            level: Option<u8>,
        }

        #[derive(Debug, FromAttributes)]
        #[feldane(attributes($attr))]
        struct AttrReceiver {
            #[feldane(default)]
            level: Option<u8>,
        }
    };
}

outer_options!(
    my_attr,
    doc,
    allow,
    struct_named,
    doc = "Read from `my_attr`.",
    syn::Type
);

#[test]
fn outer_derives_with_attribute_names_written_by_fragments() {
    let input: syn::DeriveInput = syn::parse_quote! {
        #[my_attr(level = 1)]
        #[doc = "kept"]
        #[allow(unused)]
        #[other]
        struct Input {
            #[my_attr(level = 2)]
            #[doc = "field"]
            a: u8,
        }
    };
    let r = Receiver::from_derive_input(&input).unwrap();
    assert_eq!(
        (r.ident.to_string(), r.level),
        ("Input".to_owned(), Some(1))
    );
    let forwarded: Vec<String> = r.attrs.iter().map(text).collect();
    assert_eq!(forwarded, ["# [doc = \"kept\"]", "# [allow (unused)]"]);
    let fields = r.data.take_struct().unwrap().fields;
    assert_eq!(fields.len(), 1);
    assert_eq!(fields[0].ident.as_ref().unwrap(), "a");
    assert_eq!(fields[0].level, Some(2));
    assert_eq!(text(&fields[0].ty), "u8");
    assert_eq!(fields[0].attrs.len(), 1);
    // `supports(struct_named)` from an identifier fragment.
    let tuple: syn::DeriveInput = syn::parse_quote!(
        struct T(u8);
    );
    assert!(Receiver::from_derive_input(&tuple).is_err());

    let variant: syn::Variant = syn::parse_quote!(
        #[my_attr(level = 3)]
        V
    );
    let v = VariantReceiver::from_variant(&variant).unwrap();
    assert_eq!((v.ident.to_string(), v.level), ("V".to_owned(), Some(3)));
    let param: syn::TypeParam = syn::parse_quote!(#[my_attr(level = 4)] T: Clone);
    let p = ParamReceiver::from_type_param(&param).unwrap();
    assert_eq!(
        (p.ident.to_string(), p.level, p.bounds.len()),
        ("T".to_owned(), Some(4), 1)
    );
    let attrs: Vec<syn::Attribute> = vec![syn::parse_quote!(#[my_attr(level = 5)])];
    assert_eq!(
        AttrReceiver::from_attributes(&attrs).unwrap().level,
        Some(5)
    );
}

// ---------------------------------------------------------------------------
// A whole item as a fragment: rustc hands it over as its bare tokens.

macro_rules! item_with_derive {
    ($item:item) => {
        $item
    };
}

macro_rules! derive_on_item {
    ($item:item) => {
        #[derive(Debug, PartialEq, FromMeta)]
        $item
    };
}

item_with_derive! {
    #[derive(Debug, PartialEq, FromMeta)]
    struct Whole {
        a: u8,
    }
}

derive_on_item! {
    struct Wrapped {
        #[feldane(rename = "b")]
        a: u8,
    }
}

#[test]
fn whole_items_as_fragments() {
    assert_eq!(read::<Whole>("opts(a = 1)").unwrap(), Whole { a: 1 });
    assert_eq!(read::<Wrapped>("opts(b = 2)").unwrap(), Wrapped { a: 2 });
}

// ---------------------------------------------------------------------------
// The readers a derive generates, run by a macro (`feldane_probe::Echo`) on
// an item that `macro_rules!` wrote: the macro's user puts fragments into
// the macro's own attributes, on the item, a field and a variant (rustc
// takes no derive's attributes on a type parameter).

macro_rules! echoed_struct {
    (
        $name:ident<$l:lifetime, $param:ident>,
        $word:meta, $level:literal, $path:path, $expr:expr, $inner:meta, $tag:literal,
        $field:meta, $ty:ty
    ) => {
        #[allow(dead_code)]
        #[derive(feldane_probe::Echo)]
        #[echo($word, level = $level, path = $path, expr = $expr, inner($inner), paths($path, $path))]
        #[tag(label = $tag)]
        #[doc = $tag]
        struct $name<$l, $param> {
            #[echo($field)]
            first: &$l $param,
            #[echo(rename = $tag, skip)]
            second: $ty,
        }
    };
}

echoed_struct!(
    Echoed<'a, T>,
    flag,
    -3,
    a::b,
    1 + 2,
    name = "n",
    "t",
    rename = "one",
    Vec<u8>
);

macro_rules! echoed_enum {
    ($variant:meta, $name:expr, $whole:meta, $closure:expr) => {
        #[allow(dead_code)]
        #[derive(feldane_probe::Echo)]
        #[echo(name = $name, $whole, expr = $closure)]
        enum EchoedEnum {
            #[echo($variant)]
            A,
            #[echo(rename = $name)]
            B,
        }
    };
}

echoed_enum!(
    rename = "alpha",
    "beta",
    inner(name = "w", level = 2),
    |x: u8| x
);

#[test]
fn generated_readers_read_the_fragments_in_a_macros_attributes() {
    assert_eq!(
        Echoed::<u8>::ECHO,
        "name=-; level=-3; flag=true; path=a :: b; expr=1 + 2; inner=n/None; paths=a::b+a::b; \
         tag=t; docs=1; param T; field first=one; field second=t skip"
    );
    assert_eq!(
        EchoedEnum::ECHO,
        "name=beta; level=-; flag=false; path=-; expr=| x : u8 | x; inner=w/Some(2); paths=; tag=-; \
         docs=0; variant A=alpha; variant B=beta"
    );
}
