//! Compiles feldane's engine (the C++ sources under `src/`) into a static
//! library linked into this crate, so that building it needs only cargo and
//! a C++20 compiler.
//!
//! The sources are compiled as unity files, each including a run of
//! consecutive sources: the standard headers and the engine's own are then
//! parsed once per unity file instead of once per source. There is one
//! unity file per job cargo grants, and the runs are cut so that the files
//! weigh about the same, a source weighing its own bytes plus those of the
//! engine headers it includes, a sixteenth as much (see `weights`): the
//! compilers run side by side and finish together.
//!
//! The engine is compiled at `-O1`: on its benchmark it runs as fast as at
//! `-O2` (within a few percent) and compiles in two thirds of the time.

use std::collections::{BTreeMap, BTreeSet};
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

/// The engine headers a file includes directly: `#include "dir/name.hpp"`,
/// relative to the engine's root. Standard headers (`<...>`) are left out:
/// every unity file parses them once whatever it holds.
fn direct_includes(file: &Path, root: &Path) -> Vec<PathBuf> {
    let text = std::fs::read_to_string(file)
        .unwrap_or_else(|e| panic!("cannot read {}: {e}", file.display()));
    text.lines()
        .filter_map(|line| {
            let rest = line.trim_start().strip_prefix('#')?.trim_start();
            let rest = rest.strip_prefix("include")?.trim_start();
            let name = rest.strip_prefix('"')?.split('"').next()?;
            let path = root.join(name);
            path.is_file().then_some(path)
        })
        .collect()
}

/// Weighs each source: its own bytes plus a sixteenth of those of every
/// engine header it includes, directly or not, each header counted once.
/// A header's code is compiled once per unity file, not once per source
/// that includes it, so it weighs far less than the source's own code; the
/// share was fitted to the compile times of the engine's unity files.
fn weights(sources: &[PathBuf], root: &Path) -> Vec<u64> {
    let mut includes: BTreeMap<PathBuf, Vec<PathBuf>> = BTreeMap::new();
    let mut sizes: BTreeMap<PathBuf, u64> = BTreeMap::new();
    let mut size_of = |path: &Path| -> u64 {
        *sizes.entry(path.to_path_buf()).or_insert_with(|| {
            std::fs::metadata(path)
                .unwrap_or_else(|e| panic!("cannot read {}: {e}", path.display()))
                .len()
        })
    };
    sources
        .iter()
        .map(|source| {
            let mut seen = BTreeSet::new();
            let mut pending = vec![source.clone()];
            let mut headers = 0;
            while let Some(file) = pending.pop() {
                if !seen.insert(file.clone()) {
                    continue;
                }
                if file != *source {
                    headers += size_of(&file);
                }
                let direct = includes
                    .entry(file.clone())
                    .or_insert_with(|| direct_includes(&file, root));
                pending.extend(direct.iter().cloned());
            }
            size_of(source) + headers / 16
        })
        .collect()
}

/// How many unity files to make: one per job cargo grants.
fn unity_count(sources: usize) -> usize {
    let jobs = std::env::var("NUM_JOBS")
        .ok()
        .and_then(|n| n.parse::<usize>().ok())
        .unwrap_or(1);
    jobs.clamp(1, sources.max(1))
}

/// Cuts `weights` into at most `parts` runs of consecutive items whose
/// heaviest run is as light as it can be; returns where each run starts.
fn balanced_runs(weights: &[u64], parts: usize) -> Vec<usize> {
    // Greedy runs no heavier than `limit`, as many as needed.
    let runs_under = |limit: u64| -> Vec<usize> {
        let mut starts = vec![0];
        let mut sum = 0;
        for (i, &w) in weights.iter().enumerate() {
            if sum + w > limit && sum > 0 {
                starts.push(i);
                sum = 0;
            }
            sum += w;
        }
        starts
    };
    // The least limit that needs no more than `parts` runs.
    let mut lo = weights.iter().copied().max().unwrap_or(0);
    let mut hi = weights.iter().sum::<u64>().max(lo);
    while lo < hi {
        let mid = lo + (hi - lo) / 2;
        if runs_under(mid).len() <= parts {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    runs_under(lo)
}

/// Writes the unity files into `out_dir` and returns their paths.
fn unity_files(sources: &[PathBuf], root: &Path, out_dir: &Path) -> Vec<PathBuf> {
    let starts = balanced_runs(&weights(sources, root), unity_count(sources.len()));
    let ends = starts.iter().skip(1).copied().chain([sources.len()]);
    starts
        .iter()
        .zip(ends)
        .enumerate()
        .map(|(i, (&start, end))| {
            let mut text = String::from("// Generated by feldane_engine's build script.\n");
            for source in &sources[start..end] {
                let path = source.to_str().unwrap_or_else(|| {
                    panic!("engine source path is not UTF-8: {}", source.display())
                });
                text.push_str(&format!("#include {path:?}\n"));
            }
            let unit = out_dir.join(format!("engine_unity_{i}.cpp"));
            // Rewrite only on change, so that an unchanged engine is not
            // compiled again.
            if std::fs::read_to_string(&unit).ok().as_deref() != Some(text.as_str()) {
                std::fs::write(&unit, &text)
                    .unwrap_or_else(|e| panic!("cannot write {}: {e}", unit.display()));
            }
            unit
        })
        .collect()
}

fn main() {
    let manifest_dir = PathBuf::from(
        std::env::var_os("CARGO_MANIFEST_DIR").expect("cargo sets CARGO_MANIFEST_DIR"),
    );
    let engine = manifest_dir.join("src");
    let engine = engine
        .canonicalize()
        .unwrap_or_else(|e| panic!("cannot find the engine at {}: {e}", engine.display()));
    println!("cargo:rerun-if-changed={}", engine.display());
    println!("cargo:rerun-if-changed=build.rs");
    // Crates that link the engine and compile C++ against its headers (the
    // feldane-expand tool) find them in DEP_FELDANE_ENGINE_INCLUDE.
    println!("cargo:include={}", engine.display());

    let mut sources = Vec::new();
    collect_sources(&engine, &mut sources);
    assert!(
        !sources.is_empty(),
        "no engine sources found under {}",
        engine.display()
    );

    let out_dir = PathBuf::from(std::env::var_os("OUT_DIR").expect("cargo sets OUT_DIR"));
    let units = unity_files(&sources, &engine, &out_dir);

    let mut build = cc::Build::new();
    build
        .cpp(true)
        .std("c++20")
        .opt_level(1)
        .debug(false)
        .warnings(true)
        .extra_warnings(true)
        .include(&engine);
    // One compiler per unity file, all at once: there are as many files as
    // jobs cargo grants. (cc's own parallel mode would cost a cold build the
    // compile of its jobserver and libc dependencies first.)
    let objects: Vec<PathBuf> = std::thread::scope(|scope| {
        let compilers: Vec<_> = units
            .iter()
            .map(|unit| {
                let mut build = build.clone();
                scope.spawn(move || build.file(unit).compile_intermediates())
            })
            .collect();
        compilers
            .into_iter()
            .flat_map(|compiler| {
                compiler
                    .join()
                    .unwrap_or_else(|panic| std::panic::resume_unwind(panic))
            })
            .collect()
    });
    build.objects(&objects).compile("feldane_engine");
}
