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
    flags
        .split_whitespace()
        .filter_map(|arg| {
            arg.strip_prefix("--jobserver-auth=")
                .or_else(|| arg.strip_prefix("--jobserver-fds="))
        })
        .next_back()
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
            let (read, write) = auth.split_once(',')?;
            let read: i32 = read.parse().ok()?;
            let write: i32 = write.parse().ok()?;
            if read < 0 || write < 0 {
                return None;
            }
            // SAFETY: cargo passes these descriptors open to the build
            // scripts it names them to; they are checked to be pipes
            // before any use and are never closed here (ManuallyDrop).
            let read = ManuallyDrop::new(unsafe { File::from_raw_fd(read) });
            let write = ManuallyDrop::new(unsafe { File::from_raw_fd(write) });
            let is_pipe = |file: &File| file.metadata().is_ok_and(|m| m.file_type().is_fifo());
            (is_pipe(&read) && is_pipe(&write)).then_some(Client { read, write })
        }

        /// Waits for a token, the byte read; `None` when the jobserver
        /// fails.
        pub fn acquire(&self) -> Option<u8> {
            let mut byte = [0u8];
            loop {
                match (&*self.read).read(&mut byte) {
                    Ok(1) => return Some(byte[0]),
                    Ok(_) => return None,
                    Err(e) if e.kind() == ErrorKind::Interrupted => {}
                    // A pipe left non-blocking by another client.
                    Err(e) if e.kind() == ErrorKind::WouldBlock => {
                        std::thread::sleep(std::time::Duration::from_millis(5));
                    }
                    Err(_) => return None,
                }
            }
        }

        /// Gives a token back.
        pub fn release(&self, token: u8) {
            // A token that cannot be given back is lost to the build
            // for its rest; nothing better can be done about it here.
            let _ = (&*self.write).write_all(&[token]);
        }
    }
}
