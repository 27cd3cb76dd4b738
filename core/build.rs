//! Compiles feldane's engine (the C++ sources under `src/`) into a static
//! library linked into this crate, so that building it needs only cargo and
//! a C++20 compiler.
//!
//! The sources are compiled as unity files, each including a run of
//! consecutive sources of one optimization level: the standard headers and
//! the engine's own are then parsed once per unity file instead of once per
//! source. Which directory is compiled at which level is the table
//! `LEVELS`, chosen by what each level costs to compile against what it
//! saves at run time (see there). The runs are cut so that the files weigh
//! about the same, a source weighing its own bytes plus a sixteenth of
//! those of the engine headers it includes (see `weights`).
//!
//! The compilers run side by side, one per job token: the first on the
//! token cargo gives every build script, each further one on a token taken
//! from cargo's jobserver (see `jobserver`), so that a build on two CPUs
//! runs two compilers, or one next to another crate, never more.
//!
//! The compiler, its flags and the archiver are found in the environment
//! as C and C++ build scripts commonly find them (see `toolchain`); the
//! compilers are started here, to hold a job token for each and to say
//! what the engine needs when there is no compiler. The build script
//! depends on no crate: every cold build compiles a build script's
//! dependencies before the build script itself, and the `cc` crate with
//! its two dependencies cost about 3 s of such a build on two CPUs, more
//! than all it did here. Each unity file's
//! command line is kept beside it in `OUT_DIR` (`engine_unity_N.cmd`, one
//! argument a line), so that its cost can be measured again by running the
//! same command.

#[path = "compile/jobserver.rs"]
mod jobserver;
#[path = "compile/toolchain.rs"]
mod toolchain;

use std::path::{Path, PathBuf};
use std::process::Command;
use std::sync::atomic::{AtomicUsize, Ordering};

use toolchain::{Toolchain, NEEDS};

/// The optimization level of each source directory, by its first path
/// component under `src/`; `DEFAULT_LEVEL` for any other. A level is what
/// follows `-O` (`"1"`, `"g"`); MSVC, which has no `-Og`, compiles `"g"`
/// at `/O1`.
///
/// Chosen by measurement (g++ 12, x86-64): each directory compiled alone
/// as one unity file at -O1 and at -Og (CPU seconds of the compiler, about
/// 1 s of each the standard headers), and the engine's run time on
/// `examples/bench.rs` through the C entry (`feldane-bench`, linked from
/// objects built with these flags) with that one directory at -Og and the
/// rest at -O1, against all at -O1. A directory is at -O1 where -Og slows
/// the engine down: the lexer and parser, which every token goes through,
/// and the wire codec, which every token of input and output crosses.
/// Elsewhere -Og compiles 10 to 35 % faster and runs within the noise of
/// -O1 (all of them at -Og together: 2 % slower). -O0 compiled no faster
/// than -Og and ran those directories up to 1.7 times as long; -O2 ran the
/// engine 5 % faster than -O1 and compiled 30 to 45 % longer. (Clang's -Og
/// is its -O1.)
const LEVELS: &[(&str, &str)] = &[
    // directory      -O1 / -Og compile s, run time with it at -Og
    ("bridge", "1"),  //   2.7 / 2.0 s, 1.37x
    ("codegen", "g"), //   7.1 / 5.0 s, 1.01x
    ("derive", "g"),  //   3.3 / 2.6 s, 1.01x
    ("error", "g"),   //   2.8 / 1.8 s, 0.98x
    ("meta", "g"),    //   3.3 / 2.3 s, 1.03x
    ("options", "g"), //   5.8 / 4.7 s, 1.03x
    ("syntax", "1"),  //   8.7 / 5.5 s, 1.19x
    ("usage", "g"),   //   1.8 / 1.6 s, 1.01x
    ("util", "g"),    //   1.9 / 1.8 s, 0.98x
];
const DEFAULT_LEVEL: &str = "g";

/// Where a level comes in the order of the archive: the more optimized,
/// the earlier.
fn fastest_first(level: &str) -> usize {
    ["3", "2", "1", "s", "z", "g", "0"]
        .iter()
        .position(|&known| known == level)
        .unwrap_or(usize::MAX)
}

/// The most unity files compiled side by side. Each file compiles the
/// standard headers and the engine's own headers again (four files took a
/// third more CPU than two), and a cold build of a macro crate compiles
/// syn, quote and proc-macro2 alongside the engine, so that more CPUs than
/// this are seldom free for it at once.
///
/// The headers cost about 1.1 s of CPU per file (g++ 12, -Og: the standard
/// ones 0.65 s, the engine's 0.45 s). A precompiled header of them all does
/// not pay: g++ took 4.4 s to make it (106 MB), and it saved 0.35 s in each
/// file that used it.
const MAX_UNITS: usize = 4;

fn level_of(source: &Path, root: &Path) -> &'static str {
    let dir = source
        .strip_prefix(root)
        .ok()
        .and_then(|rest| rest.components().next())
        .and_then(|first| first.as_os_str().to_str());
    LEVELS
        .iter()
        .find(|(name, _)| Some(*name) == dir)
        .map_or(DEFAULT_LEVEL, |&(_, level)| level)
}

fn collect_sources(dir: &Path, out: &mut Vec<PathBuf>) {
    let mut entries: Vec<PathBuf> = std::fs::read_dir(dir)
        .unwrap_or_else(|e| panic!("cannot read {}: {e}", dir.display()))
        .map(|entry| entry.expect("directory entry").path())
        .collect();
    entries.sort_unstable();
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
    let mut files = Files::default();
    let mut weights = Vec::with_capacity(sources.len());
    for source in sources {
        let first = files.index(source);
        let mut seen: Vec<usize> = Vec::new();
        let mut pending = vec![first];
        let mut headers = 0;
        while let Some(file) = pending.pop() {
            if seen.contains(&file) {
                continue;
            }
            seen.push(file);
            if file != first {
                headers += files.sizes[file];
            }
            pending.extend(files.includes(file, root));
        }
        weights.push(files.sizes[first] + headers / 16);
    }
    weights
}

/// The engine's files met by `weights`, by index: path, size and direct
/// includes, each read once. A plain table: there are about a hundred
/// files, and maps would cost the build script more to compile than they
/// save it at run time.
#[derive(Default)]
struct Files {
    paths: Vec<PathBuf>,
    sizes: Vec<u64>,
    includes: Vec<Option<Vec<usize>>>,
}

impl Files {
    fn index(&mut self, path: &Path) -> usize {
        if let Some(at) = self.paths.iter().position(|known| known == path) {
            return at;
        }
        let size = std::fs::metadata(path)
            .unwrap_or_else(|e| panic!("cannot read {}: {e}", path.display()))
            .len();
        self.paths.push(path.to_path_buf());
        self.sizes.push(size);
        self.includes.push(None);
        self.paths.len() - 1
    }

    /// The files that `file` includes directly.
    fn includes(&mut self, file: usize, root: &Path) -> Vec<usize> {
        if let Some(direct) = &self.includes[file] {
            return direct.clone();
        }
        let direct: Vec<usize> = direct_includes(&self.paths[file].clone(), root)
            .iter()
            .map(|header| self.index(header))
            .collect();
        self.includes[file] = Some(direct.clone());
        direct
    }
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

/// One unity file to compile: its sources, level and weight (its cost to
/// compile, see `compile_cost`).
struct Unit {
    sources: Vec<PathBuf>,
    level: &'static str,
    weight: u64,
}

/// What compiling a source of some weight costs at `level`, relative to
/// the other levels: -O1 about one and a half times -Og (the directories of
/// `LEVELS`, each compiled alone at both levels, less the headers). With
/// bytes alone, the four unity files of a build with -j4 were one -O1 file
/// of 6.2 s of CPU and three -Og ones of 3.5 s; by cost they are two of
/// each, of 3.7 to 4.6 s (the same CPU in all, medians of 3 paired runs).
fn compile_cost(level: &str) -> u64 {
    match level {
        "g" | "0" => 2,
        _ => 3,
    }
}

/// Splits the sources into unity files: one group per level, and `parts`
/// files in all (at least one per group), each further file going to the
/// group whose files cost most to compile. Returns them costliest first,
/// the order in which they are compiled.
fn plan_units(sources: &[PathBuf], root: &Path, parts: usize) -> Vec<Unit> {
    let weights = weights(sources, root);
    // (level, sources, weights), in the order the levels first come.
    let mut groups: Vec<(&str, Vec<PathBuf>, Vec<u64>)> = Vec::new();
    for (source, &weight) in sources.iter().zip(&weights) {
        let level = level_of(source, root);
        let at = match groups.iter().position(|group| group.0 == level) {
            Some(at) => at,
            None => {
                groups.push((level, Vec::new(), Vec::new()));
                groups.len() - 1
            }
        };
        groups[at].1.push(source.clone());
        groups[at].2.push(weight * compile_cost(level));
    }
    let mut counts = vec![1usize; groups.len()];
    let total = |g: &(&str, Vec<PathBuf>, Vec<u64>)| g.2.iter().sum::<u64>();
    while counts.iter().sum::<usize>() < parts {
        let next = (0..groups.len())
            .filter(|&i| counts[i] < groups[i].1.len())
            .max_by_key(|&i| total(&groups[i]) / counts[i] as u64);
        match next {
            Some(i) => counts[i] += 1,
            None => break,
        }
    }
    let mut units = Vec::new();
    for ((level, sources, weights), count) in groups.into_iter().zip(counts) {
        let starts = balanced_runs(&weights, count);
        let ends = starts.iter().skip(1).copied().chain([sources.len()]);
        for (start, end) in starts.iter().copied().zip(ends) {
            units.push(Unit {
                sources: sources[start..end].to_vec(),
                level,
                weight: weights[start..end].iter().sum(),
            });
        }
    }
    units.sort_unstable_by_key(|unit| std::cmp::Reverse(unit.weight));
    units
}

/// Writes a unity file, only on change so that an unchanged engine is not
/// compiled again.
fn write_if_changed(path: &Path, text: &str) {
    if std::fs::read_to_string(path).ok().as_deref() != Some(text) {
        std::fs::write(path, text)
            .unwrap_or_else(|e| panic!("cannot write {}: {e}", path.display()));
    }
}

fn unity_text(unit: &Unit) -> String {
    let mut text = String::from("// Generated by feldane_engine's build script.\n");
    for source in &unit.sources {
        let path = source
            .to_str()
            .unwrap_or_else(|| panic!("engine source path is not UTF-8: {}", source.display()));
        text.push_str(&format!("#include {path:?}\n"));
    }
    text
}

/// Runs one compiler; its warnings go to cargo, a failure stops the build
/// with the compiler's output and what the engine needs.
fn run_compiler(mut command: Command) {
    let program = command.get_program().to_string_lossy().into_owned();
    let output = match command.output() {
        Ok(output) => output,
        Err(e) if e.kind() == std::io::ErrorKind::NotFound => {
            panic!("{NEEDS}.\nThe C++ compiler `{program}` was not found: {e}")
        }
        Err(e) => panic!("cannot run the C++ compiler `{program}`: {e}"),
    };
    let stderr = String::from_utf8_lossy(&output.stderr);
    if !output.status.success() {
        let stdout = String::from_utf8_lossy(&output.stdout);
        panic!(
            "the C++ compiler failed ({}) on feldane's engine:\n{stdout}{stderr}\n{NEEDS}.",
            output.status
        );
    }
    for line in stderr.lines().filter(|line| !line.trim().is_empty()) {
        println!("cargo:warning={line}");
    }
}

/// Saves a command line beside its unity file, one argument a line.
fn record_command(command: &Command, path: &Path) {
    let mut text = String::new();
    for arg in std::iter::once(command.get_program()).chain(command.get_args()) {
        text.push_str(&arg.to_string_lossy());
        text.push('\n');
    }
    write_if_changed(path, &text);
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
    println!("cargo:rerun-if-changed=compile");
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

    let jobserver = jobserver::Client::from_env();
    // As many unity files as cargo's jobs (up to `MAX_UNITS`), when there
    // are tokens to run them side by side; else one per level, compiled one
    // after another.
    let jobs = std::env::var("NUM_JOBS")
        .ok()
        .and_then(|n| n.parse::<usize>().ok())
        .unwrap_or(1);
    let parts = if jobserver.is_some() {
        jobs.min(MAX_UNITS)
    } else {
        1
    };
    let units = plan_units(&sources, &engine, parts.clamp(1, sources.len()));

    let toolchain = Toolchain::find();
    toolchain.check();

    let out_dir = PathBuf::from(std::env::var_os("OUT_DIR").expect("cargo sets OUT_DIR"));
    let object_ext = if toolchain.style == toolchain::Style::Msvc {
        "obj"
    } else {
        "o"
    };
    let mut commands = Vec::new();
    let mut objects = Vec::new();
    for (i, unit) in units.iter().enumerate() {
        let source = out_dir.join(format!("engine_unity_{i}.cpp"));
        let object = out_dir.join(format!("engine_unity_{i}.{object_ext}"));
        write_if_changed(&source, &unity_text(unit));
        let command = toolchain.compile_command(unit.level, &engine, &source, &object);
        record_command(&command, &out_dir.join(format!("engine_unity_{i}.cmd")));
        commands.push(command);
        objects.push(object);
    }
    // Units left over from an earlier build with more of them.
    for i in units.len().. {
        let stale = out_dir.join(format!("engine_unity_{i}.cmd"));
        if !stale.exists() {
            break;
        }
        let _ = std::fs::remove_file(stale);
    }

    match &jobserver {
        Some(jobserver) => compile_side_by_side(commands, jobserver),
        None => commands.into_iter().for_each(run_compiler),
    }
    // The archive holds the most optimized objects first: an inline
    // function or template that several unity files compile is taken by the
    // linker from the first object that has it, and the engine's hot paths
    // call some of them out of line.
    let mut archived: Vec<(usize, &PathBuf)> = units
        .iter()
        .map(|unit| fastest_first(unit.level))
        .zip(&objects)
        .collect();
    archived.sort_by_key(|&(rank, _)| rank);
    let archived: Vec<PathBuf> = archived
        .into_iter()
        .map(|(_, object)| object.clone())
        .collect();
    toolchain.archive(&out_dir, "feldane_engine", &archived);
}

/// Runs the compilers side by side, one thread each, heaviest first. The
/// first runs on the build script's own token, each other waits for a
/// token from the jobserver. Each gives its token back when it is done, but
/// the last to finish: the first thread, having no token of its own, gives
/// one as well (otherwise, with `-j1`, the others would wait for ever), so
/// that the last one's token stands in for the build script's own.
fn compile_side_by_side(commands: Vec<Command>, jobserver: &jobserver::Client) {
    let total = commands.len();
    let finished = AtomicUsize::new(0);
    std::thread::scope(|scope| {
        let threads: Vec<_> = commands
            .into_iter()
            .enumerate()
            .map(|(i, command)| {
                let finished = &finished;
                scope.spawn(move || {
                    // The token to give back; the first thread's is the
                    // build script's own, written as any token is.
                    let token = if i == 0 {
                        Some(jobserver::IMPLICIT)
                    } else {
                        jobserver.acquire()
                    };
                    // Given back even when the compiler fails, so that no
                    // thread waits for a token that never comes.
                    let _done = Done {
                        jobserver,
                        finished,
                        total,
                        token,
                    };
                    run_compiler(command);
                })
            })
            .collect();
        for thread in threads {
            thread
                .join()
                .unwrap_or_else(|panic| std::panic::resume_unwind(panic));
        }
    });
}

/// A compiler thread's end: its token goes back to the jobserver unless
/// this thread is the last to finish.
struct Done<'a> {
    jobserver: &'a jobserver::Client,
    finished: &'a AtomicUsize,
    total: usize,
    token: Option<u8>,
}

impl Drop for Done<'_> {
    fn drop(&mut self) {
        let last = self.finished.fetch_add(1, Ordering::SeqCst) + 1 == self.total;
        if let (false, Some(token)) = (last, self.token) {
            self.jobserver.release(token);
        }
    }
}
