//! The errors `#[record]` reports, with their exact messages and spans.

#[test]
fn ui() {
    trybuild::TestCases::new().compile_fail("tests/ui/*.rs");
}
