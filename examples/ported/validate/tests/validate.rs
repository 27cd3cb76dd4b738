//! `#[derive(Validate)]` used for real: every failing rule is listed, with
//! the rule as it was written.

use ported_validate::Validate;

const MIN_AGE: u32 = 18;

mod limits {
    pub const MAX_AGE: u32 = 130;
}

fn no_spaces(name: &str) -> Result<(), String> {
    if name.contains(' ') {
        Err("contains a space".to_owned())
    } else {
        Ok(())
    }
}

fn lowercase(name: &str) -> Result<(), String> {
    if name.chars().any(char::is_uppercase) {
        Err("is not lowercase".to_owned())
    } else {
        Ok(())
    }
}

#[derive(Validate)]
struct Signup {
    #[validate(range(min = "MIN_AGE", max = limits::MAX_AGE))]
    age: u32,
    #[validate(length(min = 1, max = 8), custom = "no_spaces", custom = lowercase)]
    name: String,
    #[validate(length(equal = 2))]
    country: Vec<char>,
    #[validate(range(min = "-1.5 * 2.0"))]
    score: f64,
    unchecked: u8,
}

fn signup() -> Signup {
    Signup {
        age: 30,
        name: "ada".into(),
        country: vec!['u', 'k'],
        score: 0.0,
        unchecked: 0,
    }
}

#[test]
fn a_value_that_keeps_every_rule_passes() {
    assert_eq!(signup().validate(), Ok(()));
    let _ = signup().unchecked;
}

#[test]
fn every_failing_rule_is_listed_in_order() {
    let bad = Signup {
        age: 12,
        name: "Ada Lovelace".into(),
        country: vec![],
        score: -4.0,
        ..signup()
    };
    assert_eq!(
        bad.validate().unwrap_err(),
        [
            r#"`age` is 12, against range(min = "MIN_AGE", max = limits::MAX_AGE)"#,
            "`name` has length 12, against length(min = 1, max = 8)",
            "`name`: contains a space",
            "`name`: is not lowercase",
            "`country` has length 0, against length(equal = 2)",
            r#"`score` is -4.0, against range(min = "-1.5 * 2.0")"#,
        ]
    );
    let old = Signup {
        age: 131,
        ..signup()
    };
    assert_eq!(old.validate().unwrap_err().len(), 1);
}
