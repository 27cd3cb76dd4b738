//! A field read `with` a function of the author's asks nothing of its type:
//! the type needs no `FromMeta` (a foreign syntax type, say), and a field
//! that is not given is missing unless it has a default.

#![deny(warnings)]

mod derive_support;

use derive_support::{at, errors_of, read};
use feldane::{FromDeriveInput, FromMeta, Result};
use syn::punctuated::Punctuated;
use syn::{Token, WherePredicate};

type Predicates = Punctuated<WherePredicate, Token![,]>;

fn parse_bounds(item: &syn::Meta) -> Result<Predicates> {
    let text = String::from_meta(item)?;
    let clause: syn::WhereClause = syn::parse_str(&format!("where {text}"))?;
    Ok(clause.predicates)
}

/// `Predicates` has no `FromMeta`: each field compiles only because nothing
/// but its function reads it.
#[derive(Debug, FromMeta)]
struct Bounds {
    #[feldane(with = parse_bounds)]
    bounds: Predicates,
    #[feldane(with = parse_bounds, default)]
    extra: Predicates,
    #[feldane(multiple, with = parse_bounds)]
    each: Vec<Predicates>,
    name: Option<String>,
}

#[test]
fn a_field_of_a_type_without_from_meta_is_read_by_its_function() {
    let b: Bounds =
        read(r#"opts(bounds = "T: Clone, U: Copy", each = "T: Send", each = "U: Sync")"#).unwrap();
    assert_eq!(b.bounds.len(), 2);
    assert!(b.extra.is_empty());
    assert_eq!(b.each.len(), 2);
    assert_eq!(b.name, None);
}

#[test]
fn a_with_field_that_is_not_given_is_missing_unless_it_has_a_default() {
    let src = r#"opts(name = "n")"#;
    assert_eq!(
        errors_of::<Bounds>(src),
        [at("Missing field `bounds`", src, "opts", 0)]
    );
}

/// A type that has `FromMeta`, and a value for an absent item, is missing
/// all the same when a function reads it: the function is its only reader.
fn parse_name(item: &syn::Meta) -> Result<Option<String>> {
    String::from_meta(item).map(|s| Some(s.to_uppercase()))
}

#[derive(Debug, FromMeta)]
struct Named {
    #[feldane(with = parse_name)]
    name: Option<String>,
}

#[test]
fn a_with_field_never_falls_back_to_its_types_absent_value() {
    assert_eq!(
        read::<Named>(r#"opts(name = "a")"#)
            .unwrap()
            .name
            .as_deref(),
        Some("A")
    );
    assert_eq!(
        errors_of::<Named>("opts()"),
        [at("Missing field `name`", "opts()", "opts", 0)]
    );
}

/// The same in an enum's struct variant and in an attribute-reading derive.
#[derive(Debug, FromMeta)]
enum Rule {
    Bound {
        #[feldane(with = parse_bounds)]
        bounds: Predicates,
    },
}

#[derive(Debug, FromDeriveInput)]
#[feldane(attributes(rules))]
struct Rules {
    #[feldane(with = parse_bounds)]
    bounds: Predicates,
}

#[test]
fn variants_and_attribute_readers_treat_with_fields_alike() {
    let Rule::Bound { bounds } = read::<Rule>(r#"rule(bound(bounds = "T: Clone"))"#).unwrap();
    assert_eq!(bounds.len(), 1);
    assert_eq!(
        errors_of::<Rule>("rule(bound())"),
        [at(
            "Missing field `bounds` at bound",
            "rule(bound())",
            "rule",
            0
        )]
    );

    let input: syn::DeriveInput =
        syn::parse_str(r#"#[rules(bounds = "T: Copy")] struct S;"#).unwrap();
    assert_eq!(Rules::from_derive_input(&input).unwrap().bounds.len(), 1);
    let input: syn::DeriveInput = syn::parse_str("#[rules()] struct S;").unwrap();
    assert_eq!(
        Rules::from_derive_input(&input).unwrap_err().to_string(),
        "Missing field `bounds`"
    );
}
