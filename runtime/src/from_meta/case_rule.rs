//! The case rules of `rename_all`.

use super::FromMeta;
use crate::{Error, Result};

/// A rule for renaming identifiers, as offered by a `rename_all` option.
///
/// Field names are taken to be written in snake_case and variant names in
/// PascalCase; [`apply_to_field`](Self::apply_to_field) and
/// [`apply_to_variant`](Self::apply_to_variant) convert from those forms.
/// The rule is read from one of the strings "lowercase", "PascalCase",
/// "camelCase", "snake_case", "SCREAMING_SNAKE_CASE" and "kebab-case".
///
/// ```
/// use feldane::util::CaseRule;
///
/// assert_eq!(CaseRule::CamelCase.apply_to_field("max_len"), "maxLen");
/// assert_eq!(CaseRule::KebabCase.apply_to_variant("ReadWrite"), "read-write");
/// ```
#[derive(Debug, Clone, Copy, PartialEq, Eq, Hash, Default)]
pub enum CaseRule {
    /// Names stay as they are.
    #[default]
    None,
    /// `lowercase`.
    LowerCase,
    /// `PascalCase`.
    PascalCase,
    /// `camelCase`.
    CamelCase,
    /// `snake_case`.
    SnakeCase,
    /// `SCREAMING_SNAKE_CASE`.
    ScreamingSnakeCase,
    /// `kebab-case`.
    KebabCase,
}

impl CaseRule {
    /// Every rule that can be named, in the order they are matched.
    pub const NAMED: [CaseRule; 6] = [
        CaseRule::LowerCase,
        CaseRule::PascalCase,
        CaseRule::CamelCase,
        CaseRule::SnakeCase,
        CaseRule::ScreamingSnakeCase,
        CaseRule::KebabCase,
    ];

    /// The name by which the rule is written, e.g. "camelCase"; "none" for
    /// [`CaseRule::None`].
    pub fn name(self) -> &'static str {
        match self {
            CaseRule::None => "none",
            CaseRule::LowerCase => "lowercase",
            CaseRule::PascalCase => "PascalCase",
            CaseRule::CamelCase => "camelCase",
            CaseRule::SnakeCase => "snake_case",
            CaseRule::ScreamingSnakeCase => "SCREAMING_SNAKE_CASE",
            CaseRule::KebabCase => "kebab-case",
        }
    }

    /// Converts a field name, written in snake_case.
    pub fn apply_to_field(self, name: &str) -> String {
        match self {
            CaseRule::None | CaseRule::LowerCase | CaseRule::SnakeCase => name.to_owned(),
            CaseRule::PascalCase => field_to_pascal(name),
            CaseRule::CamelCase => lower_first(&field_to_pascal(name)),
            CaseRule::ScreamingSnakeCase => name.to_ascii_uppercase(),
            CaseRule::KebabCase => underscores_to_dashes(name),
        }
    }

    /// Converts a variant name, written in PascalCase.
    pub fn apply_to_variant(self, name: &str) -> String {
        match self {
            CaseRule::None | CaseRule::PascalCase => name.to_owned(),
            CaseRule::LowerCase => name.to_ascii_lowercase(),
            CaseRule::CamelCase => lower_first(name),
            CaseRule::SnakeCase => variant_to_snake(name),
            CaseRule::ScreamingSnakeCase => variant_to_snake(name).to_ascii_uppercase(),
            CaseRule::KebabCase => underscores_to_dashes(&variant_to_snake(name)),
        }
    }
}

/// Drops every `_` and uppercases the first character and every character
/// that followed a `_`.
fn field_to_pascal(name: &str) -> String {
    let mut out = String::with_capacity(name.len());
    let mut capitalize = true;
    for c in name.chars() {
        if c == '_' {
            capitalize = true;
        } else if capitalize {
            out.push(c.to_ascii_uppercase());
            capitalize = false;
        } else {
            out.push(c);
        }
    }
    out
}

/// Puts `_` before every uppercase letter but the first, and lowercases.
fn variant_to_snake(name: &str) -> String {
    let mut out = String::with_capacity(name.len() + 4);
    let mut first = true;
    for c in name.chars() {
        if !first && c.is_uppercase() {
            out.push('_');
        }
        out.push(c.to_ascii_lowercase());
        first = false;
    }
    out
}

/// Every `_` replaced by `-`.
fn underscores_to_dashes(name: &str) -> String {
    let mut out = String::with_capacity(name.len());
    for c in name.chars() {
        out.push(if c == '_' { '-' } else { c });
    }
    out
}

fn lower_first(name: &str) -> String {
    let mut chars = name.chars();
    match chars.next() {
        Some(first) => first.to_ascii_lowercase().to_string() + chars.as_str(),
        None => String::new(),
    }
}

/// One of the six rule names, exactly; "none" is not accepted. Another
/// string is an unknown value with the closest rule name as a hint, or all
/// six when none is close.
impl FromMeta for CaseRule {
    fn from_string(value: &str) -> Result<Self> {
        let mut names = Vec::with_capacity(CaseRule::NAMED.len());
        for rule in &CaseRule::NAMED {
            if rule.name() == value {
                return Ok(*rule);
            }
            names.push(rule.name());
        }
        Err(Error::unknown_value_with_alts(value, &names))
    }
}
