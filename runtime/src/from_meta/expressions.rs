//! Expressions: any expression, and the kinds of expression macros ask for
//! by name.
//!
//! A string literal stands for the expression written inside it:
//! `min = "MIN_CONST"` gives the path `MIN_CONST`, as `min = MIN_CONST`
//! does. Every other literal is a literal expression, and every other
//! expression is taken as it was written.

use syn::parse::Parse;
use syn::{Expr, Lit};

use super::{parse_string_contents, peel_groups, FromMeta};
use crate::{Error, Result};

/// Any expression: `x = a + b`, `x = f(1)`, `x = 5`. A string's contents
/// are parsed as the expression (`x = "a + b"` is `a + b`; a string
/// literal itself is written inside one, `x = "\"text\""`); contents that
/// do not parse fail at the literal with the parser's message.
///
/// ```
/// use feldane::FromMeta;
/// use quote::ToTokens;
///
/// let from_string = syn::Expr::from_meta(&syn::parse_quote!(min = "MIN_CONST")).unwrap();
/// let written = syn::Expr::from_meta(&syn::parse_quote!(min = MIN_CONST)).unwrap();
/// assert_eq!(from_string, written);
///
/// let path = syn::ExprPath::from_meta(&syn::parse_quote!(check = "a::b")).unwrap();
/// assert_eq!(path.to_token_stream().to_string(), "a :: b");
/// let error = syn::ExprPath::from_meta(&syn::parse_quote!(check = a())).unwrap_err();
/// assert_eq!(error.to_string(), "Unexpected type `call`");
/// ```
impl FromMeta for Expr {
    fn from_expr(expr: &Expr) -> Result<Self> {
        match peel_groups(expr) {
            Expr::Lit(lit) if matches!(lit.lit, Lit::Str(_)) => Self::from_value(&lit.lit),
            _ => Ok(expr.clone()),
        }
    }

    fn from_value(value: &Lit) -> Result<Self> {
        match value {
            Lit::Str(_) => parse_string_contents(value, Expr::parse),
            _ => Ok(Expr::Lit(syn::ExprLit {
                attrs: Vec::new(),
                lit: value.clone(),
            })),
        }
    }
}

/// The expression without the invisible groups around it.
fn peel_owned(mut expr: Expr) -> Expr {
    while let Expr::Group(group) = expr {
        expr = *group.expr;
    }
    expr
}

/// "Unexpected type `...`" naming the kind of an expression that is not of
/// the kind asked for, at its span.
fn wrong_expr_kind(other: Expr) -> Error {
    Error::unexpected_expr_type(&other)
}

macro_rules! expr_kinds {
    ($($(#[$cfg:meta])* $variant:ident => $ty:ident, $example:literal;)*) => {$(
        $(#[$cfg])*
        #[doc = concat!(
            "An expression of the one kind `syn::", stringify!($ty), "`, written as it is or ",
            "inside a string: `x = ", $example, "`. Another kind of expression fails with ",
            "\"Unexpected type `...`\" naming its kind."
        )]
        impl FromMeta for syn::$ty {
            fn from_expr(expr: &Expr) -> Result<Self> {
                match Expr::from_expr(expr).map(peel_owned) {
                    Ok(Expr::$variant(inner)) => Ok(inner),
                    Ok(other) => Err(wrong_expr_kind(other).with_span(expr)),
                    Err(e) => Err(e),
                }
            }

            fn from_value(value: &Lit) -> Result<Self> {
                match Expr::from_value(value).map(peel_owned) {
                    Ok(Expr::$variant(inner)) => Ok(inner),
                    Ok(other) => Err(wrong_expr_kind(other).with_span(value)),
                    Err(e) => Err(e),
                }
            }
        }
    )*};
}

expr_kinds! {
    #[cfg(feature = "full")]
    Array => ExprArray, "[1, 2]";
    Call => ExprCall, "f(1)";
    #[cfg(feature = "full")]
    Closure => ExprClosure, "|v| v + 1";
    Field => ExprField, "self.len";
    Lit => ExprLit, "5";
    Macro => ExprMacro, "vec![1]";
    MethodCall => ExprMethodCall, "v.len()";
    Path => ExprPath, "a::B";
    #[cfg(feature = "full")]
    Range => ExprRange, "1..5";
    Tuple => ExprTuple, "(1, 2)";
}
