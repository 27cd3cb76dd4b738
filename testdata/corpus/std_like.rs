//! Public types in the style of the standard library.

#[derive(Clone, Copy, PartialEq, Eq, PartialOrd, Ord, Debug, Hash)]
pub enum Option<T> {
    /// No value.
    None,
    /// Some value of type `T`.
    Some(T),
}

#[must_use = "this `Result` may be an `Err` variant, which should be handled"]
pub enum Result<T, E> {
    Ok(#[stable(feature = "rust1", since = "1.0.0")] T),
    Err(E),
}

pub struct Vec<T, A: Allocator = Global> {
    buf: RawVec<T, A>,
    len: usize,
}

pub struct HashMap<K, V, S = RandomState> {
    base: hashbrown::HashMap<K, V, S>,
}

#[repr(transparent)]
pub struct NonNull<T: ?Sized> {
    pointer: *const T,
}

pub struct PhantomData<T: ?Sized>;

pub enum Cow<'a, B: ?Sized + 'a>
where
    B: ToOwned,
{
    Borrowed(&'a B),
    Owned(<B as ToOwned>::Owned),
}

pub struct Rc<T: ?Sized, A: Allocator = Global> {
    ptr: NonNull<RcBox<T>>,
    phantom: PhantomData<RcBox<T>>,
    alloc: A,
}

pub struct Iter<'a, T: 'a> {
    ptr: NonNull<T>,
    end_or_len: *const T,
    _marker: PhantomData<&'a T>,
}

#[repr(u8)]
pub enum Ordering {
    Less = -1i8 as u8,
    Equal = 0,
    Greater = 1,
}

pub struct Duration {
    secs: u64,
    nanos: Nanoseconds,
}

pub union MaybeUninit<T> {
    uninit: (),
    value: ManuallyDrop<T>,
}

pub struct Formatter<'a> {
    flags: u32,
    fill: char,
    align: rt::Alignment,
    width: Option<usize>,
    precision: Option<usize>,
    buf: &'a mut (dyn Write + 'a),
}

pub struct Pin<Ptr> {
    pub __pointer: Ptr,
}

pub enum Bound<T> {
    Included(T),
    Excluded(T),
    Unbounded,
}

pub struct Chain<A, B> {
    a: Option<A>,
    b: Option<B>,
}

pub struct Map<I, F> {
    iter: I,
    f: F,
}

pub struct ThreadLocal {
    inner: unsafe fn(Option<&mut Option<u8>>) -> Option<&'static u8>,
}
