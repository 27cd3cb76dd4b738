//! A client of the jobserver cargo hands its build scripts (the GNU make
//! protocol): a token is one byte read from it, given back by writing the
//! same byte. On Unix, `CARGO_MAKEFLAGS` names either two inherited pipe
//! descriptors, `--jobserver-auth=R,W`, or a named pipe,
//! `--jobserver-auth=fifo:PATH`. Elsewhere, or when there is none, the
//! build script has only its own implicit token.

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

    pub fn release(&self, _token: u8) {}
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
    use std::fs::File;
    use std::io::{ErrorKind, Read, Write};
    use std::mem::ManuallyDrop;
    use std::os::unix::fs::FileTypeExt;
    use std::os::unix::io::FromRawFd;

    pub struct Client {
        // Descriptors inherited from cargo stay open when the client
        // goes: they are cargo's.
        read: ManuallyDrop<File>,
        write: ManuallyDrop<File>,
    }

    /// Whether `file` is a pipe, named or not.
    fn is_pipe(file: &File) -> bool {
        match file.metadata() {
            Ok(metadata) => metadata.file_type().is_fifo(),
            Err(_) => false,
        }
    }

    impl Client {
        pub fn from_env() -> Option<Client> {
            let flags = std::env::var("CARGO_MAKEFLAGS").ok()?;
            let auth = super::auth_arg(&flags)?;
            if let Some(path) = auth.strip_prefix("fifo:") {
                let fifo = std::fs::OpenOptions::new()
                    .read(true)
                    .write(true)
                    .open(path)
                    .ok()?;
                let write = fifo.try_clone().ok()?;
                return Some(Client {
                    read: ManuallyDrop::new(fifo),
                    write: ManuallyDrop::new(write),
                });
            }
            let comma = crate::find(auth, ",")?;
            let read = super::parse_descriptor(&auth[..comma])?;
            let write = super::parse_descriptor(&auth[comma + 1..])?;
            // SAFETY: cargo passes these descriptors open to the build
            // scripts it names them to; they are checked to be pipes
            // before any use and are never closed here (ManuallyDrop).
            let read = ManuallyDrop::new(unsafe { File::from_raw_fd(read) });
            let write = ManuallyDrop::new(unsafe { File::from_raw_fd(write) });
            if is_pipe(&read) && is_pipe(&write) {
                Some(Client { read, write })
            } else {
                None
            }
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
