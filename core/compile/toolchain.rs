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

use std::ffi::{OsStr, OsString};
use std::path::{Path, PathBuf};
use std::process::Command;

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

impl Target {
    fn from_env() -> Target {
        let var = |name: &str| std::env::var(name).unwrap_or_default();
        let triple = var("TARGET");
        Target {
            cross: triple != var("HOST"),
            os: var("CARGO_CFG_TARGET_OS"),
            env: var("CARGO_CFG_TARGET_ENV"),
            arch: var("CARGO_CFG_TARGET_ARCH"),
            vendor: var("CARGO_CFG_TARGET_VENDOR"),
            windows: var("CARGO_CFG_TARGET_FAMILY")
                .split(',')
                .any(|family| family == "windows"),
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
        let kind = if self.cross { "TARGET" } else { "HOST" };
        [
            format!("{name}_{}", self.triple),
            format!("{name}_{}", self.triple.replace('-', "_")),
            format!("{kind}_{name}"),
            name.to_owned(),
        ]
        .into_iter()
        .find_map(|key| {
            println!("cargo:rerun-if-env-changed={key}");
            std::env::var(&key).ok()
        })
    }

    /// Like `var_or_empty`, a value set to nothing (or blanks) counting as
    /// none.
    fn var(&self, name: &str) -> Option<String> {
        self.var_or_empty(name)
            .filter(|value| !value.trim().is_empty())
    }

    /// The prefix of the target's own GCC when cross compiling, where the
    /// prefixed names are the convention: `<arch>-linux-<env>` on Linux,
    /// `<arch>-w64-mingw32` for MinGW.
    fn gnu_prefix(&self) -> Option<String> {
        if !self.cross || self.is_apple() || self.is_msvc() {
            return None;
        }
        let mut parts = self.triple.split('-');
        let arch = parts.next()?;
        let arch = if arch.starts_with("arm") {
            "arm"
        } else if arch.starts_with("riscv64") {
            "riscv64"
        } else if arch.starts_with("riscv32") {
            "riscv32"
        } else if matches!(arch, "i586" | "i686") {
            "i686"
        } else {
            arch
        };
        if self.os == "linux" {
            let (_, abi) = self.triple.split_once("-linux-")?;
            Some(format!("{arch}-linux-{abi}"))
        } else if self.windows && self.env == "gnu" {
            Some(format!("{arch}-w64-mingw32"))
        } else {
            None
        }
    }
}

/// How the compiler takes its arguments.
#[derive(Clone, Copy, PartialEq, Eq)]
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
    extra_flags: Vec<String>,
    archiver: Vec<OsString>,
    stdlib: Option<String>,
    /// The oldest macOS to run on, when `MACOSX_DEPLOYMENT_TARGET` says.
    macos_version: Option<String>,
    target: Target,
}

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
        let extra_flags = target
            .var("CXXFLAGS")
            .map(|value| value.split_whitespace().map(str::to_owned).collect())
            .unwrap_or_default();
        let archiver = match target.var("AR") {
            Some(value) => split_words(&value),
            None => default_archiver(&target, style, prefix.as_deref().filter(|_| prefixed)),
        };
        let stdlib = match target.var_or_empty("CXXSTDLIB") {
            Some(value) => Some(value.trim().to_owned()).filter(|lib| !lib.is_empty()),
            None => default_stdlib(&target).map(str::to_owned),
        };
        let macos_version = (target.os == "macos")
            .then(|| {
                println!("cargo:rerun-if-env-changed=MACOSX_DEPLOYMENT_TARGET");
                std::env::var("MACOSX_DEPLOYMENT_TARGET").ok()
            })
            .flatten();
        Toolchain {
            style,
            compiler,
            extra_flags,
            archiver,
            stdlib,
            macos_version,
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
    pub fn check(&self) {
        let mut probe = Command::new(&self.compiler[0]);
        probe.args(&self.compiler[1..]);
        if self.style == Style::Gnu {
            probe.arg("--version");
        }
        probe
            .stdout(std::process::Stdio::null())
            .stderr(std::process::Stdio::null());
        if let Err(e) = probe.status() {
            let program = self.program();
            if e.kind() == std::io::ErrorKind::NotFound {
                panic!("{NEEDS}.\nThe C++ compiler `{program}` was not found: {e}");
            }
            panic!("cannot run the C++ compiler `{program}`: {e}");
        }
    }

    /// The command compiling `source` (C++20, warnings on, no debug
    /// information) into `object` at optimization `level`, what follows
    /// `-O` (`"1"`, `"g"`; MSVC has only `/O1` and `/O2`), with `include`
    /// on the header path.
    pub fn compile_command(
        &self,
        level: &str,
        include: &Path,
        source: &Path,
        object: &Path,
    ) -> Command {
        let mut command = Command::new(&self.compiler[0]);
        command.args(&self.compiler[1..]);
        match self.style {
            Style::Gnu => {
                command.arg(format!("-O{level}"));
                command.args(["-ffunction-sections", "-fdata-sections"]);
                if !self.target.windows {
                    command.arg("-fPIC");
                }
                if !self.target.is_apple() {
                    match self.target.arch.as_str() {
                        "x86_64" => {
                            command.arg("-m64");
                        }
                        "x86" => {
                            command.arg("-m32");
                        }
                        _ => {}
                    }
                }
                if self.target.cross && self.is_clang() {
                    command.arg(format!("--target={}", self.target.triple));
                }
                if let Some(version) = &self.macos_version {
                    command.arg(format!("-mmacosx-version-min={version}"));
                }
                command.args(["-std=c++20", "-Wall", "-Wextra"]);
                command.arg("-I").arg(include);
                command.args(&self.extra_flags);
                command.arg("-c").arg(source).arg("-o").arg(object);
            }
            Style::Msvc => {
                let level = if matches!(level, "2" | "3") { "2" } else { "1" };
                // The C runtime Rust links: static with `crt-static`.
                let static_crt = std::env::var("CARGO_CFG_TARGET_FEATURE")
                    .unwrap_or_default()
                    .split(',')
                    .any(|feature| feature == "crt-static");
                command.arg("-nologo");
                command.arg(if static_crt { "-MT" } else { "-MD" });
                command.arg(format!("-O{level}"));
                command.args(["-std:c++20", "-EHsc", "-W4"]);
                let mut include_arg = OsString::from("-I");
                include_arg.push(include);
                command.arg(include_arg);
                command.args(&self.extra_flags);
                let mut out = OsString::from("-Fo");
                out.push(object);
                command.arg("-c").arg(source).arg(out);
            }
        }
        command
    }

    /// Archives `objects`, in this order, into the static library `name` in
    /// `dir`, and names it and the C++ standard library to cargo.
    pub fn archive(&self, dir: &Path, name: &str, objects: &[PathBuf]) {
        // The name rustc looks for: `name.lib` for MSVC, else `libname.a`.
        let library = if self.target.is_msvc() {
            dir.join(format!("{name}.lib"))
        } else {
            dir.join(format!("lib{name}.a"))
        };
        // Made afresh: `ar` adds to an archive that is there.
        let _ = std::fs::remove_file(&library);
        let mut command = Command::new(&self.archiver[0]);
        command.args(&self.archiver[1..]);
        if self.archiver_is_lib() {
            let mut out = OsString::from("-out:");
            out.push(&library);
            command.arg("-nologo").arg(out);
        } else {
            command.arg("crs").arg(&library);
        }
        command.args(objects);
        let program = self.archiver[0].to_string_lossy().into_owned();
        match command.output() {
            Ok(output) if output.status.success() => {}
            Ok(output) => panic!(
                "the archiver `{program}` failed ({}) on feldane's engine:\n{}{}",
                output.status,
                String::from_utf8_lossy(&output.stdout),
                String::from_utf8_lossy(&output.stderr)
            ),
            Err(e) => panic!(
                "cannot run the archiver `{program}` for feldane's engine: {e}. \
                 Install one (ar, llvm-ar, or lib.exe with MSVC), or set AR to it"
            ),
        }
        println!("cargo:rustc-link-search=native={}", dir.display());
        println!("cargo:rustc-link-lib=static={name}");
        if let Some(stdlib) = &self.stdlib {
            println!("cargo:rustc-link-lib={stdlib}");
        }
    }

    fn is_clang(&self) -> bool {
        self.compiler
            .iter()
            .any(|word| stem(word).is_some_and(|stem| stem.contains("clang")))
    }

    /// Whether the archiver is MSVC's `lib.exe` (or `llvm-lib`), which
    /// takes arguments of its own; any other is taken to be an `ar`.
    fn archiver_is_lib(&self) -> bool {
        stem(&self.archiver[0])
            .is_some_and(|stem| stem.eq_ignore_ascii_case("lib") || stem.ends_with("-lib"))
    }
}

/// A command from a variable: the program, then its first arguments.
fn split_words(value: &str) -> Vec<OsString> {
    value.split_whitespace().map(OsString::from).collect()
}

/// The file name of a program without its extension.
fn stem(word: &OsStr) -> Option<&str> {
    Path::new(word).file_stem()?.to_str()
}

/// MSVC's compilers by name (`cl`, `clang-cl`), any word of the command
/// (a wrapper comes first); every other compiler takes GCC's arguments.
fn style_of(compiler: &[OsString]) -> Style {
    let msvc = compiler.iter().any(|word| {
        stem(word).is_some_and(|stem| stem.eq_ignore_ascii_case("cl") || stem.ends_with("clang-cl"))
    });
    if msvc {
        Style::Msvc
    } else {
        Style::Gnu
    }
}

/// A program on `PATH`, as a command would find it.
fn on_path(name: &str) -> Option<PathBuf> {
    let path = std::env::var_os("PATH")?;
    std::env::split_paths(&path).find_map(|dir| {
        let candidate = dir.join(name);
        if candidate.is_file() {
            return Some(candidate);
        }
        let exe = dir.join(format!("{name}.exe"));
        (cfg!(windows) && exe.is_file()).then_some(exe)
    })
}

/// The target's usual compiler; whether it is the prefixed GCC.
fn default_compiler(target: &Target, prefix: Option<&str>) -> (Vec<OsString>, bool) {
    if target.is_msvc() {
        if on_path("cl.exe").is_none() {
            panic!(
                "{NEEDS}.\nFor an MSVC target the engine is compiled with MSVC's `cl.exe`, \
                 which is not on PATH: run cargo from a Developer Command Prompt or \
                 Developer PowerShell for Visual Studio 2022 (or after running its \
                 vcvars64.bat), which sets PATH, INCLUDE and LIB for it; or set CXX \
                 to the compiler"
            );
        }
        return (vec![OsString::from("cl.exe")], false);
    }
    if let Some(prefix) = prefix {
        let prefixed = format!("{prefix}-g++");
        if on_path(&prefixed).is_some() {
            return (vec![OsString::from(prefixed)], true);
        }
    }
    let clang_first = target.is_apple() || matches!(target.os.as_str(), "freebsd" | "openbsd");
    let names: &[&str] = if clang_first {
        &["clang++", "c++", "g++"]
    } else {
        &["c++", "g++", "clang++"]
    };
    let found = names.iter().find(|name| on_path(name).is_some());
    match found {
        Some(name) => (vec![OsString::from(name)], false),
        None => panic!(
            "{NEEDS}.\nNo C++ compiler was found on PATH (looked for {})",
            names.join(", ")
        ),
    }
}

/// The target's usual archiver.
fn default_archiver(target: &Target, style: Style, prefix: Option<&str>) -> Vec<OsString> {
    if style == Style::Msvc || target.is_msvc() {
        return vec![OsString::from("lib.exe")];
    }
    if let Some(prefix) = prefix {
        let prefixed = format!("{prefix}-ar");
        if on_path(&prefixed).is_some() {
            return vec![OsString::from(prefixed)];
        }
    }
    let name = ["ar", "llvm-ar"]
        .into_iter()
        .find(|name| on_path(name).is_some())
        .unwrap_or("ar");
    vec![OsString::from(name)]
}

/// The C++ standard library the compiler's code needs, by target.
fn default_stdlib(target: &Target) -> Option<&'static str> {
    if target.is_msvc() {
        None
    } else if target.is_apple() || matches!(target.os.as_str(), "freebsd" | "openbsd") {
        Some("c++")
    } else if target.os == "android" {
        Some("c++_shared")
    } else {
        Some("stdc++")
    }
}
