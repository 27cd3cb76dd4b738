//! `Option`, `Box`, `Rc` and `Arc`: read the inner value.

use std::rc::Rc;
use std::sync::Arc;

use syn::{Expr, Lit, Meta};

use super::FromMeta;
use crate::ast::NestedMeta;
use crate::Result;

macro_rules! forward {
    ($wrap:expr) => {
        fn from_nested_meta(item: &NestedMeta) -> Result<Self> {
            FromMeta::from_nested_meta(item).map($wrap)
        }

        fn from_meta(item: &Meta) -> Result<Self> {
            FromMeta::from_meta(item).map($wrap)
        }

        fn from_word() -> Result<Self> {
            FromMeta::from_word().map($wrap)
        }

        fn from_list(items: &[NestedMeta]) -> Result<Self> {
            FromMeta::from_list(items).map($wrap)
        }

        fn from_expr(expr: &Expr) -> Result<Self> {
            FromMeta::from_expr(expr).map($wrap)
        }

        fn from_value(value: &Lit) -> Result<Self> {
            FromMeta::from_value(value).map($wrap)
        }

        fn from_string(value: &str) -> Result<Self> {
            FromMeta::from_string(value).map($wrap)
        }

        fn from_char(value: char) -> Result<Self> {
            FromMeta::from_char(value).map($wrap)
        }

        fn from_bool(value: bool) -> Result<Self> {
            FromMeta::from_bool(value).map($wrap)
        }
    };
}

/// Whatever `T` accepts, as `Some`. A field of this type that was not given
/// is `None` rather than missing.
impl<T: FromMeta> FromMeta for Option<T> {
    forward!(Some);

    fn from_none() -> Option<Self> {
        Some(None)
    }
}

/// Whatever `T` accepts, boxed.
impl<T: FromMeta> FromMeta for Box<T> {
    forward!(Box::new);

    fn from_none() -> Option<Self> {
        T::from_none().map(Box::new)
    }
}

/// Whatever `T` accepts, in an `Rc`.
impl<T: FromMeta> FromMeta for Rc<T> {
    forward!(Rc::new);

    fn from_none() -> Option<Self> {
        T::from_none().map(Rc::new)
    }
}

/// Whatever `T` accepts, in an `Arc`.
impl<T: FromMeta> FromMeta for Arc<T> {
    forward!(Arc::new);

    fn from_none() -> Option<Self> {
        T::from_none().map(Arc::new)
    }
}
