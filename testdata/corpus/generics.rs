//! Generic parameters and where clauses.

struct Tricky<'a, 'b: 'a, T: ?Sized + Fn(&'a T) -> U + 'a, const N: usize = 3, U = Vec<[u8; N]>> {
    a: &'a T,
    b: &'b [U; N],
}

struct Hrtb<T, F>
where
    for<'a> F: Fn(&'a T) -> &'a T,
    for<'a, 'b> &'a T: PartialEq<&'b T>,
    <T as Iterator>::Item: Clone + Send,
    T: Iterator,
    'static: 'static,
    Vec<T>: Default,
    [T; 2]: Sized,
    T::Item: Copy,
{
    t: T,
    f: F,
}

struct Defaults<T = u8, U: Clone = String, const B: bool = true, const C: char = 'x'> {
    t: T,
    u: U,
}

struct ConstDefaults<const N: usize = { 1 + 2 }, const M: i32 = -1, const K: usize = N> {
    a: [u8; N],
}

struct AttrParams<#[may_dangle] 'a, #[may_dangle] T: 'a, #[cfg(x)] const N: usize> {
    a: &'a [T; N],
}

struct Lifetimes<'a, 'b, 'c: 'a + 'b, 'd: 'c,> {
    a: &'a &'b &'c &'d (),
}

struct Bounds<T: Clone + Default + for<'a> From<&'a str>, U: (Clone) + ?Sized, V: 'static + Send,>(T, Box<U>, V);

struct EmptyBounds<T:, U: = u8>(T, U);

struct WhereTrailing<T>
where
    T: Clone,
{
    t: T,
}

struct WhereEmpty<T>
where
{
    t: T,
}

enum EnumGenerics<'a, T: 'a + ?Sized, E = ()>
where
    E: std::error::Error,
{
    Ok(&'a T),
    Err(E),
}

struct ImplTraitInBound<T: Iterator<Item: Clone>> {
    t: T,
}

struct Precise<T> {
    f: fn() -> Box<dyn Iterator<Item = T> + 'static>,
}
