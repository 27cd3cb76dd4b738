//! `feldane-expand FILE`: prints what each feldane derive in a Rust file
//! expands to (through rustfmt when it is on `PATH`) and the errors it
//! reports as `file:line:col: error: message`. Exit status: 0 expanded
//! cleanly, 1 errors reported, 2 bad input. `feldane-expand --help` lists
//! the options.
//!
//! The tool is written in C++ beside the engine; this `main` hands it the
//! command line.

use std::ffi::{c_char, c_int, CString, OsString};
use std::process::ExitCode;

// The engine the tool's parts call into.
use feldane_engine as _;

extern "C" {
    /// The tool's `main`, in `feldane_expand/command_line.cpp`.
    fn feldane_expand_tool_main(argc: c_int, argv: *mut *mut c_char) -> c_int;
}

/// Gives SIGPIPE back its default action, which Rust's runtime sets to
/// "ignore": a C++ program dies quietly when the pipe it writes to closes
/// (`feldane-expand big.rs | head`), and so does this one.
#[cfg(unix)]
fn restore_sigpipe() {
    extern "C" {
        fn signal(signum: c_int, handler: usize) -> usize;
    }
    const SIGPIPE: c_int = 13;
    const SIG_DFL: usize = 0;
    // SAFETY: resetting a signal to its default action, before any other
    // thread runs.
    unsafe {
        signal(SIGPIPE, SIG_DFL);
    }
}

/// The bytes of an argument as the C++ side reads it: the raw bytes on
/// Unix, UTF-8 elsewhere.
fn arg_bytes(arg: OsString) -> Vec<u8> {
    #[cfg(unix)]
    {
        use std::os::unix::ffi::OsStringExt;
        arg.into_vec()
    }
    #[cfg(not(unix))]
    {
        arg.to_string_lossy().into_owned().into_bytes()
    }
}

fn main() -> ExitCode {
    #[cfg(unix)]
    restore_sigpipe();
    let mut args = Vec::new();
    for arg in std::env::args_os() {
        match CString::new(arg_bytes(arg)) {
            Ok(arg) => args.push(arg),
            Err(_) => {
                eprintln!("error: an argument holds a NUL byte");
                return ExitCode::from(2);
            }
        }
    }
    let mut argv: Vec<*mut c_char> = args.iter().map(|arg| arg.as_ptr().cast_mut()).collect();
    argv.push(std::ptr::null_mut());
    let argc = c_int::try_from(args.len()).expect("fewer arguments than c_int::MAX");
    // SAFETY: `argv` holds `argc` pointers to NUL-terminated strings that
    // outlive the call, then a null pointer, as `main` receives them; the
    // tool only reads them.
    let status = unsafe { feldane_expand_tool_main(argc, argv.as_mut_ptr()) };
    ExitCode::from(u8::try_from(status).unwrap_or(2))
}
