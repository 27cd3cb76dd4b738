//! Compiles the parts of feldane-expand (the C++ sources in
//! `feldane_expand/`) against the engine's headers, which the engine crate
//! names in `DEP_FELDANE_ENGINE_INCLUDE`. The engine itself is linked
//! through the `feldane_engine` crate.

use std::path::{Path, PathBuf};

fn main() {
    let manifest_dir = PathBuf::from(
        std::env::var_os("CARGO_MANIFEST_DIR").expect("cargo sets CARGO_MANIFEST_DIR"),
    );
    let parts = manifest_dir.join("feldane_expand");
    println!("cargo:rerun-if-changed={}", parts.display());
    println!("cargo:rerun-if-changed=build.rs");
    let engine_include = std::env::var_os("DEP_FELDANE_ENGINE_INCLUDE")
        .map(PathBuf::from)
        .expect("the feldane_engine crate names its headers in DEP_FELDANE_ENGINE_INCLUDE");
    println!("cargo:rerun-if-changed={}", engine_include.display());

    // The tool runs rustfmt with posix_spawn and waits on it with pipe2,
    // poll and sigtimedwait: say so rather than fail on a missing header.
    let target_os = std::env::var("CARGO_CFG_TARGET_OS").unwrap_or_default();
    if std::env::var_os("CARGO_CFG_UNIX").is_none() || matches!(target_os.as_str(), "macos" | "ios")
    {
        panic!(
            "feldane-expand is written for Linux and Unix systems with pipe2 and sigtimedwait; \
             it does not build for {target_os}"
        );
    }

    let sources = cpp_files(&parts);
    assert!(
        !sources.is_empty(),
        "no sources of feldane-expand found in {}",
        parts.display()
    );
    // `feldane-expand --version` prints the package's version.
    let version = std::env::var("CARGO_PKG_VERSION").expect("cargo sets CARGO_PKG_VERSION");
    cc::Build::new()
        .cpp(true)
        .define("FELDANE_EXPAND_VERSION", format!("\"{version}\"").as_str())
        .std("c++20")
        .opt_level(2)
        .debug(false)
        .warnings(true)
        .extra_warnings(true)
        .include(&engine_include)
        .include(&manifest_dir)
        .files(&sources)
        .compile("feldane_expand_parts");
}

/// The `.cpp` files in `dir`, sorted.
fn cpp_files(dir: &Path) -> Vec<PathBuf> {
    let mut files: Vec<PathBuf> = std::fs::read_dir(dir)
        .unwrap_or_else(|e| panic!("cannot read {}: {e}", dir.display()))
        .map(|entry| entry.expect("directory entry").path())
        .filter(|path| path.extension().is_some_and(|ext| ext == "cpp"))
        .collect();
    files.sort();
    files
}
