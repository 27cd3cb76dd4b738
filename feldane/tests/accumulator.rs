//! Collecting errors: recording, finishing, and the panic of a forgotten
//! accumulator.

mod common;

use std::panic::{catch_unwind, AssertUnwindSafe};

use common::*;
use feldane::error::ErrorKind;
use feldane::{Error, Result};

fn panic_message(payload: Box<dyn std::any::Any + Send>) -> String {
    match payload.downcast::<String>() {
        Ok(text) => *text,
        Err(payload) => payload
            .downcast::<&str>()
            .map(|s| s.to_string())
            .unwrap_or_default(),
    }
}

#[test]
fn a_fresh_accumulator_finishes_successfully() {
    assert!(Error::accumulator().finish().is_ok());
    assert_eq!(Error::accumulator().finish_with(7).unwrap(), 7);
    assert!(Error::accumulator().into_inner().is_empty());
}

#[test]
fn one_recorded_error_comes_back_unchanged() {
    let src = "x";
    let mut errors = Error::accumulator();
    errors.push(Error::missing_field("a").with_span(&meta(src)).at("inner"));
    let error = errors.finish_with("value").unwrap_err();
    assert!(matches!(error.kind(), ErrorKind::MissingField(_)));
    assert_eq!(error.locations(), ["inner"]);
    assert_error(src, &error, "Missing field `a` at inner", "x");
}

#[test]
fn handle_passes_values_and_records_errors_in_order() {
    let mut errors = Error::accumulator();
    let results: [Result<u8>; 3] = [
        Err(Error::custom("first")),
        Ok(5),
        Err(Error::custom("second")),
    ];
    let handled: Vec<Option<u8>> = results.into_iter().map(|r| errors.handle(r)).collect();
    assert_eq!(handled, [None, Some(5), None]);

    let error = errors.finish().unwrap_err();
    let ErrorKind::Multiple(members) = error.kind() else {
        panic!("{error:?}")
    };
    let shown: Vec<String> = members.iter().map(Error::to_string).collect();
    assert_eq!(shown, ["first", "second"]);
}

#[test]
fn into_inner_hands_over_the_list_and_defuses() {
    let mut errors = Error::accumulator();
    errors.push(Error::custom("a"));
    errors.extend(vec![Error::custom("b"), Error::custom("c")]);
    let list: Vec<String> = errors.into_inner().iter().map(Error::to_string).collect();
    assert_eq!(list, ["a", "b", "c"]);
}

#[test]
fn dropping_a_live_accumulator_panics_with_the_count() {
    let cases = [
        (
            0,
            "feldane::error::Accumulator dropped without being finished",
        ),
        (
            2,
            "feldane::error::Accumulator dropped without being finished. 2 errors were lost.",
        ),
    ];
    for (count, message) in cases {
        let payload = catch_unwind(|| {
            let mut errors = Error::accumulator();
            for i in 0..count {
                errors.push(Error::custom(i));
            }
            drop(errors);
        })
        .unwrap_err();
        assert_eq!(panic_message(payload), message);
    }
}

#[test]
fn dropping_while_unwinding_does_not_panic_again() {
    // A second panic during unwinding would abort the whole test binary.
    let payload = catch_unwind(AssertUnwindSafe(|| {
        let mut errors = Error::accumulator();
        errors.push(Error::custom("lost"));
        panic!("the original panic");
    }))
    .unwrap_err();
    assert_eq!(panic_message(payload), "the original panic");
}
