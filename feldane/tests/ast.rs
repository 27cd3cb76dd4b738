//! The body model: styles, fields and data, their operations, and reading
//! them from the syntax tree with the outer readers.

mod common;

use common::*;
use feldane::ast::{Data, Fields, Style};
use feldane::{
    Error, FromAttributes, FromDeriveInput, FromField, FromGenerics, FromTypeParam, FromVariant,
    Result,
};
use quote::ToTokens;

fn body(src: &str) -> syn::Data {
    parse::<syn::DeriveInput>(src).data
}

fn struct_fields(src: &str) -> syn::Fields {
    match body(src) {
        syn::Data::Struct(data) => data.fields,
        _ => panic!("{src} is no struct"),
    }
}

#[test]
fn shapes_of_struct_bodies() {
    // (input, style, number of fields, newtype, unit, struct)
    let cases = [
        ("struct S(u8);", Style::Tuple, 1, true, false, false),
        ("struct S(u8, u8);", Style::Tuple, 2, false, false, false),
        ("struct S();", Style::Tuple, 0, false, false, false),
        ("struct S;", Style::Unit, 0, false, true, false),
        ("struct S {}", Style::Struct, 0, false, false, true),
        ("struct S { a: u8 }", Style::Struct, 1, false, false, true),
    ];
    for (src, style, len, newtype, unit, is_struct) in cases {
        let fields = Fields::<syn::Field>::try_from(&struct_fields(src)).unwrap();
        assert_eq!(fields.style, style, "{src}");
        assert_eq!(Style::from(&struct_fields(src)), style, "{src}");
        assert_eq!(fields.len(), len, "{src}");
        assert_eq!(fields.is_empty(), len == 0, "{src}");
        assert_eq!(
            (fields.is_newtype(), fields.is_unit(), fields.is_struct()),
            (newtype, unit, is_struct),
            "{src}"
        );
        assert_eq!(fields.is_tuple(), style == Style::Tuple, "{src}");

        let empty = Fields::<()>::empty_from(&struct_fields(src));
        assert_eq!(
            (empty.style, empty.len(), empty.span().is_none()),
            (style, 0, true),
            "{src}"
        );
    }
    assert!(Style::Unit.is_unit() && Style::Struct.is_struct() && Style::Tuple.is_tuple());
    assert_ne!(Style::Tuple, Style::Struct);
}

#[test]
fn empty_skeletons_of_bodies() {
    let data = Data::<(), ()>::try_empty_from(&body("enum E { A, B(u8) }")).unwrap();
    assert_eq!(data, Data::Enum(vec![]));
    let data = Data::<(), ()>::try_empty_from(&body("struct S(u8, u16);")).unwrap();
    assert_eq!(data, Data::Struct(Fields::new(Style::Tuple, vec![])));

    let error = Data::<(), ()>::try_empty_from(&body("union U { a: u8 }")).unwrap_err();
    assert_eq!(error.to_string(), "Unions are not supported");
    assert!(!error.has_span());
}

#[test]
fn mapping_keeps_style_and_span() {
    let src = "struct S { a: u8, b: u16 }";
    let fields = Fields::<syn::Field>::try_from(&struct_fields(src)).unwrap();
    assert_span(src, fields.span().unwrap(), "{ a: u8, b: u16 }");

    let by_ref = fields.as_ref();
    assert_eq!(
        (by_ref.style, by_ref.span().is_some()),
        (Style::Struct, true)
    );
    let names = fields.clone().map(|f| f.ident.unwrap().to_string());
    assert_eq!(names.fields, ["a", "b"]);
    assert_eq!(names.style, Style::Struct);
    assert_span(src, names.span().unwrap(), "{ a: u8, b: u16 }");
    assert_eq!(
        names.iter().map(String::as_str).collect::<Vec<_>>(),
        ["a", "b"]
    );
    assert_eq!((&names).into_iter().count(), 2);
    assert_eq!(
        names.clone().split(),
        (Style::Struct, vec!["a".to_string(), "b".to_string()])
    );

    let tuple_src = "struct S(u8);";
    let tuple = Fields::<syn::Field>::try_from(&struct_fields(tuple_src)).unwrap();
    assert_span(tuple_src, tuple.span().unwrap(), "(u8)");
    assert!(Fields::<syn::Field>::try_from(&struct_fields("struct S;"))
        .unwrap()
        .span()
        .is_none());
    assert_eq!(
        Fields::<u8>::from(Style::Unit),
        Fields::new(Style::Unit, vec![])
    );
}

#[test]
fn mapping_data_touches_only_its_own_kind() {
    let enum_data: Data<u8, u8> = Data::Enum(vec![1, 2]);
    let struct_data: Data<u8, u8> = Data::Struct(Fields::new(Style::Tuple, vec![3]));

    assert_eq!(
        enum_data.clone().map_struct_fields(|f| f * 10),
        Data::Enum(vec![1, 2])
    );
    assert_eq!(
        struct_data.clone().map_enum_variants(|v| v * 10),
        Data::Struct(Fields::new(Style::Tuple, vec![3]))
    );
    assert_eq!(
        enum_data.clone().map_enum_variants(|v| v * 10),
        Data::Enum(vec![10, 20])
    );
    assert_eq!(
        struct_data.clone().map_struct_fields(|f| f * 10),
        Data::Struct(Fields::new(Style::Tuple, vec![30]))
    );
    assert_eq!(enum_data.as_ref(), Data::Enum(vec![&1, &2]));
    assert_eq!(struct_data.as_ref().take_struct().unwrap().fields, [&3]);
    assert!(enum_data.is_enum() && struct_data.is_struct());
    assert_eq!(enum_data.take_enum(), Some(vec![1, 2]));
    assert_eq!(struct_data.take_enum(), None);
}

/// Reads a field's name; a field whose name starts with `bad` fails without
/// a span, one whose type is `Bad` fails at its type.
#[derive(Debug)]
struct Named(String);

impl FromField for Named {
    fn from_field(field: &syn::Field) -> Result<Self> {
        let name = field
            .ident
            .as_ref()
            .map_or(String::new(), ToString::to_string);
        if name.starts_with("bad") {
            return Err(Error::custom("bad name"));
        }
        if field.ty.to_token_stream().to_string() == "Bad" {
            return Err(Error::custom("bad type").with_span(&field.ty));
        }
        Ok(Named(name))
    }
}

/// Reads a variant's name; a variant named `Bad` fails, and so does every
/// field of the variant that `Named` rejects.
#[derive(Debug)]
struct Variant(String, Fields<Named>);

impl FromVariant for Variant {
    fn from_variant(variant: &syn::Variant) -> Result<Self> {
        let mut errors = Error::accumulator();
        if variant.ident == "Bad" {
            errors.push(Error::custom("bad variant"));
        }
        let fields = errors.handle(Fields::try_from(&variant.fields));
        errors.finish_with(Variant(
            variant.ident.to_string(),
            fields.unwrap_or(Style::Unit.into()),
        ))
    }
}

#[test]
fn reading_fields_collects_every_error_at_its_field() {
    let src = "struct S { ok: u8, bad_one: u8, other: Bad, bad_two: u8 }";
    let error = Fields::<Named>::try_from(&struct_fields(src)).unwrap_err();
    let leaves = error.into_vec();
    assert_eq!(leaves.len(), 3);
    assert_error(src, &leaves[0], "bad name at bad_one", "bad_one");
    assert_error(src, &leaves[1], "bad type at other", "Bad");
    assert_error(src, &leaves[2], "bad name at bad_two", "bad_two");

    let src = "struct S(u8, Bad);";
    let error = Fields::<Named>::try_from(&struct_fields(src)).unwrap_err();
    assert_error(src, &error, "bad type at 1", "Bad");

    let fields = Fields::<Named>::try_from(&struct_fields("struct S { a: u8, b: u8 }")).unwrap();
    assert_eq!(
        fields.iter().map(|f| f.0.as_str()).collect::<Vec<_>>(),
        ["a", "b"]
    );
}

#[test]
fn reading_data_collects_every_variant_error_at_its_variant() {
    let src = "enum E { A, Bad, C { bad_x: u8 }, D(u8) }";
    let error = Data::<Variant, Named>::try_from(&body(src)).unwrap_err();
    let leaves = error.into_vec();
    assert_eq!(leaves.len(), 2);
    assert_error(src, &leaves[0], "bad variant at Bad", "Bad");
    assert_error(src, &leaves[1], "bad name at C/bad_x", "bad_x");

    let src = "enum E { A, B(u8) }";
    let data = Data::<Variant, Named>::try_from(&body(src)).unwrap();
    let variants = data.take_enum().unwrap();
    assert_eq!(
        variants.iter().map(|v| v.0.as_str()).collect::<Vec<_>>(),
        ["A", "B"]
    );
    assert!(variants[1].1.is_newtype());

    let data = Data::<Variant, Named>::try_from(&body("struct S { a: u8 }")).unwrap();
    assert_eq!(data.take_struct().unwrap().fields[0].0, "a");

    let src = "union U { a: u8 }";
    let error = Data::<Variant, Named>::try_from(&body(src)).unwrap_err();
    assert_error(src, &error, "Unions are not supported", "union");
}

#[test]
fn the_syntax_trees_own_types_read_themselves() {
    let input: syn::DeriveInput = parse("#[a] struct S<T: Clone> { x: T }");
    assert_eq!(syn::DeriveInput::from_derive_input(&input).unwrap(), input);
    assert_eq!(
        syn::Generics::from_generics(&input.generics).unwrap(),
        input.generics
    );
    assert_eq!(
        Vec::<syn::Attribute>::from_attributes(&input.attrs).unwrap(),
        input.attrs
    );
    let syn::Data::Struct(data) = &input.data else {
        unreachable!()
    };
    let field = data.fields.iter().next().unwrap();
    assert_eq!(&syn::Field::from_field(field).unwrap(), field);
    let syn::GenericParam::Type(param) = &input.generics.params[0] else {
        unreachable!()
    };
    assert_eq!(&syn::TypeParam::from_type_param(param).unwrap(), param);

    let variants =
        Data::<syn::Variant, syn::Field>::try_from(&body("enum E { A(u8), B }")).unwrap();
    assert_eq!(variants.take_enum().unwrap()[1].ident, "B");

    <()>::from_derive_input(&input).unwrap();
    <()>::from_generics(&input.generics).unwrap();
    <()>::from_attributes(&input.attrs).unwrap();
    <()>::from_field(field).unwrap();
    <()>::from_type_param(param).unwrap();
    <()>::from_variant(&parse("A")).unwrap();
}

#[test]
fn generic_params_are_viewed_as_their_kind() {
    use feldane::ast::GenericParamExt;

    let generics: syn::Generics = parse("<'a: 'b, 'b, T: Clone, const N: usize, U = u8>");
    let names = |params: Vec<String>| params.join(" ");
    let types = generics
        .params
        .iter()
        .filter_map(syn::GenericParam::as_type_param)
        .map(|p| p.ident.to_string())
        .collect();
    let lifetimes = generics
        .params
        .iter()
        .filter_map(syn::GenericParam::as_lifetime_param)
        .map(|p| p.lifetime.ident.to_string())
        .collect();
    let consts = generics
        .params
        .iter()
        .filter_map(syn::GenericParam::as_const_param)
        .map(|p| p.ident.to_string())
        .collect();
    assert_eq!(names(types), "T U");
    assert_eq!(names(lifetimes), "a b");
    assert_eq!(names(consts), "N");
    // Each view refuses the other two kinds.
    for param in &generics.params {
        let views = [
            param.as_type_param().is_some(),
            param.as_lifetime_param().is_some(),
            param.as_const_param().is_some(),
        ];
        assert_eq!(views.iter().filter(|v| **v).count(), 1, "{param:?}");
    }
}
