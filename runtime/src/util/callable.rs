//! A function given by path or as a closure.

use proc_macro2::TokenStream;
use quote::ToTokens;
use syn::Expr;

use crate::from_meta::peel_groups;
use crate::{Error, FromMeta, Result};

/// A function given as an option value: a path, `with = my_fn`, or a
/// closure, `with = |v| v.clone()`.
///
/// Its tokens are the expression as written, ready to be called in
/// generated code.
///
/// ```
/// use feldane::{util::Callable, FromMeta};
///
/// assert!(Callable::from_meta(&syn::parse_quote!(with = my_fn)).is_ok());
/// assert!(Callable::from_meta(&syn::parse_quote!(with = |v| v + 1)).is_ok());
/// assert!(Callable::from_meta(&syn::parse_quote!(with = my_fn())).is_err());
/// ```
#[derive(Clone)]
#[cfg_attr(feature = "extra-traits", derive(Debug, PartialEq, Eq, Hash))]
pub struct Callable {
    expr: Expr,
}

impl Callable {
    /// The path or closure expression.
    pub fn as_expr(&self) -> &Expr {
        &self.expr
    }
}

impl AsRef<Expr> for Callable {
    fn as_ref(&self) -> &Expr {
        &self.expr
    }
}

impl From<syn::ExprPath> for Callable {
    fn from(path: syn::ExprPath) -> Self {
        Callable {
            expr: Expr::Path(path),
        }
    }
}

impl From<syn::ExprClosure> for Callable {
    fn from(closure: syn::ExprClosure) -> Self {
        Callable {
            expr: Expr::Closure(closure),
        }
    }
}

impl From<Callable> for Expr {
    fn from(callable: Callable) -> Expr {
        callable.expr
    }
}

impl ToTokens for Callable {
    fn to_tokens(&self, tokens: &mut TokenStream) {
        self.expr.to_tokens(tokens);
    }
}

/// A path or closure expression; any other expression fails with
/// "Unexpected type `...`" naming its kind and saying what was expected:
/// "Unexpected type `lit`. Expected a path or a closure.".
impl FromMeta for Callable {
    fn from_expr(expr: &Expr) -> Result<Self> {
        match peel_groups(expr) {
            inner @ (Expr::Path(_) | Expr::Closure(_)) => Ok(Callable {
                expr: inner.clone(),
            }),
            other => Err(Error::unexpected_expr_type(other).expected("a path or a closure")),
        }
    }
}
