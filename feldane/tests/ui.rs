//! Compile-fail tests: what users see from rustc when a derive rejects
//! their item.

#[test]
fn ui() {
    let cases = trybuild::TestCases::new();
    cases.compile_fail("tests/ui/from_meta_item.rs");
}
