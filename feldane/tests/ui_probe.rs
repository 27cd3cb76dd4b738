//! Compile-fail tests of a macro built on feldane (`feldane_probe`): the
//! errors its derived readers report at run time, as the macro's users see
//! them from rustc.

#[test]
fn reader_errors() {
    let cases = trybuild::TestCases::new();
    cases.compile_fail("tests/ui_probe/*.rs");
}
