//! Every syntax form a derive input can hold.

/// A unit struct with a doc comment.
pub struct Unit;

struct UnitWithWhere<T>
where
    T: Copy;

#[derive(Debug, Clone)]
#[repr(C)]
pub(crate) struct Tuple(pub u8, pub(crate) String, pub(super) (), pub(self) [u8; 4]);

pub(in crate::a) struct TupleWhere<T>(T, Vec<T>)
where
    T: Send + 'static;

struct TupleParenVis(pub (u8, u16), pub (crate::Unit));

#[cfg_attr(feature = "x", derive(Eq))]
#[doc = "inline doc"]
#[path::to::attr = 1 + 2]
#[unsafe(no_mangle)]
#[a[bracketed]]
#[a{braced}]
struct Attrs {
    /// A documented field.
    #[serde(rename = "b", default)]
    pub a: u8,
    #[doc(hidden)]
    r#type: u8,
}

struct Types<'a, T, const N: usize> {
    path: ::std::vec::Vec<T>,
    turbofish: Vec::<T>,
    self_ty: Option<Box<Self>>,
    qualified: <T as Iterator>::Item,
    qualified_no_trait: <T>::Assoc,
    qualified_deep: <Vec<T> as a::b::IntoIterator>::IntoIter,
    fn_sugar: Box<dyn Fn(u8, &T) -> String + Send + Sync + 'a>,
    fn_mut_unit: Box<dyn FnMut()>,
    fn_once_colons: Box<dyn FnOnce::(u8) -> u8>,
    reference: &'a mut T,
    ref_static: &'static str,
    ref_ref: &&'a T,
    ptr_const: *const T,
    ptr_mut: *mut *const u8,
    slice: &'a [T],
    array: [T; N],
    array_expr: [u8; N * 2 + 1],
    array_block: [u8; { N + 1 }],
    tuple: (u8, String, ()),
    tuple_one: (u8,),
    unit: (),
    paren: &'a (dyn Fn() + Send),
    bare_fn: fn(u8, x: u16) -> !,
    bare_fn_unnamed: fn(_: u8) -> bool,
    bare_fn_unsafe: unsafe extern "C" fn(*const u8, ...) -> i32,
    bare_fn_for: for<'b> fn(&'b u8) -> &'b u8,
    bare_fn_attr: fn(#[cfg(x)] u8),
    impl_trait_boxed: Box<dyn Iterator<Item = impl Sized>>,
    dyn_hrtb: Box<dyn for<'b> Fn(&'b u8) -> &'b u8>,
    maybe_sized: Box<dyn ?Sized>,
    never: fn() -> !,
    inferred: PhantomData<fn() -> T>,
    mac: m!(x),
    mac_path: a::m![T; 2],
    mac_brace: m! { T },
    generic_args: X<'a, T, 3, { N }, Item = u8, Item: Clone + 'a>,
    gat: Box<dyn Lend<Item<'a> = &'a T>>,
    nested: Vec<Vec<Vec<u8>>>,
    shift_like: Vec<<T as Tr>::A>,
    assoc_const: X<N = 3>,
    neg_const: X<-1>,
}

union Union<T: Copy> {
    a: T,
    pub b: core::mem::ManuallyDrop<String>,
}

pub(crate) union UnionWhere<T>
where
    T: Copy,
{
    a: T,
}

enum Variants {
    Unit,
    Tuple(u8, #[attr] pub String),
    Named { a: u8, #[x] b: Vec<u8> },
    /// Documented.
    #[attr]
    WithDiscriminant = 7,
    Empty {},
    EmptyTuple(),
}

enum Empty {}

struct Raw {
    r#match: u8,
    r#async: r#struct::r#fn,
}
