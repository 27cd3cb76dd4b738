//! Views of one generic parameter as the kind it is.

/// Views a [`syn::GenericParam`] as a type, lifetime or const parameter.
///
/// Each method gives the parameter of its kind, or `None` for a parameter of
/// another kind, so that the parameters of one kind are picked out of a
/// generics list with a plain path:
///
/// ```
/// use feldane::ast::GenericParamExt;
///
/// let generics: syn::Generics = syn::parse_quote!(<'a, T: Clone, const N: usize, U>);
/// let types: Vec<&syn::TypeParam> = generics
///     .params
///     .iter()
///     .filter_map(syn::GenericParam::as_type_param)
///     .collect();
/// assert_eq!(types.len(), 2);
/// assert_eq!(types[1].ident, "U");
///
/// let first = &generics.params[0];
/// assert_eq!(first.as_lifetime_param().unwrap().lifetime.ident, "a");
/// assert!(first.as_const_param().is_none());
/// ```
pub trait GenericParamExt {
    /// The type parameter (`T: Clone`), if it is one.
    fn as_type_param(&self) -> Option<&syn::TypeParam>;

    /// The lifetime parameter (`'a: 'b`), if it is one.
    fn as_lifetime_param(&self) -> Option<&syn::LifetimeParam>;

    /// The const parameter (`const N: usize`), if it is one.
    fn as_const_param(&self) -> Option<&syn::ConstParam>;
}

impl GenericParamExt for syn::GenericParam {
    fn as_type_param(&self) -> Option<&syn::TypeParam> {
        match self {
            syn::GenericParam::Type(param) => Some(param),
            _ => None,
        }
    }

    fn as_lifetime_param(&self) -> Option<&syn::LifetimeParam> {
        match self {
            syn::GenericParam::Lifetime(param) => Some(param),
            _ => None,
        }
    }

    fn as_const_param(&self) -> Option<&syn::ConstParam> {
        match self {
            syn::GenericParam::Const(param) => Some(param),
            _ => None,
        }
    }
}
