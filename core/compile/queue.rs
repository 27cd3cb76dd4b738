//! The unity files' compilers run as a work queue on job tokens: the
//! build script's own token works through the files one after another,
//! costliest first, and each further token taken from the jobserver while
//! files are left joins in. A thread that waits for a token stops waiting
//! once no file is left to start, and one whose token comes only then
//! gives it back at once, so that a token cargo frees late neither holds
//! up the build script nor is kept from the crates cargo builds beside
//! it.
//!
//! Needs a jobserver whose waiting can stop (`Client::can_stop_waiting`);
//! `build.rs` starts a compiler per file on a blocking wait elsewhere.

use std::ffi::OsString;
use std::sync::atomic::{AtomicBool, AtomicUsize, Ordering};

use super::jobserver::{Client, Wait};

/// How long a waiting thread waits for a token before it looks again
/// whether a file is left: the longest the build script waits for its
/// threads once the last file has started.
const WAIT_MS: i32 = 10;

/// What the threads share: left to live as long as the process.
struct Queue {
    jobserver: Client,
    items: Vec<Vec<OsString>>,
    /// The next item to start (past the end once all have started).
    next: AtomicUsize,
    /// Set when an item's work panics: no further item starts.
    failed: AtomicBool,
    work: fn(&[OsString]),
}

/// Does `work` on each of `items`, in their order, on the build script's
/// own token and on up to `helpers` tokens of `jobserver`, each token
/// given back when no item is left for it, also when `work` panics. Every
/// thread is waited for; a panic of `work` then goes on (the first
/// thread's, in the order of the threads), no item starting after it.
pub fn run(jobserver: Client, items: Vec<Vec<OsString>>, helpers: usize, work: fn(&[OsString])) {
    let queue: &'static Queue = Box::leak(Box::new(Queue {
        jobserver,
        items,
        next: AtomicUsize::new(0),
        failed: AtomicBool::new(false),
        work,
    }));
    let mut threads = Vec::with_capacity(helpers + 1);
    threads.push(std::thread::spawn(move || work_through(queue)));
    for _ in 0..helpers {
        threads.push(std::thread::spawn(move || help(queue)));
    }
    join_all(threads);
}

/// Waits for every thread of `threads`; the first of them to have
/// panicked, in their order, then panics on.
pub fn join_all(mut threads: Vec<std::thread::JoinHandle<()>>) {
    let mut failure = None;
    while !threads.is_empty() {
        if let (Err(panic), None) = (threads.remove(0).join(), &failure) {
            failure = Some(panic);
        }
    }
    if let Some(panic) = failure {
        std::panic::resume_unwind(panic);
    }
}

impl Queue {
    /// Whether no item is left to start.
    fn drained(&self) -> bool {
        self.failed.load(Ordering::SeqCst) || self.next.load(Ordering::SeqCst) >= self.items.len()
    }
}

/// Works through the items left, on a token this thread holds.
fn work_through(queue: &'static Queue) {
    loop {
        if queue.failed.load(Ordering::SeqCst) {
            return;
        }
        let i = queue.next.fetch_add(1, Ordering::SeqCst);
        if i >= queue.items.len() {
            return;
        }
        let _stop = StopOnPanic { queue };
        (queue.work)(&queue.items[i]);
    }
}

/// A helper thread: waits for a token while items are left, then works
/// on it.
fn help(queue: &'static Queue) {
    while !queue.drained() {
        match queue.jobserver.wait(WAIT_MS) {
            Wait::Token(byte) => {
                let _token = Token { queue, byte };
                work_through(queue);
                return;
            }
            Wait::Timeout => {}
            // The other threads do the work.
            Wait::Failed => return,
        }
    }
}

/// A token taken from the jobserver, given back when it goes, whether
/// its thread ends or unwinds.
struct Token {
    queue: &'static Queue,
    byte: u8,
}

impl Drop for Token {
    fn drop(&mut self) {
        self.queue.jobserver.release(self.byte);
    }
}

/// Stops the queue when the work it guards unwinds.
struct StopOnPanic {
    queue: &'static Queue,
}

impl Drop for StopOnPanic {
    fn drop(&mut self) {
        if std::thread::panicking() {
            self.queue.failed.store(true, Ordering::SeqCst);
        }
    }
}
