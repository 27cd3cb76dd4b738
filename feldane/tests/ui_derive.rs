//! Compile-fail tests of `#[derive(FromMeta)]`: the messages users see from
//! rustc, and the tokens they point at.
//! The `derive_outer_*` files do the same for the attribute-reading derives
//! (`FromDeriveInput`, `FromField`, `FromVariant`, `FromTypeParam`,
//! `FromAttributes`).

#[test]
fn derive_errors() {
    let cases = trybuild::TestCases::new();
    cases.compile_fail("tests/ui/derive_*.rs");
}
