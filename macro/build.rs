//! Compiles feldane's engine (the C++ sources under `core/src`) into a
//! static library linked into this crate, so that building the crate needs
//! only cargo and a C++20 compiler.

use std::path::{Path, PathBuf};

fn collect_sources(dir: &Path, out: &mut Vec<PathBuf>) {
    let mut entries: Vec<PathBuf> = std::fs::read_dir(dir)
        .unwrap_or_else(|e| panic!("cannot read {}: {e}", dir.display()))
        .map(|entry| entry.expect("directory entry").path())
        .collect();
    entries.sort();
    for path in entries {
        if path.is_dir() {
            collect_sources(&path, out);
        } else if path.extension().is_some_and(|ext| ext == "cpp") {
            out.push(path);
        }
    }
}

fn main() {
    let manifest_dir = PathBuf::from(
        std::env::var_os("CARGO_MANIFEST_DIR").expect("cargo sets CARGO_MANIFEST_DIR"),
    );
    let engine = manifest_dir.join("../core/src");
    let engine = engine
        .canonicalize()
        .unwrap_or_else(|e| panic!("cannot find the engine at {}: {e}", engine.display()));
    println!("cargo:rerun-if-changed={}", engine.display());
    println!("cargo:rerun-if-changed=build.rs");

    let mut sources = Vec::new();
    collect_sources(&engine, &mut sources);
    assert!(
        !sources.is_empty(),
        "no engine sources found under {}",
        engine.display()
    );

    cc::Build::new()
        .cpp(true)
        .std("c++20")
        .opt_level(2)
        .debug(false)
        .warnings(true)
        .extra_warnings(true)
        .include(&engine)
        .files(&sources)
        .compile("feldane_engine");
}
