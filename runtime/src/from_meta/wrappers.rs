//! `Option`, `Box`, `Rc` and `Arc`: read the inner value.

use std::rc::Rc;
use std::sync::Arc;

use syn::{Expr, Lit, Meta};

use super::FromMeta;
use crate::ast::NestedMeta;
use crate::Result;

// The readers below are instantiated in the crate of every user who reads
// such a type: each hook is a match rather than a call of `Result::map`,
// which would add an instance of it (and of the wrapping function) there.
macro_rules! wrapped {
    ($read:expr, $wrap:expr) => {
        match $read {
            Ok(value) => Ok($wrap(value)),
            Err(e) => Err(e),
        }
    };
}

macro_rules! forward {
    ($wrap:expr) => {
        fn from_nested_meta(item: &NestedMeta) -> Result<Self> {
            wrapped!(FromMeta::from_nested_meta(item), $wrap)
        }

        fn from_meta(item: &Meta) -> Result<Self> {
            wrapped!(FromMeta::from_meta(item), $wrap)
        }

        fn from_word() -> Result<Self> {
            wrapped!(FromMeta::from_word(), $wrap)
        }

        fn from_list(items: &[NestedMeta]) -> Result<Self> {
            wrapped!(FromMeta::from_list(items), $wrap)
        }

        fn from_expr(expr: &Expr) -> Result<Self> {
            wrapped!(FromMeta::from_expr(expr), $wrap)
        }

        fn from_value(value: &Lit) -> Result<Self> {
            wrapped!(FromMeta::from_value(value), $wrap)
        }

        fn from_string(value: &str) -> Result<Self> {
            wrapped!(FromMeta::from_string(value), $wrap)
        }

        fn from_char(value: char) -> Result<Self> {
            wrapped!(FromMeta::from_char(value), $wrap)
        }

        fn from_bool(value: bool) -> Result<Self> {
            wrapped!(FromMeta::from_bool(value), $wrap)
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
