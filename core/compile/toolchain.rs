//! The C++ compiler, archiver and standard library for the target, found
//! in the environment the way C and C++ build scripts of Rust crates
//! commonly find them, so that a build set up for those builds this one
//! too:
//!
//! - the compiler: `CXX_<target>`, `CXX_<target_with_underscores>`,
//!   `HOST_CXX` (or `TARGET_CXX` when cross compiling), `CXX`, the first
//!   one set; else `cl.exe` for an MSVC target; else, when cross
//!   compiling to Linux or MinGW, the target's prefixed GCC
//!   (`aarch64-linux-gnu-g++`, `x86_64-w64-mingw32-g++`, ...) if it is on
//!   `PATH`; else the first of `c++`, `g++` and `clang++` on `PATH`
//!   (`clang++` first on Apple targets and the BSDs, whose compiler it is);
//! - extra flags: `CXXFLAGS_<target>`, ..., `CXXFLAGS`, the first one set,
//!   split at white space, after the engine's own flags;
//! - the archiver: `AR_<target>`, ..., `AR`; else `lib.exe` for MSVC; else
//!   the prefixed `ar` of a prefixed GCC; else `ar` or `llvm-ar`;
//! - the C++ standard library to link: `CXXSTDLIB_<target>`, ...,
//!   `CXXSTDLIB` (empty for none); else none for MSVC, `c++` on Apple
//!   targets, FreeBSD and OpenBSD, `c++_shared` on Android, `stdc++`
//!   elsewhere.
//!
//! Every variable read is named to cargo (`rerun-if-env-changed`), so that
//! changing one builds the engine again.
//!
//! Written, like the rest of the build script, in plain loops over a few
//! types: every cold build compiles it before the engine, and each generic
//! adapter, closure or `format!` is more code for rustc to make.

use std::ffi::{OsStr, OsString};
use std::path::{Path, PathBuf};
use std::process::{Command, Stdio};

use super::{cargo, cat, fail, find, io_failure};

/// What the engine asks of the machine, said wherever the compiler is
/// missing or fails.
pub const NEEDS: &str = "feldane's engine is written in C++: building it needs a C++20 compiler, \
     GCC 11 or newer, Clang 14 or newer, or MSVC 19.30 (Visual Studio 2022) or newer. \
     Install one, or set CXX to the compiler to use (for example CXX=g++-12 or CXX=clang++)";

/// The target as cargo describes it to build scripts.
struct Target {
    triple: String,
    cross: bool,
    os: String,
    env: String,
    arch: String,
    vendor: String,
    windows: bool,
}

/// A variable of cargo's, empty when it is not set.
fn env_or_empty(name: &str) -> String {
    std::env::var(name).unwrap_or_default()
}

/// Whether the comma-separated `list` holds `word`.
fn listed(list: &str, word: &str) -> bool {
    let mut rest = list;
    loop {
        let end = find(rest, ",").unwrap_or(rest.len());
        if &rest[..end] == word {
            return true;
        }
        if end == rest.len() {
            return false;
        }
        rest = &rest[end + 1..];
    }
}

/// `a == b` with ASCII letters of either case alike.
fn same_ignoring_case(a: &str, b: &str) -> bool {
    if a.len() != b.len() {
        return false;
    }
    let (a, b) = (a.as_bytes(), b.as_bytes());
    for i in 0..a.len() {
        if !a[i].eq_ignore_ascii_case(&b[i]) {
            return false;
        }
    }
    true
}

impl Target {
    fn from_env() -> Target {
        let triple = env_or_empty("TARGET");
        Target {
            cross: triple != env_or_empty("HOST"),
            os: env_or_empty("CARGO_CFG_TARGET_OS"),
            env: env_or_empty("CARGO_CFG_TARGET_ENV"),
            arch: env_or_empty("CARGO_CFG_TARGET_ARCH"),
            vendor: env_or_empty("CARGO_CFG_TARGET_VENDOR"),
            windows: listed(&env_or_empty("CARGO_CFG_TARGET_FAMILY"), "windows"),
            triple,
        }
    }

    fn is_msvc(&self) -> bool {
        self.env == "msvc"
    }

    fn is_apple(&self) -> bool {
        self.vendor == "apple"
    }

    /// The value of the first of `NAME_<target>`,
    /// `NAME_<target_with_underscores>`, `HOST_NAME` (`TARGET_NAME` when
    /// cross compiling) and `NAME` that is set, even to nothing; each one
    /// read is named to cargo.
    fn var_or_empty(&self, name: &str) -> Option<String> {
        let kind = if self.cross { "TARGET_" } else { "HOST_" };
        let mut underscored = String::new();
        for c in self.triple.chars() {
            underscored.push(if c == '-' { '_' } else { c });
        }
        let keys = [
            cat(&[name, "_", &self.triple]),
            cat(&[name, "_", &underscored]),
            cat(&[kind, name]),
            name.to_owned(),
        ];
        for key in &keys {
            cargo("rerun-if-env-changed", key);
            if let Ok(value) = std::env::var(key) {
                return Some(value);
            }
        }
        None
    }

    /// Like `var_or_empty`, a value set to nothing (or blanks) counting as
    /// none.
    fn var(&self, name: &str) -> Option<String> {
        match self.var_or_empty(name) {
            Some(value) if !value.trim().is_empty() => Some(value),
            _ => None,
        }
    }

    /// The prefix of the target's own GCC when cross compiling, where the
    /// prefixed names are the convention: `<arch>-linux-<env>` on Linux,
    /// `<arch>-w64-mingw32` for MinGW.
    fn gnu_prefix(&self) -> Option<String> {
        if !self.cross || self.is_apple() || self.is_msvc() {
            return None;
        }
        let arch = &self.triple[..find(&self.triple, "-").unwrap_or(self.triple.len())];
        let arch = if arch.starts_with("arm") {
            "arm"
        } else if arch.starts_with("riscv64") {
            "riscv64"
        } else if arch.starts_with("riscv32") {
            "riscv32"
        } else if arch == "i586" || arch == "i686" {
            "i686"
        } else {
            arch
        };
        if self.os == "linux" {
            let abi = &self.triple[find(&self.triple, "-linux-")? + "-linux-".len()..];
            Some(cat(&[arch, "-linux-", abi]))
        } else if self.windows && self.env == "gnu" {
            Some(cat(&[arch, "-w64-mingw32"]))
        } else {
            None
        }
    }
}

/// How the compiler takes its arguments. (Tested with `matches!`: a
/// derived `PartialEq` costs the build script's compile more than it
/// saves.)
pub enum Style {
    /// GCC and Clang: `-c`, `-o`, `-O1`.
    Gnu,
    /// MSVC's `cl.exe` and `clang-cl`: `/c`, `/Fo`, `/O1`.
    Msvc,
}

/// The compiler, archiver and libraries that build the engine.
pub struct Toolchain {
    pub style: Style,
    /// The compiler, with the first arguments of its variable (a
    /// wrapper's compiler: `CXX="ccache g++"`).
    compiler: Vec<OsString>,
    /// The user's extra flags, after the engine's own.
    extra_flags: Vec<OsString>,
    archiver: Vec<OsString>,
    stdlib: Option<String>,
    /// The oldest macOS to run on, when `MACOSX_DEPLOYMENT_TARGET` says.
    macos_version: Option<String>,
    /// Whether the compiler takes `-ffold-simple-inlines` (GCC 12 and
    /// newer), as `check` finds.
    folds_simple_inlines: bool,
    target: Target,
}

/// The flag that has GCC fold calls of `std::move`, `std::forward`,
/// `std::addressof` and `std::as_const` away at -O0 too (see
/// `Toolchain::compile_command`).
const FOLD_SIMPLE_INLINES: &str = "-ffold-simple-inlines";

impl Toolchain {
    /// Finds the toolchain for the target cargo builds for; stops the
    /// build, saying what is needed, where there is none.
    pub fn find() -> Toolchain {
        let target = Target::from_env();
        let prefix = target.gnu_prefix();
        let (compiler, prefixed) = match target.var("CXX") {
            Some(value) => (split_words(&value), false),
            None => default_compiler(&target, prefix.as_deref()),
        };
        let style = style_of(&compiler);
        let extra_flags = match target.var("CXXFLAGS") {
            Some(value) => split_words(&value),
            None => Vec::new(),
        };
        let archiver = match target.var("AR") {
            Some(value) => split_words(&value),
            None => default_archiver(
                &target,
                matches!(style, Style::Msvc),
                if prefixed { prefix.as_deref() } else { None },
            ),
        };
        let stdlib = match target.var_or_empty("CXXSTDLIB") {
            Some(value) if value.trim().is_empty() => None,
            Some(value) => Some(value.trim().to_owned()),
            None => default_stdlib(&target).map(str::to_owned),
        };
        let mut macos_version = None;
        if target.os == "macos" {
            cargo("rerun-if-env-changed", "MACOSX_DEPLOYMENT_TARGET");
            macos_version = std::env::var("MACOSX_DEPLOYMENT_TARGET").ok();
        }
        Toolchain {
            style,
            compiler,
            extra_flags,
            archiver,
            stdlib,
            macos_version,
            folds_simple_inlines: false,
            target,
        }
    }

    /// The compiler's name, for messages.
    pub fn program(&self) -> String {
        self.compiler[0].to_string_lossy().into_owned()
    }

    /// Stops the build, saying what the engine needs, when the compiler
    /// cannot be started at all; before the compilers start side by side,
    /// so that the message comes once.
    ///
    /// A compiler that takes GCC's arguments is started on an empty C++
    /// file to preprocess with `-ffold-simple-inlines`: the flag is passed
    /// on only when that succeeds without a word, so that a compiler that
    /// does not know it (Clang, GCC before 12) is never given it. The probe
    /// takes about 20 ms where `--version` took 5.
    pub fn check(&mut self) {
        let gnu = matches!(self.style, Style::Gnu);
        let mut probe = command(&self.compiler);
        if gnu {
            probe
                .arg(FOLD_SIMPLE_INLINES)
                .arg("-E")
                .arg("-x")
                .arg("c++")
                .arg("-");
        }
        probe.stdin(Stdio::null()).stdout(Stdio::null());
        match probe.output() {
            Ok(output) => {
                self.folds_simple_inlines =
                    gnu && output.status.success() && output.stderr.is_empty();
            }
            Err(e) => fail_to_start(&self.program(), &e),
        }
    }

    /// The command line compiling `source` (C++20, warnings on, no debug
    /// information) into `object` at optimization `level`, what follows
    /// `-O` (`"1"`, `"g"`; MSVC has only `/O1` and `/O2`), with `include`
    /// on the header path: the program, then its arguments.
    ///
    /// `-ffold-simple-inlines`, where the compiler takes it (GCC 12 and
    /// newer, see `check`), has GCC compile a call of `std::move`,
    /// `std::forward`, `std::addressof` or `std::as_const` as the cast it
    /// is at -O0 as well: otherwise each of their instances is a function
    /// of its own, called (217 in the engine's -O0 unity file of a build
    /// with -j2). That file then compiled in 0.91 times the CPU (quartiles
    /// 0.85 and 0.95, 41 of 48 paired runs below 1; g++ 12) into 4 % less
    /// machine code. At -Og and above GCC folds them anyway (the object is
    /// the same byte for byte).
    ///
    /// No other flag pays (g++ 12 on the engine's unity files, CPU
    /// seconds, medians of paired runs): `--param ggc-min-expand=100
    /// --param ggc-min-heapsize=262144` took 0.99 times the CPU at -Og
    /// (quartiles 0.92 and 1.06, 32 runs), with `-fno-rtti` besides 1.02
    /// times (0.93 and 1.17); `-fno-threadsafe-statics` changes no code,
    /// no function-local static of the engine needing a guard; on the -O0
    /// file `-pipe` took 1.00 times (9 runs; at -Og 1.00 too),
    /// `-fvisibility-inlines-hidden` 1.01 (21 runs, the same machine code)
    /// and `-w` 0.99 (21 runs). `-fno-stack-protector` would change
    /// nothing where GCC enables no protector by default, as Debian's does
    /// not. (Clang warns about the `--param`s.)
    pub fn compile_command(
        &self,
        level: &str,
        include: &Path,
        source: &Path,
        object: &Path,
    ) -> Vec<OsString> {
        let mut line = Vec::new();
        push_all(&mut line, &self.compiler);
        let mut arg = |text: &str| line.push(OsString::from(text));
        match self.style {
            Style::Gnu => {
                arg(&cat(&["-O", level]));
                if self.folds_simple_inlines {
                    arg(FOLD_SIMPLE_INLINES);
                }
                arg("-ffunction-sections");
                arg("-fdata-sections");
                if !self.target.windows {
                    arg("-fPIC");
                }
                if !self.target.is_apple() {
                    if self.target.arch == "x86_64" {
                        arg("-m64");
                    } else if self.target.arch == "x86" {
                        arg("-m32");
                    }
                }
                if self.target.cross && self.is_clang() {
                    arg(&cat(&["--target=", &self.target.triple]));
                }
                if let Some(version) = &self.macos_version {
                    arg(&cat(&["-mmacosx-version-min=", version]));
                }
                arg("-std=c++20");
                arg("-Wall");
                arg("-Wextra");
                arg("-I");
                line.push(include.into());
                push_all(&mut line, &self.extra_flags);
                line.push("-c".into());
                line.push(source.into());
                line.push("-o".into());
                line.push(object.into());
            }
            Style::Msvc => {
                let level = if level == "2" || level == "3" {
                    "2"
                } else {
                    "1"
                };
                // The C runtime Rust links: static with `crt-static`.
                let static_crt = listed(&env_or_empty("CARGO_CFG_TARGET_FEATURE"), "crt-static");
                arg("-nologo");
                arg(if static_crt { "-MT" } else { "-MD" });
                arg(&cat(&["-O", level]));
                arg("-std:c++20");
                arg("-EHsc");
                arg("-W4");
                line.push(joined("-I", include));
                push_all(&mut line, &self.extra_flags);
                line.push("-c".into());
                line.push(source.into());
                line.push(joined("-Fo", object));
            }
        }
        line
    }

    /// Archives `objects`, in this order, into the static library `name` in
    /// `dir`, and names it and the C++ standard library to cargo.
    pub fn archive(&self, dir: &Path, name: &str, objects: &[PathBuf]) {
        // The name rustc looks for: `name.lib` for MSVC, else `libname.a`.
        let library = if self.target.is_msvc() {
            dir.join(cat(&[name, ".lib"]))
        } else {
            dir.join(cat(&["lib", name, ".a"]))
        };
        // Made afresh: `ar` adds to an archive that is there.
        let _ = std::fs::remove_file(&library);
        let mut archive = command(&self.archiver);
        if self.archiver_is_lib() {
            archive.arg("-nologo").arg(joined("-out:", &library));
        } else {
            archive.arg("crs").arg(&library);
        }
        for object in objects {
            archive.arg(object);
        }
        let program = self.archiver[0].to_string_lossy();
        match archive.output() {
            Ok(output) if output.status.success() => {}
            Ok(output) => fail(&cat(&[
                "the archiver `",
                &program,
                "` failed (",
                &output.status.to_string(),
                ") on feldane's engine:\n",
                &String::from_utf8_lossy(&output.stdout),
                &String::from_utf8_lossy(&output.stderr),
            ])),
            Err(e) => fail(&cat(&[
                "cannot run the archiver `",
                &program,
                "` for feldane's engine: ",
                &e.to_string(),
                ". Install one (ar, llvm-ar, or lib.exe with MSVC), or set AR to it",
            ])),
        }
        cargo(
            "rustc-link-search",
            &cat(&["native=", &dir.to_string_lossy()]),
        );
        cargo("rustc-link-lib", &cat(&["static=", name]));
        if let Some(stdlib) = &self.stdlib {
            cargo("rustc-link-lib", stdlib);
        }
    }

    fn is_clang(&self) -> bool {
        for word in &self.compiler {
            if find(stem(word), "clang").is_some() {
                return true;
            }
        }
        false
    }

    /// Whether the archiver is MSVC's `lib.exe` (or `llvm-lib`), which
    /// takes arguments of its own; any other is taken to be an `ar`.
    fn archiver_is_lib(&self) -> bool {
        let stem = stem(&self.archiver[0]);
        same_ignoring_case(stem, "lib") || stem.ends_with("-lib")
    }
}

/// A command line as a command to run: `line[0]` with the rest as its
/// arguments.
pub fn command(line: &[OsString]) -> Command {
    let mut command = Command::new(&line[0]);
    for arg in &line[1..] {
        command.arg(arg);
    }
    command
}

/// Stops the build when the C++ compiler `program` cannot be started.
#[track_caller]
pub fn fail_to_start(program: &str, e: &std::io::Error) -> ! {
    if e.kind() == std::io::ErrorKind::NotFound {
        fail(&cat(&[
            NEEDS,
            ".\nThe C++ compiler `",
            program,
            "` was not found: ",
            &e.to_string(),
        ]));
    }
    io_failure(&cat(&["cannot run the C++ compiler `", program, "`"]), e)
}

/// `flag` and `path` as one argument, as MSVC takes them: `-Fo<path>`.
fn joined(flag: &str, path: &Path) -> OsString {
    let mut arg = OsString::from(flag);
    arg.push(path);
    arg
}

/// Adds copies of `words` to `line`.
fn push_all(line: &mut Vec<OsString>, words: &[OsString]) {
    for word in words {
        line.push(word.clone());
    }
}

/// A command from a variable: the program, then its first arguments.
fn split_words(value: &str) -> Vec<OsString> {
    let mut words = Vec::new();
    for word in value.split_whitespace() {
        words.push(OsString::from(word));
    }
    words
}

/// The file name of a program without its extension; empty when it has
/// none in UTF-8.
fn stem(word: &OsStr) -> &str {
    match Path::new(word).file_stem() {
        Some(stem) => stem.to_str().unwrap_or(""),
        None => "",
    }
}

/// MSVC's compilers by name (`cl`, `clang-cl`), any word of the command
/// (a wrapper comes first); every other compiler takes GCC's arguments.
fn style_of(compiler: &[OsString]) -> Style {
    for word in compiler {
        let stem = stem(word);
        if same_ignoring_case(stem, "cl") || stem.ends_with("clang-cl") {
            return Style::Msvc;
        }
    }
    Style::Gnu
}

/// Whether a program is on `PATH`, as a command would find it.
fn on_path(name: &str) -> bool {
    let Some(path) = std::env::var_os("PATH") else {
        return false;
    };
    for dir in std::env::split_paths(&path) {
        if dir.join(name).is_file() || (cfg!(windows) && dir.join(cat(&[name, ".exe"])).is_file()) {
            return true;
        }
    }
    false
}

/// The target's usual compiler; whether it is the prefixed GCC.
fn default_compiler(target: &Target, prefix: Option<&str>) -> (Vec<OsString>, bool) {
    if target.is_msvc() {
        if !on_path("cl.exe") {
            fail(&cat(&[
                NEEDS,
                ".\nFor an MSVC target the engine is compiled with MSVC's `cl.exe`, \
                 which is not on PATH: run cargo from a Developer Command Prompt or \
                 Developer PowerShell for Visual Studio 2022 (or after running its \
                 vcvars64.bat), which sets PATH, INCLUDE and LIB for it; or set CXX \
                 to the compiler",
            ]));
        }
        return (vec![OsString::from("cl.exe")], false);
    }
    if let Some(prefix) = prefix {
        let prefixed = cat(&[prefix, "-g++"]);
        if on_path(&prefixed) {
            return (vec![OsString::from(prefixed)], true);
        }
    }
    let clang_first = target.is_apple() || target.os == "freebsd" || target.os == "openbsd";
    let names = if clang_first {
        ["clang++", "c++", "g++"]
    } else {
        ["c++", "g++", "clang++"]
    };
    for name in &names {
        if on_path(name) {
            return (vec![OsString::from(*name)], false);
        }
    }
    fail(&cat(&[
        NEEDS,
        ".\nNo C++ compiler was found on PATH (looked for ",
        names[0],
        ", ",
        names[1],
        ", ",
        names[2],
        ")",
    ]))
}

/// The target's usual archiver, `msvc_style` when the compiler is MSVC's.
fn default_archiver(target: &Target, msvc_style: bool, prefix: Option<&str>) -> Vec<OsString> {
    if msvc_style || target.is_msvc() {
        return vec![OsString::from("lib.exe")];
    }
    if let Some(prefix) = prefix {
        let prefixed = cat(&[prefix, "-ar"]);
        if on_path(&prefixed) {
            return vec![OsString::from(prefixed)];
        }
    }
    let name = if !on_path("ar") && on_path("llvm-ar") {
        "llvm-ar"
    } else {
        "ar"
    };
    vec![OsString::from(name)]
}

/// The C++ standard library the compiler's code needs, by target.
fn default_stdlib(target: &Target) -> Option<&'static str> {
    if target.is_msvc() {
        None
    } else if target.is_apple() || target.os == "freebsd" || target.os == "openbsd" {
        Some("c++")
    } else if target.os == "android" {
        Some("c++_shared")
    } else {
        Some("stdc++")
    }
}
