//! The build script's work queue on a jobserver of its own: a pipe (or a
//! fifo) holding a few tokens, as cargo's would. Every token taken must be
//! the one given back, no more compilers may run than there are tokens,
//! and no thread may keep waiting once the work is done.
#![cfg(unix)]

#[allow(dead_code)]
#[path = "../compile/jobserver.rs"]
mod jobserver;
#[path = "../compile/queue.rs"]
mod queue;

use std::ffi::OsString;
use std::fs::File;
use std::io::Write;
use std::mem::ManuallyDrop;
use std::os::unix::io::{AsRawFd, FromRawFd};
use std::path::PathBuf;
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Mutex;
use std::time::Duration;

use jobserver::{Client, Wait};

extern "C" {
    fn pipe(fds: *mut i32) -> i32;
}

/// How many items of the current case are running, and the most at once.
static RUNNING: AtomicUsize = AtomicUsize::new(0);
static MOST: AtomicUsize = AtomicUsize::new(0);
/// The items that ran, by name.
static RAN: Mutex<Vec<String>> = Mutex::new(Vec::new());

/// An item: `[name, what, arg]`. `sleep MS`; `free FD` writes a token to
/// FD (a token the build frees while the item runs), then sleeps; `panic`.
fn work(item: &[OsString]) {
    let now = RUNNING.fetch_add(1, Ordering::SeqCst) + 1;
    MOST.fetch_max(now, Ordering::SeqCst);
    RAN.lock()
        .unwrap()
        .push(item[0].to_string_lossy().into_owned());
    let arg = || item[2].to_str().unwrap().parse::<u64>().unwrap();
    match item[1].to_str().unwrap() {
        "sleep" => std::thread::sleep(Duration::from_millis(arg())),
        "free" => {
            let fd = arg() as i32;
            // SAFETY: the case's write end, open for the whole case.
            let mut file = ManuallyDrop::new(unsafe { File::from_raw_fd(fd) });
            file.write_all(b"z").unwrap();
            std::thread::sleep(Duration::from_millis(100));
        }
        "panic" => {
            RUNNING.fetch_sub(1, Ordering::SeqCst);
            panic!("the compiler failed");
        }
        other => panic!("unknown item {other}"),
    }
    RUNNING.fetch_sub(1, Ordering::SeqCst);
}

/// The tokens in the jobserver, taken out without waiting, sorted.
fn drain(auth: &str) -> Vec<u8> {
    let counter = Client::from_auth(auth).unwrap();
    assert!(counter.can_stop_waiting());
    let mut tokens = Vec::new();
    while let Wait::Token(byte) = counter.wait(0) {
        tokens.push(byte);
    }
    tokens.sort();
    tokens
}

/// A jobserver: its argument, and the files to keep open while it is used.
fn new_jobserver(fifo: bool, dir: &std::path::Path) -> (String, Vec<File>, i32) {
    if fifo {
        let path: PathBuf = dir.join("jobserver");
        let status = std::process::Command::new("mkfifo")
            .arg(&path)
            .status()
            .unwrap();
        assert!(status.success());
        let file = std::fs::OpenOptions::new()
            .read(true)
            .write(true)
            .open(&path)
            .unwrap();
        let fd = file.as_raw_fd();
        (format!("fifo:{}", path.display()), vec![file], fd)
    } else {
        let mut fds = [0i32; 2];
        // SAFETY: two descriptors written into `fds`, owned below.
        assert_eq!(unsafe { pipe(fds.as_mut_ptr()) }, 0);
        let files = unsafe { vec![File::from_raw_fd(fds[0]), File::from_raw_fd(fds[1])] };
        (format!("{},{}", fds[0], fds[1]), files, fds[1])
    }
}

fn item(name: &str, what: &str, arg: &str) -> Vec<OsString> {
    vec![name.into(), what.into(), arg.into()]
}

#[test]
fn tokens_come_back_and_bound_the_compilers() {
    // (what the case shows, fifo, tokens in the jobserver, helper threads,
    // items as (what, arg), the most running at once where it is known,
    // items that never start, whether `run` panics: then the others start
    // at most once, else each exactly once)
    type Case = (
        &'static str,
        bool,
        &'static [u8],
        usize,
        &'static [(&'static str, &'static str)],
        Option<usize>,
        &'static [usize],
        bool,
    );
    const SLEEP: (&str, &str) = ("sleep", "100");
    let cases: &[Case] = &[
        (
            "no token: the own one does all, the helpers stop waiting",
            false,
            b"",
            3,
            &[SLEEP, SLEEP, SLEEP],
            Some(1),
            &[],
            false,
        ),
        (
            "one token: two at once, the token comes back",
            false,
            b"a",
            3,
            &[SLEEP, SLEEP, SLEEP, SLEEP],
            Some(2),
            &[],
            false,
        ),
        (
            "more tokens than items: the unneeded ones come back",
            false,
            b"abc",
            3,
            &[SLEEP, SLEEP],
            Some(2),
            &[],
            false,
        ),
        (
            "tokens as many as helpers: all run at once",
            false,
            b"ab",
            2,
            &[SLEEP, SLEEP, SLEEP],
            Some(3),
            &[],
            false,
        ),
        (
            "a token freed after the last item started goes back",
            false,
            b"",
            2,
            &[("free", "")],
            Some(1),
            &[],
            false,
        ),
        (
            "a failure: tokens back, no item starts after it",
            false,
            b"ab",
            2,
            &[
                ("sleep", "200"),
                ("panic", ""),
                ("sleep", "200"),
                SLEEP,
                SLEEP,
            ],
            None,
            &[3, 4],
            true,
        ),
        (
            "a fifo: one token, two at once, the token comes back",
            true,
            b"a",
            3,
            &[SLEEP, SLEEP, SLEEP, SLEEP],
            Some(2),
            &[],
            false,
        ),
        (
            "a fifo and a freed token",
            true,
            b"",
            1,
            &[("free", "")],
            Some(1),
            &[],
            false,
        ),
    ];
    let dir = std::env::temp_dir().join(format!("feldane-build-queue-{}", std::process::id()));
    let _ = std::fs::remove_dir_all(&dir);
    for (i, &(what, fifo, tokens, helpers, items, most, never, panics)) in cases.iter().enumerate()
    {
        let case_dir = dir.join(i.to_string());
        std::fs::create_dir_all(&case_dir).unwrap();
        let (auth, _files, write_fd) = new_jobserver(fifo, &case_dir);
        {
            let writer = Client::from_auth(&auth).unwrap();
            for &token in tokens {
                writer.release(token);
            }
        }
        RUNNING.store(0, Ordering::SeqCst);
        MOST.store(0, Ordering::SeqCst);
        RAN.lock().unwrap().clear();
        let mut list = Vec::new();
        let fd = write_fd.to_string();
        for (n, &(kind, arg)) in items.iter().enumerate() {
            let arg = if kind == "free" { fd.as_str() } else { arg };
            list.push(item(&n.to_string(), kind, arg));
        }
        let client = Client::from_auth(&auth).unwrap();
        assert!(client.can_stop_waiting(), "{what}");
        let result = std::panic::catch_unwind(move || queue::run(client, list, helpers, work));
        assert_eq!(result.is_err(), panics, "{what}");

        let mut expected: Vec<u8> = tokens.to_vec();
        if items.iter().any(|&(kind, _)| kind == "free") {
            expected.push(b'z');
        }
        expected.sort();
        assert_eq!(drain(&auth), expected, "tokens after: {what}");
        if let Some(most) = most {
            assert_eq!(MOST.load(Ordering::SeqCst), most, "most at once: {what}");
        }
        let ran = RAN.lock().unwrap().clone();
        for n in 0..items.len() {
            let times = ran.iter().filter(|name| **name == n.to_string()).count();
            let right = if never.contains(&n) {
                times == 0
            } else if panics {
                times <= 1
            } else {
                times == 1
            };
            assert!(right, "item {n} ran {times} times: {what}");
        }
    }
    let _ = std::fs::remove_dir_all(&dir);
}

#[test]
fn jobservers_that_are_not_pipes_are_refused() {
    let file = File::open("Cargo.toml").unwrap();
    let fd = file.as_raw_fd();
    for auth in [
        format!("{fd},{fd}"),
        "fifo:/nonexistent/jobserver".to_owned(),
        "-1,2".to_owned(),
        "3".to_owned(),
    ] {
        assert!(Client::from_auth(&auth).is_none(), "{auth}");
    }
}
