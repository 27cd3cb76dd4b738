//! `#[record]` used for real, next to serde's derives: the keys agree with
//! serde's, adapters show the values, and fields are left out as asked.

use std::fmt;

use ported_record::record;
use serde::Serialize;

/// Shows a number in hexadecimal.
struct Hex(u32);

impl From<u32> for Hex {
    fn from(value: u32) -> Self {
        Hex(value)
    }
}

impl fmt::Display for Hex {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "{:#x}", self.0)
    }
}

#[record]
#[derive(Serialize)]
struct Account {
    #[serde(rename = "userName")]
    name: String,
    #[record(as = "Hex")]
    #[serde(default)]
    flags: u32,
    #[record(skip_if)]
    #[serde(skip_serializing_if = "String::is_empty")]
    note: String,
    #[record(skip_if = "Vec::is_empty", as = "Count")]
    tags: Vec<String>,
    #[serde(skip)]
    cache: u8,
    #[record(skip)]
    secret: String,
}

/// Shows how many elements a list has.
struct Count(usize);

impl From<Vec<String>> for Count {
    fn from(list: Vec<String>) -> Self {
        Count(list.len())
    }
}

impl fmt::Display for Count {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        write!(f, "{} item(s)", self.0)
    }
}

fn account(note: &str, tags: &[&str]) -> Account {
    Account {
        name: "ada".into(),
        flags: 255,
        note: note.into(),
        tags: tags.iter().map(|t| t.to_string()).collect(),
        cache: 0,
        secret: "s".into(),
    }
}

#[test]
fn fields_become_pairs_as_the_options_say() {
    let full = account("hi", &["a", "b"]);
    assert_eq!(
        full.to_record(),
        [
            ("userName", "ada".to_owned()),
            ("flags", "0xff".to_owned()),
            ("note", "hi".to_owned()),
            ("tags", "2 item(s)".to_owned()),
        ]
    );
    let bare = account("", &[]);
    assert_eq!(
        bare.to_record(),
        [("userName", "ada".to_owned()), ("flags", "0xff".to_owned())]
    );
    let _ = (full.cache, full.secret);
}

#[test]
fn the_names_agree_with_serde() {
    let json = serde_json::to_value(account("hi", &["a"])).unwrap();
    let serde_keys: Vec<&str> = json
        .as_object()
        .unwrap()
        .keys()
        .map(String::as_str)
        .filter(|key| *key != "secret")
        .collect();
    let mut record_keys: Vec<&str> = account("hi", &["a"])
        .to_record()
        .iter()
        .map(|(key, _)| *key)
        .collect();
    record_keys.sort_unstable();
    assert_eq!(serde_keys, record_keys);
}

#[record(method = "to_pairs")]
struct Renamed<T: fmt::Display> {
    value: T,
    r#type: &'static str,
}

#[test]
fn the_method_name_is_an_argument_and_generics_are_kept() {
    let renamed = Renamed {
        value: 1.5,
        r#type: "t",
    };
    assert_eq!(
        renamed.to_pairs(),
        [("value", "1.5".to_owned()), ("type", "t".to_owned())]
    );
}
