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
//! runs two compilers, or one next to another crate, never more. The files
//! are a work queue (see `queue`): the build script's own token compiles
//! one file after another, costliest first, without waiting for the
//! others' tokens, which cargo frees only when it has no other crate to
//! build; a thread still waiting when no file is left stops, and a token
//! that comes then goes back at once. Where waiting for a token cannot
//! stop (a jobserver pipe outside Linux, say), each file waits for a token
//! of its own (see `compile_side_by_side`).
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
//!
//! For the same reason the build script itself is written to compile
//! fast, as cargo compiles it (opt-level 0, debug assertions on): plain
//! loops, a few non-generic helpers (`cat`, `cargo`, `fail`), one kind of
//! thread and no derived traits, with next to no iterator adapters,
//! closures, sorts, `format!` or `str::parse` of the standard library,
//! whose generic code rustc makes afresh for this crate. So written it
//! compiles in two thirds of the CPU time it took with them (0.67x,
//! spread 0.60 to 0.85 in 11 paired runs; about 0.6 s against 0.14 s for
//! an empty `main`), and the C++ compile, the longest step of a cold
//! build, starts that much earlier. Most of what is left is the standard
//! library's own code for threads, processes, files and strings.

// Loops over indexes and counters are the plain code asked for above.
#![allow(clippy::needless_range_loop)]

#[path = "compile/jobserver.rs"]
mod jobserver;
#[path = "compile/queue.rs"]
mod queue;
#[path = "compile/toolchain.rs"]
mod toolchain;

use std::ffi::OsString;
use std::path::{Path, PathBuf};
use std::sync::atomic::{AtomicUsize, Ordering};

use toolchain::Toolchain;

/// The optimization level of the sources, by directory or file under
/// `src/` (`/` between the parts of a path); the first entry that names a
/// source or a directory it is in counts, `DEFAULT_LEVEL` where none does.
/// A level is what follows `-O` (`"1"`, `"g"`); MSVC, which has no `-Og`,
/// compiles `"g"` at `/O1`, and `"0"` too.
///
/// `syntax` and `bridge`, which every token of input and output goes
/// through, are at -Og, every other directory at -O0. Chosen by
/// measurement (g++ 12, x86-64; CPU seconds of the compiler and the
/// engine's run time on `examples/bench.rs` through the C entry,
/// `feldane-bench` linked from objects built with these flags, paired
/// runs). `syntax` and `bridge` were at -O1: at -Og they compile in 0.63
/// times the CPU (their unity file of a build with -j2: 3.5 s against 5.5
/// s), and g++'s -Og inlines nothing but what must be, which made the
/// engine run 1.4 times as long. With the hot loops written to need no
/// inlining (raw pointers and byte tables, a few one-line accessors forced
/// inline), the engine all at -Og ran as fast as with those two at -O1
/// (1.02x), in about 0.4 of the time the release before took. Elsewhere
/// -Og compiled 10 to 35 % faster than -O1 and ran within the noise of it;
/// -O2 ran the engine 5 % faster than -O1 and compiled 30 to 45 % longer.
/// (Clang's -Og is its -O1.)
///
/// The directories other than `syntax` and `bridge` at -O0 instead of -Og:
/// the engine's unity files of a build with -j2 compile in 0.93 times the
/// CPU (0.72 to 1.08, 7 paired runs), and a cold build of a macro crate
/// (`bench/derive-feldane`) takes 0.93 and 0.95 times as long with -j4 (9
/// and 7 paired runs), 0.97 and 0.99 times with -j2; the engine runs 1.47
/// and 1.54 times as long (11 paired runs each, built with -j2 and -j4:
/// 0.78 ms against 1.09 ms and 0.66 against 1.01 for every derive of
/// `examples/bench.rs`), within what it may take (2.3 ms, 1.6 aimed at).
/// All at -O0 it ran 3.6 ms: too slow. A directory goes back to -Og, or
/// further, when measurement says it pays.
///
/// The parts of `syntax` that a derive input seldom reaches (expressions,
/// patterns, generic parameters, literal contents and the debug
/// renderings) are at -O0 too. In a build with -j2 the -Og file is
/// compiled on the second job token, which cargo frees only when syn is
/// built, 2.5 to 3.5 s after the build script's own token started the
/// -O0 file; the -Og file then finished 1 to 2 s after the other, the
/// last step of the C++ compile. These five files moved from it to the -O0
/// file (which they cost about as much CPU to compile at -O0 as at -Og):
/// a cold build of `bench/derive-feldane` with -j2 took 0.91 times as long
/// (10 paired runs, 8 of them below 1), with -j4 1.02 times (10 paired
/// runs, 0.84 to 1.12: the three files of -j4 start together, and the
/// longest took about as long as before); the engine ran 1.03 times as
/// long (11 paired runs). With every parser file at -O0 but the cursor's
/// it ran 1.21 times as long, and a build with -j2 was no faster, the
/// -O0 file then being the longer by as much.
///
/// The third column is what a byte of the directory's sources costs to
/// compile against the others (`weights` counts bytes), so that the unity
/// files of a build weigh the same: fitted to their compile times
/// (paired runs of the two files of a build with -j2), in which a byte of
/// the parser's sources costs about twice what one of the rest does.
const LEVELS: &[(&str, &str, u64)] = &[
    ("bridge", "g", 4),
    ("codegen", "0", 4),
    ("derive", "0", 4),
    ("error", "0", 4),
    ("meta", "0", 4),
    ("options", "0", 4),
    ("syntax/dump.cpp", "0", 8),
    ("syntax/literal.cpp", "0", 8),
    ("syntax/parse_expr.cpp", "0", 8),
    ("syntax/parse_generics.cpp", "0", 8),
    ("syntax/parse_pattern.cpp", "0", 8),
    ("syntax", "g", 8),
    ("usage", "0", 4),
    ("util", "0", 4),
];
/// The level and cost of a byte of any other directory.
const DEFAULT_LEVEL: (&str, u64) = ("0", 4);

/// The levels in the order of the archive: the more optimized, the
/// earlier (see `main`); a level not listed comes last.
const FASTEST_FIRST: [&str; 7] = ["3", "2", "1", "s", "z", "g", "0"];

/// Where a level comes in the order of the archive.
fn fastest_first(level: &str) -> usize {
    let mut rank = 0;
    while rank < FASTEST_FIRST.len() && FASTEST_FIRST[rank] != level {
        rank += 1;
    }
    rank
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
///
/// Measured on the cold build of a macro crate (`bench/derive-feldane`,
/// medians of 7 paired runs' ratios): with -j4 cargo frees two tokens for
/// the engine at once and the third only when syn and the rest are built,
/// after the engine's compilers; so four files ran as three and then one,
/// and three files made the build 0.91 times as long as four (0.77 to
/// 1.06) in 0.95 times the CPU. With -j2 the second token comes when syn
/// is built, two files are best: three made no difference (1.00), four
/// made the build 1.15 times as long.
const MAX_UNITS: usize = 3;

/// The parts joined into one string.
fn cat(parts: &[&str]) -> String {
    let mut text = String::new();
    for part in parts {
        text.push_str(part);
    }
    text
}

/// Where `needle` first comes in `haystack`.
fn find(haystack: &str, needle: &str) -> Option<usize> {
    let (hay, needle) = (haystack.as_bytes(), needle.as_bytes());
    let mut at = 0;
    while at + needle.len() <= hay.len() {
        if &hay[at..at + needle.len()] == needle {
            return Some(at);
        }
        at += 1;
    }
    None
}

/// Tells cargo `cargo:key=value`.
fn cargo(key: &str, value: &str) {
    println!("cargo:{key}={value}");
}

/// Stops the build with `message`.
#[track_caller]
fn fail(message: &str) -> ! {
    panic!("{message}")
}

/// Stops the build with `what` and the error that stopped it.
#[track_caller]
fn io_failure(what: &str, e: &std::io::Error) -> ! {
    fail(&cat(&[what, ": ", &e.to_string()]))
}

/// How `LEVELS` names `source`: its path under `root`, `/` between the
/// parts; none for a source outside `root`.
fn levels_name(source: &Path, root: &Path) -> Option<String> {
    let rest = source.strip_prefix(root).ok()?;
    let mut path = String::new();
    for part in rest.components() {
        if !path.is_empty() {
            path.push('/');
        }
        path.push_str(&part.as_os_str().to_string_lossy());
    }
    Some(path)
}

/// The level of `source` and what a byte of it costs (see `LEVELS`).
fn level_of(source: &Path, root: &Path) -> (&'static str, u64) {
    let Some(path) = levels_name(source, root) else {
        return DEFAULT_LEVEL;
    };
    for &(name, level, per_byte) in LEVELS {
        // The source itself, or a directory it is in.
        if path == name
            || (path.starts_with(name) && path.as_bytes().get(name.len()) == Some(&b'/'))
        {
            return (level, per_byte);
        }
    }
    DEFAULT_LEVEL
}

/// Stops the build when an entry of `LEVELS` names a source file that is
/// not among `sources`: a file renamed or split would otherwise fall back
/// to its directory's level without a word.
fn check_levels(sources: &[PathBuf], root: &Path) {
    for &(name, _, _) in LEVELS {
        if name.ends_with(".cpp")
            && !sources
                .iter()
                .any(|source| levels_name(source, root).as_deref() == Some(name))
        {
            fail(&cat(&[
                "LEVELS names ",
                name,
                ", which is not a source of the engine",
            ]));
        }
    }
}

/// The sources under `dir`, depth first, each directory's entries in
/// the order of their paths.
fn collect_sources(dir: &Path, out: &mut Vec<PathBuf>) {
    let mut entries = Vec::new();
    match std::fs::read_dir(dir) {
        Ok(listing) => {
            for entry in listing {
                entries.push(entry.expect("directory entry").path());
            }
        }
        Err(e) => io_failure(&cat(&["cannot read ", &dir.to_string_lossy()]), &e),
    }
    // Insertion sort: a directory holds a few dozen entries at most.
    for i in 1..entries.len() {
        let mut j = i;
        while j > 0 && entries[j] < entries[j - 1] {
            entries.swap(j, j - 1);
            j -= 1;
        }
    }
    for path in &entries {
        if path.is_dir() {
            collect_sources(path, out);
        } else if path.extension() == Some("cpp".as_ref()) {
            out.push(path.clone());
        }
    }
}

fn read_text(file: &Path) -> String {
    match std::fs::read_to_string(file) {
        Ok(text) => text,
        Err(e) => io_failure(&cat(&["cannot read ", &file.to_string_lossy()]), &e),
    }
}

/// The engine headers a file includes directly: `#include "dir/name.hpp"`,
/// relative to the engine's root. Standard headers (`<...>`) are left out:
/// every unity file parses them once whatever it holds.
fn direct_includes(file: &Path, root: &Path) -> Vec<PathBuf> {
    let text = read_text(file);
    let mut headers = Vec::new();
    for line in text.lines() {
        let Some(rest) = line.trim_start().strip_prefix('#') else {
            continue;
        };
        let Some(rest) = rest.trim_start().strip_prefix("include") else {
            continue;
        };
        let Some(name) = rest.trim_start().strip_prefix('"') else {
            continue;
        };
        // The name ends at the closing quote (or with the line).
        let mut end = 0;
        while end < name.len() && name.as_bytes()[end] != b'"' {
            end += 1;
        }
        let path = root.join(&name[..end]);
        if path.is_file() {
            headers.push(path);
        }
    }
    headers
}

/// Weighs each source: its own bytes plus a sixteenth of those of every
/// engine header it includes, directly or not, each header counted once.
/// A header's code is compiled once per unity file, not once per source
/// that includes it, so it weighs far less than the source's own code; the
/// share was fitted to the compile times of the engine's unity files.
fn weights(sources: &[PathBuf], root: &Path) -> Vec<u64> {
    let mut files = Files {
        paths: Vec::new(),
        sizes: Vec::new(),
        includes: Vec::new(),
        read: Vec::new(),
    };
    let mut weights = Vec::with_capacity(sources.len());
    for source in sources {
        let first = files.index(source);
        let mut seen: Vec<usize> = Vec::new();
        let mut pending = vec![first];
        let mut headers = 0;
        while let Some(file) = pending.pop() {
            let mut known = false;
            for &other in &seen {
                known |= other == file;
            }
            if known {
                continue;
            }
            seen.push(file);
            if file != first {
                headers += files.sizes[file];
            }
            files.read_includes(file, root);
            for &header in &files.includes[file] {
                pending.push(header);
            }
        }
        weights.push(files.sizes[first] + headers / 16);
    }
    weights
}

/// The engine's files met by `weights`, by index: path, size and direct
/// includes, each read once. A plain table: there are about a hundred
/// files, and maps would cost the build script more to compile than they
/// save it at run time.
struct Files {
    paths: Vec<PathBuf>,
    sizes: Vec<u64>,
    /// The files each includes directly, once `read` says they are read.
    includes: Vec<Vec<usize>>,
    read: Vec<bool>,
}

impl Files {
    fn index(&mut self, path: &Path) -> usize {
        for (at, known) in self.paths.iter().enumerate() {
            if known == path {
                return at;
            }
        }
        let size = match std::fs::metadata(path) {
            Ok(metadata) => metadata.len(),
            Err(e) => io_failure(&cat(&["cannot read ", &path.to_string_lossy()]), &e),
        };
        self.paths.push(path.to_path_buf());
        self.sizes.push(size);
        self.includes.push(Vec::new());
        self.read.push(false);
        self.paths.len() - 1
    }

    /// Reads the files that `file` includes directly, once.
    fn read_includes(&mut self, file: usize, root: &Path) {
        if self.read[file] {
            return;
        }
        let headers = direct_includes(&self.paths[file].clone(), root);
        let mut direct = Vec::with_capacity(headers.len());
        for header in &headers {
            direct.push(self.index(header));
        }
        self.includes[file] = direct;
        self.read[file] = true;
    }
}

/// Where greedy runs of consecutive `weights`, each no heavier than
/// `limit` (or of one item), start.
fn runs_under(weights: &[u64], limit: u64) -> Vec<usize> {
    let mut starts = vec![0];
    let mut sum = 0;
    for i in 0..weights.len() {
        if sum + weights[i] > limit && sum > 0 {
            starts.push(i);
            sum = 0;
        }
        sum += weights[i];
    }
    starts
}

/// Cuts `weights` into at most `parts` runs of consecutive items whose
/// heaviest run is as light as it can be; returns where each run starts.
fn balanced_runs(weights: &[u64], parts: usize) -> Vec<usize> {
    // The least limit that needs no more than `parts` runs: at least the
    // heaviest item, at most all of them.
    let (mut lo, mut total) = (0, 0);
    for &weight in weights {
        if weight > lo {
            lo = weight;
        }
        total += weight;
    }
    let mut hi = total;
    while lo < hi {
        let mid = lo + (hi - lo) / 2;
        if runs_under(weights, mid).len() <= parts {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    runs_under(weights, lo)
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

/// The sources of one level, with their costs, and into how many unity
/// files they go.
struct Group {
    level: &'static str,
    sources: Vec<PathBuf>,
    costs: Vec<u64>,
    total: u64,
    files: usize,
}

/// Splits the sources into unity files: one group per level, and `parts`
/// files in all (at least one per group), each further file going to the
/// group whose files cost most to compile. Returns them costliest first,
/// the order in which they are compiled.
fn plan_units(sources: &[PathBuf], root: &Path, parts: usize) -> Vec<Unit> {
    let weights = weights(sources, root);
    // In the order the levels first come.
    let mut groups: Vec<Group> = Vec::new();
    for i in 0..sources.len() {
        let (level, per_byte) = level_of(&sources[i], root);
        let mut at = 0;
        while at < groups.len() && groups[at].level != level {
            at += 1;
        }
        if at == groups.len() {
            groups.push(Group {
                level,
                sources: Vec::new(),
                costs: Vec::new(),
                total: 0,
                files: 1,
            });
        }
        let cost = weights[i] * compile_cost(level) * per_byte;
        groups[at].sources.push(sources[i].clone());
        groups[at].costs.push(cost);
        groups[at].total += cost;
    }
    let mut files = groups.len();
    while files < parts {
        // The group whose files cost most each, the last of equals; one
        // that has a file per source is left as it is.
        let mut next = None;
        let mut most = 0;
        for (i, group) in groups.iter().enumerate() {
            let each = group.total / group.files as u64;
            if group.files < group.sources.len() && (next.is_none() || each >= most) {
                next = Some(i);
                most = each;
            }
        }
        match next {
            Some(i) => groups[i].files += 1,
            None => break,
        }
        files += 1;
    }
    let mut units: Vec<Unit> = Vec::new();
    for group in &groups {
        let starts = balanced_runs(&group.costs, group.files);
        for run in 0..starts.len() {
            let start = starts[run];
            let end = if run + 1 < starts.len() {
                starts[run + 1]
            } else {
                group.sources.len()
            };
            let mut unit = Unit {
                sources: Vec::with_capacity(end - start),
                level: group.level,
                weight: 0,
            };
            for i in start..end {
                unit.sources.push(group.sources[i].clone());
                unit.weight += group.costs[i];
            }
            units.push(unit);
        }
    }
    // Costliest first; an insertion sort keeps files of the same cost in
    // their order.
    for i in 1..units.len() {
        let mut j = i;
        while j > 0 && units[j - 1].weight < units[j].weight {
            units.swap(j - 1, j);
            j -= 1;
        }
    }
    units
}

/// Writes a unity file, only on change so that an unchanged engine is not
/// compiled again.
fn write_if_changed(path: &Path, text: &str) {
    if let Ok(old) = std::fs::read_to_string(path) {
        if old == text {
            return;
        }
    }
    if let Err(e) = std::fs::write(path, text) {
        io_failure(&cat(&["cannot write ", &path.to_string_lossy()]), &e);
    }
}

fn unity_text(unit: &Unit) -> String {
    let mut text = String::from("// Generated by feldane_engine's build script.\n");
    for source in &unit.sources {
        let Some(path) = source.to_str() else {
            fail(&cat(&[
                "engine source path is not UTF-8: ",
                &source.to_string_lossy(),
            ]));
        };
        // Quoted as a Rust string, which C++ reads the same.
        text.push_str("#include ");
        text.push_str(&format!("{path:?}"));
        text.push('\n');
    }
    text
}

/// Runs one compiler, `line` being its program and arguments; its warnings
/// go to cargo, a failure stops the build with the compiler's output and
/// what the engine needs.
fn run_compiler(line: &[OsString]) {
    let output = match toolchain::command(line).output() {
        Ok(output) => output,
        Err(e) => toolchain::fail_to_start(&line[0].to_string_lossy(), &e),
    };
    let stderr = String::from_utf8_lossy(&output.stderr);
    if !output.status.success() {
        fail(&cat(&[
            "the C++ compiler failed (",
            &output.status.to_string(),
            ") on feldane's engine:\n",
            &String::from_utf8_lossy(&output.stdout),
            &stderr,
            "\n",
            toolchain::NEEDS,
            ".",
        ]));
    }
    for line in stderr.lines() {
        if !line.trim().is_empty() {
            cargo("warning", line);
        }
    }
}

/// Saves a command line beside its unity file, one argument a line.
fn record_command(line: &[OsString], path: &Path) {
    let mut text = String::new();
    for arg in line {
        text.push_str(&arg.to_string_lossy());
        text.push('\n');
    }
    write_if_changed(path, &text);
}

/// A directory cargo names in the variable `name`.
fn cargo_dir(name: &str) -> PathBuf {
    match std::env::var_os(name) {
        Some(dir) => PathBuf::from(dir),
        None => fail(&cat(&["cargo sets ", name])),
    }
}

fn main() {
    let engine = cargo_dir("CARGO_MANIFEST_DIR").join("src");
    let engine = match engine.canonicalize() {
        Ok(engine) => engine,
        Err(e) => io_failure(
            &cat(&["cannot find the engine at ", &engine.to_string_lossy()]),
            &e,
        ),
    };
    let engine_name = engine.to_string_lossy();
    cargo("rerun-if-changed", &engine_name);
    cargo("rerun-if-changed", "build.rs");
    cargo("rerun-if-changed", "compile");
    // Crates that link the engine and compile C++ against its headers (the
    // feldane-expand tool) find them in DEP_FELDANE_ENGINE_INCLUDE.
    cargo("include", &engine_name);

    let mut sources = Vec::new();
    collect_sources(&engine, &mut sources);
    if sources.is_empty() {
        fail(&cat(&["no engine sources found under ", &engine_name]));
    }
    check_levels(&sources, &engine);

    let jobserver = jobserver::Client::from_env();
    // As many unity files as cargo's jobs (up to `MAX_UNITS`), when there
    // are tokens to run them side by side; else one per level, compiled one
    // after another.
    let jobs = match std::env::var("NUM_JOBS") {
        Ok(n) => match jobserver::parse_number(&n) {
            Some(n) if n <= usize::MAX as u64 => n as usize,
            _ => 1,
        },
        Err(_) => 1,
    };
    let mut parts = 1;
    if jobserver.is_some() && jobs > 1 {
        parts = if jobs < MAX_UNITS { jobs } else { MAX_UNITS };
    }
    if parts > sources.len() {
        parts = sources.len();
    }
    let units = plan_units(&sources, &engine, parts);

    let mut toolchain = Toolchain::find();
    toolchain.check();

    let out_dir = cargo_dir("OUT_DIR");
    let object_ext = if matches!(toolchain.style, toolchain::Style::Msvc) {
        ".obj"
    } else {
        ".o"
    };
    let mut commands = Vec::new();
    let mut objects = Vec::new();
    for (i, unit) in units.iter().enumerate() {
        let name = cat(&["engine_unity_", &i.to_string()]);
        let source = out_dir.join(cat(&[&name, ".cpp"]));
        let object = out_dir.join(cat(&[&name, object_ext]));
        write_if_changed(&source, &unity_text(unit));
        let command = toolchain.compile_command(unit.level, &engine, &source, &object);
        record_command(&command, &out_dir.join(cat(&[&name, ".cmd"])));
        commands.push(command);
        objects.push(object);
    }
    // Units left over from an earlier build with more of them.
    let mut i = units.len();
    loop {
        let stale = out_dir.join(cat(&["engine_unity_", &i.to_string(), ".cmd"]));
        if !stale.exists() {
            break;
        }
        let _ = std::fs::remove_file(stale);
        i += 1;
    }

    match jobserver {
        Some(jobserver) if jobserver.can_stop_waiting() => {
            // A compiler on each token there is, up to one per file.
            let mut helpers = if jobs < commands.len() {
                jobs
            } else {
                commands.len()
            };
            helpers = helpers.saturating_sub(1);
            queue::run(jobserver, commands, helpers, run_compiler);
        }
        Some(jobserver) => compile_side_by_side(commands, jobserver),
        None => {
            for command in &commands {
                run_compiler(command);
            }
        }
    }
    // The archive holds the most optimized objects first: an inline
    // function or template that several unity files compile is taken by the
    // linker from the first object that has it, and the engine's hot paths
    // call some of them out of line. An insertion sort keeps objects of
    // one level in their order.
    let mut ranks = Vec::with_capacity(units.len());
    for unit in &units {
        ranks.push(fastest_first(unit.level));
    }
    for i in 1..objects.len() {
        let mut j = i;
        while j > 0 && ranks[j - 1] > ranks[j] {
            ranks.swap(j - 1, j);
            objects.swap(j - 1, j);
            j -= 1;
        }
    }
    toolchain.archive(&out_dir, "feldane_engine", &objects);
}

/// What the compiler threads share: left to live as long as the build
/// script, which ends when they do.
struct Shared {
    jobserver: jobserver::Client,
    /// How many compilers have finished.
    finished: AtomicUsize,
    total: usize,
}

/// Runs the compilers side by side, one thread each, heaviest first, where
/// the jobserver's waiting cannot stop (see `queue` for the rest). The
/// first runs on the build script's own token, each other waits for a
/// token from the jobserver. Each gives its token back when it is done, but
/// the last to finish: the first thread, having no token of its own, gives
/// one as well (otherwise, with `-j1`, the others would wait for ever), so
/// that the last one's token stands in for the build script's own.
fn compile_side_by_side(mut commands: Vec<Vec<OsString>>, jobserver: jobserver::Client) {
    let shared: &'static Shared = Box::leak(Box::new(Shared {
        jobserver,
        finished: AtomicUsize::new(0),
        total: commands.len(),
    }));
    let mut threads = Vec::with_capacity(commands.len());
    for i in 0..commands.len() {
        let command = std::mem::take(&mut commands[i]);
        threads.push(std::thread::spawn(move || {
            compile_on_token(shared, i, &command)
        }));
    }
    // Every compiler is waited for before a failure stops the build, the
    // first failure (in the order of the files) then going on.
    queue::join_all(threads);
}

/// One compiler thread: the `i`th file's compiler, on a token.
fn compile_on_token(shared: &'static Shared, i: usize, command: &[OsString]) {
    // The token to give back; the first thread's is the build script's
    // own, written as any token is.
    let token = if i == 0 {
        Some(jobserver::IMPLICIT)
    } else {
        shared.jobserver.acquire()
    };
    // Given back even when the compiler fails, so that no thread waits
    // for a token that never comes.
    let _done = Done { shared, token };
    run_compiler(command);
}

/// A compiler thread's end: its token goes back to the jobserver unless
/// this thread is the last to finish.
struct Done {
    shared: &'static Shared,
    token: Option<u8>,
}

impl Drop for Done {
    fn drop(&mut self) {
        let finished = self.shared.finished.fetch_add(1, Ordering::SeqCst) + 1;
        if let (true, Some(token)) = (finished < self.shared.total, self.token) {
            self.shared.jobserver.release(token);
        }
    }
}
