//! A client of the jobserver cargo hands its build scripts (the GNU make
//! protocol): a token is one byte read from it, given back by writing the
//! same byte. On Unix, `CARGO_MAKEFLAGS` names either two inherited pipe
//! descriptors, `--jobserver-auth=R,W`, or a named pipe,
//! `--jobserver-auth=fifo:PATH`. Elsewhere, or when there is none, the
//! build script has only its own implicit token.
//!
//! Waiting for a token can stop (`wait`) where the pipe opens again for
//! reading as a file description of the client's own, made non-blocking
//! without touching cargo's: through `/proc/self/fd` on Linux, by its path
//! for a named pipe; `poll` then waits for a byte a while at a time.
//! (Declared here, as the build script depends on no crate.)

#[cfg(unix)]
pub use unix::Client;

/// The byte written for the build script's own token, as GNU make
/// writes its tokens.
pub const IMPLICIT: u8 = b'+';

#[cfg(not(unix))]
pub struct Client;

#[cfg(not(unix))]
impl Client {
    pub fn from_env() -> Option<Client> {
        None
    }

    pub fn acquire(&self) -> Option<u8> {
        None
    }

    pub fn can_stop_waiting(&self) -> bool {
        false
    }

    pub fn wait(&self, _timeout_ms: i32) -> Wait {
        Wait::Failed
    }

    pub fn release(&self, _token: u8) {}
}

/// What waiting a while for a token brought.
#[cfg_attr(not(unix), allow(dead_code))]
pub enum Wait {
    /// A token, the byte read: it goes back with `release`.
    Token(u8),
    /// None yet.
    Timeout,
    /// The jobserver failed, or cannot be waited for so.
    Failed,
}

/// Where the first comma of `text` is.
#[cfg_attr(not(unix), allow(dead_code))]
fn find_comma(text: &str) -> Option<usize> {
    let bytes = text.as_bytes();
    let mut at = 0;
    while at < bytes.len() {
        if bytes[at] == b',' {
            return Some(at);
        }
        at += 1;
    }
    None
}

/// The last jobserver argument of make flags, as make itself reads them.
#[cfg_attr(not(unix), allow(dead_code))]
pub fn auth_arg(flags: &str) -> Option<&str> {
    let mut last = None;
    for arg in flags.split_whitespace() {
        if let Some(auth) = arg.strip_prefix("--jobserver-auth=") {
            last = Some(auth);
        } else if let Some(auth) = arg.strip_prefix("--jobserver-fds=") {
            last = Some(auth);
        }
    }
    last
}

/// A decimal number, `+` allowed before it, as `str::parse` reads an
/// unsigned one (written out: the parser's generic code costs the build
/// script more to compile than all of this file).
pub fn parse_number(text: &str) -> Option<u64> {
    let digits = text.strip_prefix('+').unwrap_or(text).as_bytes();
    if digits.is_empty() {
        return None;
    }
    let mut value: u64 = 0;
    for &digit in digits {
        if !digit.is_ascii_digit() {
            return None;
        }
        value = value
            .checked_mul(10)?
            .checked_add(u64::from(digit - b'0'))?;
    }
    Some(value)
}

/// A file descriptor as `str::parse::<i32>` reads it, negative ones
/// refused (`-0` is 0).
#[cfg_attr(not(unix), allow(dead_code))]
fn parse_descriptor(text: &str) -> Option<i32> {
    let (negative, digits) = match text.strip_prefix('-') {
        Some(digits) => (true, digits),
        None => (false, text),
    };
    if negative && digits.starts_with('+') {
        return None;
    }
    match parse_number(digits)? {
        0 => Some(0),
        _ if negative => None,
        n if n <= i32::MAX as u64 => Some(n as i32),
        _ => None,
    }
}

#[cfg(unix)]
mod unix {
    use std::fs::{File, OpenOptions};
    use std::io::{ErrorKind, Read, Write};
    use std::mem::ManuallyDrop;
    use std::os::unix::fs::{FileTypeExt, OpenOptionsExt};
    use std::os::unix::io::{AsRawFd, FromRawFd};

    use super::Wait;

    pub struct Client {
        // Descriptors inherited from cargo stay open when the client
        // goes: they are cargo's.
        read: ManuallyDrop<File>,
        write: ManuallyDrop<File>,
        /// The same pipe opened again for reading, non-blocking (a file
        /// description of this client's own, so that cargo's descriptors
        /// and other clients of the pipe keep blocking); `None` where the
        /// system gives no way to open it so.
        polled: Option<File>,
    }

    /// Whether `file` is a pipe, named or not.
    fn is_pipe(file: &File) -> bool {
        match file.metadata() {
            Ok(metadata) => metadata.file_type().is_fifo(),
            Err(_) => false,
        }
    }

    /// `O_NONBLOCK` of the systems whose value is known here.
    #[cfg(all(
        any(target_os = "linux", target_os = "android"),
        any(target_arch = "mips", target_arch = "mips64")
    ))]
    const O_NONBLOCK: Option<i32> = Some(0x80);
    #[cfg(all(
        any(target_os = "linux", target_os = "android"),
        any(target_arch = "sparc", target_arch = "sparc64")
    ))]
    const O_NONBLOCK: Option<i32> = Some(0x4000);
    #[cfg(all(
        any(target_os = "linux", target_os = "android"),
        not(any(
            target_arch = "mips",
            target_arch = "mips64",
            target_arch = "sparc",
            target_arch = "sparc64"
        ))
    ))]
    const O_NONBLOCK: Option<i32> = Some(0o4000);
    #[cfg(any(
        target_os = "macos",
        target_os = "ios",
        target_os = "freebsd",
        target_os = "netbsd",
        target_os = "openbsd",
        target_os = "dragonfly"
    ))]
    const O_NONBLOCK: Option<i32> = Some(4);
    #[cfg(not(any(
        target_os = "linux",
        target_os = "android",
        target_os = "macos",
        target_os = "ios",
        target_os = "freebsd",
        target_os = "netbsd",
        target_os = "openbsd",
        target_os = "dragonfly"
    )))]
    const O_NONBLOCK: Option<i32> = None;

    /// `poll(2)`'s entry for one descriptor.
    #[repr(C)]
    struct PollFd {
        fd: i32,
        events: i16,
        revents: i16,
    }
    const POLLIN: i16 = 1;
    #[cfg(any(target_os = "linux", target_os = "android"))]
    type PollCount = std::os::raw::c_ulong;
    #[cfg(not(any(target_os = "linux", target_os = "android")))]
    type PollCount = std::os::raw::c_uint;
    extern "C" {
        fn poll(fds: *mut PollFd, count: PollCount, timeout_ms: i32) -> i32;
    }

    /// `path` opened for reading without blocking, where `O_NONBLOCK` is
    /// known; a fifo opens so even with no writer.
    fn open_non_blocking(path: &str) -> Option<File> {
        let file = OpenOptions::new()
            .read(true)
            .custom_flags(O_NONBLOCK?)
            .open(path)
            .ok()?;
        if is_pipe(&file) {
            Some(file)
        } else {
            None
        }
    }

    /// A token read from `polled` (non-blocking) if one is there, the
    /// jobserver's failure, or `None` when no byte is there yet.
    fn read_now(polled: &File) -> Option<Wait> {
        let mut byte = [0u8];
        match (&*polled).read(&mut byte) {
            Ok(1) => Some(Wait::Token(byte[0])),
            // No writer: the jobserver has gone.
            Ok(_) => Some(Wait::Failed),
            Err(e) => match e.kind() {
                ErrorKind::WouldBlock | ErrorKind::Interrupted => None,
                _ => Some(Wait::Failed),
            },
        }
    }

    impl Client {
        pub fn from_env() -> Option<Client> {
            let flags = std::env::var("CARGO_MAKEFLAGS").ok()?;
            Client::from_auth(super::auth_arg(&flags)?)
        }

        /// The client of a jobserver argument: `R,W` or `fifo:PATH`.
        pub fn from_auth(auth: &str) -> Option<Client> {
            if let Some(path) = auth.strip_prefix("fifo:") {
                let fifo = OpenOptions::new().read(true).write(true).open(path).ok()?;
                let write = fifo.try_clone().ok()?;
                return Some(Client {
                    read: ManuallyDrop::new(fifo),
                    write: ManuallyDrop::new(write),
                    polled: open_non_blocking(path),
                });
            }
            let comma = super::find_comma(auth)?;
            let read = super::parse_descriptor(&auth[..comma])?;
            let write = super::parse_descriptor(&auth[comma + 1..])?;
            // SAFETY: cargo passes these descriptors open to the build
            // scripts it names them to; they are checked to be pipes
            // before any use and are never closed here (ManuallyDrop).
            let read = ManuallyDrop::new(unsafe { File::from_raw_fd(read) });
            let write = ManuallyDrop::new(unsafe { File::from_raw_fd(write) });
            if !is_pipe(&read) || !is_pipe(&write) {
                return None;
            }
            // Linux names every open descriptor under /proc/self/fd; what
            // opens there is a new file description of the same pipe.
            let mut polled = None;
            if cfg!(any(target_os = "linux", target_os = "android")) {
                let mut path = String::from("/proc/self/fd/");
                path.push_str(&read.as_raw_fd().to_string());
                polled = open_non_blocking(&path);
            }
            Some(Client {
                read,
                write,
                polled,
            })
        }

        /// Whether `wait` is there: waiting for a token can stop.
        pub fn can_stop_waiting(&self) -> bool {
            self.polled.is_some()
        }

        /// Waits for a token, the byte read; `None` when the jobserver
        /// fails.
        pub fn acquire(&self) -> Option<u8> {
            let mut byte = [0u8];
            loop {
                match (&*self.read).read(&mut byte) {
                    Ok(1) => return Some(byte[0]),
                    Ok(_) => return None,
                    Err(e) => match e.kind() {
                        ErrorKind::Interrupted => {}
                        // A pipe left non-blocking by another client.
                        ErrorKind::WouldBlock => {
                            std::thread::sleep(std::time::Duration::from_millis(5));
                        }
                        _ => return None,
                    },
                }
            }
        }

        /// Waits for a token at most about `timeout_ms` milliseconds (see
        /// `can_stop_waiting`; without it, `Failed` at once).
        pub fn wait(&self, timeout_ms: i32) -> Wait {
            let Some(polled) = &self.polled else {
                return Wait::Failed;
            };
            // Read first: a token may be there already.
            if let Some(read) = read_now(polled) {
                return read;
            }
            let mut entry = PollFd {
                fd: polled.as_raw_fd(),
                events: POLLIN,
                revents: 0,
            };
            // SAFETY: one valid entry, for the call only. A failure
            // (EINTR) is a timeout: the caller asks again.
            unsafe { poll(&mut entry, 1, timeout_ms) };
            // Another client may take the byte first: then no token yet.
            read_now(polled).unwrap_or(Wait::Timeout)
        }

        /// Gives a token back.
        pub fn release(&self, token: u8) {
            // A token that cannot be given back is lost to the build
            // for its rest; nothing better can be done about it here.
            // (`write_all`, written out for its one byte.)
            loop {
                match (&*self.write).write(&[token]) {
                    Err(e) if e.kind() == ErrorKind::Interrupted => {}
                    _ => return,
                }
            }
        }
    }
}
