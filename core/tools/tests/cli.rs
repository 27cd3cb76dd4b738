//! The installed `feldane-expand` binary, run on small files: what it
//! prints, where, and its exit status.

use std::process::{Command, Output};

/// Runs the tool in this crate's directory, so that it names the fixtures
/// as `tests/fixtures/...`; `path` replaces `PATH` when given.
fn run(args: &[&str], path: Option<&str>) -> Output {
    let mut command = Command::new(env!("CARGO_BIN_EXE_feldane-expand"));
    command.args(args).current_dir(env!("CARGO_MANIFEST_DIR"));
    if let Some(path) = path {
        command.env("PATH", path);
    }
    command.output().expect("feldane-expand runs")
}

fn text(bytes: &[u8]) -> String {
    String::from_utf8(bytes.to_vec()).expect("UTF-8 output")
}

/// The lines of `out` that head an expansion.
fn headers(out: &str) -> Vec<&str> {
    out.lines()
        .filter(|line| line.starts_with("// #[derive("))
        .collect()
}

const OPTIONS: &str = "tests/fixtures/options.rs";
const MISTAKES: &str = "tests/fixtures/mistakes.rs";

#[test]
fn expands_every_derive_in_file_order() {
    let output = run(&["--raw", OPTIONS], None);
    assert_eq!(output.status.code(), Some(0), "{output:?}");
    assert_eq!(text(&output.stderr), "");
    let out = text(&output.stdout);
    assert_eq!(
        headers(&out),
        [
            "// #[derive(FromMeta)] on `RetryOptions` at tests/fixtures/options.rs:7:17",
            "// #[derive(FromMeta)] on `Backoff` at tests/fixtures/options.rs:16:30",
        ]
    );
    assert!(
        out.contains(":: feldane :: FromMeta for RetryOptions"),
        "{out}"
    );
    assert!(out.contains(":: feldane :: FromMeta for Backoff"), "{out}");
}

#[test]
fn formats_through_rustfmt_when_it_is_on_path() {
    let raw = text(&run(&["--raw", OPTIONS], None).stdout);
    // Without rustfmt to be found, the code is printed as with --raw.
    let unformatted = run(&[OPTIONS], Some(""));
    assert_eq!(unformatted.status.code(), Some(0), "{unformatted:?}");
    assert_eq!(text(&unformatted.stdout), raw);

    let rustfmt_found = Command::new("rustfmt")
        .arg("--version")
        .output()
        .is_ok_and(|o| o.status.success());
    if !rustfmt_found {
        eprintln!("rustfmt is not installed: formatted output not checked");
        return;
    }
    let formatted = run(&[OPTIONS], None);
    assert_eq!(formatted.status.code(), Some(0), "{formatted:?}");
    let out = text(&formatted.stdout);
    assert_eq!(headers(&out), headers(&raw));
    assert!(
        out.contains("impl ::feldane::FromMeta for RetryOptions {\n    fn "),
        "{out}"
    );
}

#[test]
fn errors_are_reported_at_their_line_and_column() {
    let output = run(&["--raw", MISTAKES], None);
    assert_eq!(output.status.code(), Some(1), "{output:?}");
    assert_eq!(
        text(&output.stderr),
        "tests/fixtures/mistakes.rs:4:11: error: Unknown field: `rename_al`. Did you mean `rename_all`?\n\
         tests/fixtures/mistakes.rs:6:15: error: Unknown field: `defualt`. Did you mean `default`?\n"
    );
    // The derives without mistakes are still expanded.
    let out = text(&output.stdout);
    assert_eq!(headers(&out).len(), 2, "{out}");
    assert!(out.contains(":: feldane :: FromMeta for Fine"), "{out}");
}

#[test]
fn filters_show_one_expansion() {
    let cases: &[(&[&str], &[&str])] = &[
        (
            &["--item", "Backoff"],
            &["// #[derive(FromMeta)] on `Backoff` at tests/fixtures/options.rs:16:30"],
        ),
        (
            &["--derive=FromMeta", "--item=RetryOptions"],
            &["// #[derive(FromMeta)] on `RetryOptions` at tests/fixtures/options.rs:7:17"],
        ),
    ];
    for (filters, expected) in cases {
        let mut args = vec!["--raw", OPTIONS];
        args.extend_from_slice(filters);
        let output = run(&args, None);
        assert_eq!(output.status.code(), Some(0), "{filters:?}: {output:?}");
        assert_eq!(headers(&text(&output.stdout)), *expected, "{filters:?}");
    }
}

#[test]
fn bad_input_exits_with_2() {
    let cases: &[(&[&str], &str)] = &[
        (
            &["tests/fixtures/missing.rs"],
            "error: cannot read tests/fixtures/missing.rs: No such file or directory\n",
        ),
        (
            &["src/main.rs"],
            "error: no feldane derive found in src/main.rs\n",
        ),
        (
            &[OPTIONS, "--item", "Nothing"],
            "error: no feldane derive in tests/fixtures/options.rs matches --item Nothing\n",
        ),
        (
            &[OPTIONS, "--derive", "FromFeild"],
            "error: `FromFeild` is no feldane derive; the derives are FromMeta, FromMetaItem, \
             FromAttributes, FromDeriveInput, FromField, FromTypeParam, FromVariant\n\
             usage: feldane-expand [--raw] [--derive NAME]... [--item NAME]... FILE\n",
        ),
        (
            &[],
            "error: no file given\n\
             usage: feldane-expand [--raw] [--derive NAME]... [--item NAME]... FILE\n",
        ),
    ];
    for (args, err) in cases {
        let output = run(args, None);
        assert_eq!(output.status.code(), Some(2), "{args:?}: {output:?}");
        assert_eq!(text(&output.stderr), *err, "{args:?}");
        assert_eq!(text(&output.stdout), "", "{args:?}");
    }
}

#[test]
fn help_lists_the_options() {
    let output = run(&["--help"], None);
    assert_eq!(output.status.code(), Some(0), "{output:?}");
    let out = text(&output.stdout);
    assert!(out.starts_with("usage: feldane-expand "), "{out}");
    for option in ["--raw", "--derive NAME", "--item NAME"] {
        assert!(out.contains(option), "{option} missing from {out}");
    }
}

#[test]
fn version_is_the_package_version() {
    for flag in ["-V", "--version"] {
        let output = run(&[flag], None);
        assert_eq!(output.status.code(), Some(0), "{output:?}");
        assert_eq!(
            text(&output.stdout),
            concat!("feldane-expand ", env!("CARGO_PKG_VERSION"), "\n")
        );
        assert_eq!(text(&output.stderr), "");
    }
}

/// The `(line:col, message)` of each error in a trybuild `.stderr` file:
/// rustc's own report.
fn rustc_errors(stderr: &str) -> Vec<(String, String)> {
    let lines: Vec<&str> = stderr.lines().collect();
    let mut errors = Vec::new();
    for (i, line) in lines.iter().enumerate() {
        let Some(message) = line.strip_prefix("error: ") else {
            continue;
        };
        let place = lines[i + 1]
            .trim_start()
            .strip_prefix("--> ")
            .expect("a place line");
        let (_, line_col) = place.split_once(".rs:").expect("file.rs:line:col");
        errors.push((line_col.to_owned(), message.to_owned()));
    }
    errors
}

#[test]
fn errors_without_a_span_are_where_rustc_reports_them() {
    // feldane's compile-fail test of `FromMetaItem`, derived by name and by
    // path, and the errors rustc reported for it.
    let ui = "../../feldane/tests/ui/from_meta_item";
    let source = format!("{ui}.rs");
    let stderr = std::fs::read_to_string(format!("{}/{ui}.stderr", env!("CARGO_MANIFEST_DIR")))
        .expect("the UI test's expected output");
    let expected = rustc_errors(&stderr);
    assert_eq!(expected.len(), 2, "{stderr}");

    let output = run(&["--raw", &source], None);
    assert_eq!(output.status.code(), Some(1), "{output:?}");
    let prefix = format!("{source}:");
    let reported: Vec<(String, String)> = text(&output.stderr)
        .lines()
        .map(|line| {
            let rest = line
                .strip_prefix(&prefix)
                .expect("file:line:col: error: message");
            let (line_col, message) = rest.split_once(": error: ").expect("an error line");
            (line_col.to_owned(), message.to_owned())
        })
        .collect();
    assert_eq!(reported, expected);
}
