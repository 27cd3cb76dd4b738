//! The demo: a struct that derives the demo's `Builder`, built three ways;
//! then what the macro generates for a sample item, and what it reports for
//! an item whose `#[builder(...)]` options have mistakes. The options are
//! read by feldane's `FromMeta` derive.

use std::io::Write;
use std::process::{Command, Stdio};

use demo_builder::Builder;

/// A server's settings, built with the generated `ServerBuilder`.
#[derive(Debug, Builder)]
#[allow(dead_code)] // read only through `Debug`
#[builder(name = "ServerBuilder", prefix = "with_", validate = check_port)]
pub struct Server {
    host: String,
    #[builder(default = "default_port")]
    port: u16,
    #[builder(each = "route", setter = "routes")]
    paths: Vec<String>,
    #[builder(default)]
    verbose: bool,
    #[builder(skip)]
    connections: usize,
}

fn default_port() -> u16 {
    8080
}

fn check_port(server: &Server) -> Result<(), String> {
    if server.port < 1024 {
        Err(format!("port {} needs privileges", server.port))
    } else {
        Ok(())
    }
}

/// An item for the macro to expand here, in plain sight.
const SAMPLE: &str = r#"
#[derive(Builder)]
#[builder(prefix = "set_")]
struct Point {
    x: i32,
    #[builder(default)]
    y: i32,
}
"#;

/// An item whose options have mistakes: every one is reported, each at its
/// own tokens, with a hint for a misspelt name.
const MISTAKES: &str = r#"
#[derive(Builder)]
#[builder(nmae = "PointBuilder", prefix = 1)]
struct Point {
    #[builder(default, default = "zero", sikp)]
    x: i32,
    #[builder(each)]
    y: Vec<i32>,
}
"#;

/// `code` formatted by rustfmt when it is installed, else as it is.
fn pretty(code: &str) -> String {
    let child = Command::new("rustfmt")
        .args(["--edition", "2021", "--emit", "stdout"])
        .stdin(Stdio::piped())
        .stdout(Stdio::piped())
        .stderr(Stdio::null())
        .spawn();
    let Ok(mut child) = child else {
        return code.to_owned();
    };
    if let Some(mut stdin) = child.stdin.take() {
        if stdin.write_all(code.as_bytes()).is_err() {
            return code.to_owned();
        }
    }
    match child.wait_with_output() {
        Ok(out) if out.status.success() => {
            String::from_utf8(out.stdout).unwrap_or_else(|_| code.to_owned())
        }
        _ => code.to_owned(),
    }
}

fn main() {
    println!("== Using #[derive(Builder)]");
    let server = Server::builder()
        .with_host("example.org")
        .with_route("/")
        .with_route("/health")
        .build();
    println!("built:           {server:?}");
    let missing = Server::builder().with_port(9000u16).build();
    println!("without a host:  {missing:?}");
    let invalid = Server::builder().with_host("h").with_port(80u16).build();
    println!("on a low port:   {invalid:?}");
    let replaced = Server::builder()
        .with_host("h")
        .with_routes(vec!["/a".to_string()])
        .with_verbose(true)
        .build();
    println!("routes replaced: {replaced:?}");

    println!("\n== What the macro generates for\n{}", SAMPLE.trim());
    let item: syn::DeriveInput = syn::parse_str(SAMPLE).expect("the sample parses");
    println!(
        "\n{}",
        pretty(&demo_builder_core::expand(&item).to_string())
    );

    println!("\n== What the macro reports for\n{}\n", MISTAKES.trim());
    let item: syn::DeriveInput = syn::parse_str(MISTAKES).expect("the sample parses");
    let lines: Vec<&str> = MISTAKES.lines().collect();
    for error in demo_builder_core::errors(&item) {
        let start = error.span().start();
        let line = lines.get(start.line - 1).copied().unwrap_or_default();
        println!(
            "line {}, column {}: {}",
            start.line - 1,
            start.column + 1,
            error
        );
        println!("    {}", line.trim_end());
        println!("    {}^", " ".repeat(start.column));
    }
}
