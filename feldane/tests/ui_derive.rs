//! Compile-fail tests of `#[derive(FromMeta)]`: the messages users see from
//! rustc, and the tokens they point at.

#[test]
fn derive_errors() {
    let cases = trybuild::TestCases::new();
    cases.compile_fail("tests/ui/derive_*.rs");
}
