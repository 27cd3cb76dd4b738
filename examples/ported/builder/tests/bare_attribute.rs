//! A bare `#[builder]`, on the struct or on a field, reads as no options.

use ported_builder::Builder;

#[derive(Debug, Builder)]
#[builder]
struct Plain {
    #[builder]
    a: u8,
    #[builder]
    #[builder(default)]
    b: u8,
}

#[test]
fn a_bare_attribute_changes_nothing() {
    let plain = Plain::builder().a(1).build().unwrap();
    assert_eq!((plain.a, plain.b), (1, 0));
    assert_eq!(
        PlainBuilder::build(Plain::builder()).unwrap_err(),
        "missing field `a`"
    );
}
