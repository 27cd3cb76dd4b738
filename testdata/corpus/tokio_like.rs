//! Public types in the style of an async runtime.

pub struct JoinHandle<T> {
    raw: RawTask,
    _p: PhantomData<T>,
}

pub struct Sender<T> {
    chan: chan::Tx<T, Semaphore>,
}

pub struct Mutex<T: ?Sized> {
    s: semaphore::Semaphore,
    c: UnsafeCell<T>,
}

pub struct MutexGuard<'a, T: ?Sized> {
    lock: &'a Mutex<T>,
}

pub struct Builder {
    kind: Kind,
    worker_threads: Option<usize>,
    thread_name: std::sync::Arc<dyn Fn() -> String + Send + Sync + 'static>,
    after_start: Option<std::sync::Arc<dyn Fn() + Send + Sync>>,
    keep_alive: Option<Duration>,
}

pub enum TryRecvError {
    Empty,
    Disconnected,
}

pub struct Timeout<T> {
    #[pin]
    value: T,
    #[pin]
    delay: Sleep,
}

pub struct Interval {
    delay: Pin<Box<Sleep>>,
    period: Duration,
    missed_tick_behavior: MissedTickBehavior,
}

#[non_exhaustive]
pub enum RuntimeFlavor {
    CurrentThread,
    MultiThread,
}

pub struct LocalKey<T: 'static> {
    inner: &'static std::thread::LocalKey<RefCell<Option<T>>>,
}

pub struct Task<F: Future<Output = ()> + Send + 'static> {
    future: Mutex<Option<Pin<Box<F>>>>,
}

pub struct BoxFuture<'a, T> {
    inner: Pin<Box<dyn core::future::Future<Output = T> + Send + 'a>>,
}
