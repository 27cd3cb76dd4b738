//! The demo: structs that derive the demo's `Builder`, built in a few
//! ways; then what the macro generates for a sample item, and what it
//! reports for items whose `#[builder(...)]` options have mistakes. The
//! options are read by feldane's `FromDeriveInput`, `FromField` and
//! `FromMeta` derives.

use std::io::Write;
use std::process::{Command, Stdio};

use demo_builder::Builder;

/// A server's settings, built with the generated `ServerBuilder`.
#[derive(Debug, Builder)]
#[allow(dead_code)] // read only through `Debug`; copied onto the builder
#[builder(name = "ServerBuilder", prefix = "with_", into, validate = check_port)]
pub struct Server {
    /// The host name to listen on.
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

/// A request put together step by step, on a builder changed in place.
#[derive(Debug, Builder)]
#[allow(dead_code)]
#[builder(pattern = "mutable")]
pub struct Request {
    method: &'static str,
    #[builder(each = "header")]
    headers: Vec<(&'static str, &'static str)>,
}

/// An item for the macro to expand here, in plain sight.
const SAMPLE: &str = r#"
#[derive(Builder)]
#[builder(prefix = "set_", pattern = "mutable")]
struct Point {
    /// Across.
    x: i32,
    #[builder(default)]
    y: i32,
}
"#;

/// Items with mistakes: every one is reported, each at its own tokens, with
/// a hint for a misspelt name. The fields' options are read once the
/// struct's own are right.
const MISTAKES: [(&str, &str); 3] = [
    (
        "the struct's options",
        r#"
#[derive(Builder)]
#[builder(nmae = "PointBuilder", prefix = 1, pattern = "borrowed")]
struct Point {
    x: i32,
}
"#,
    ),
    (
        "the fields' options",
        r#"
#[derive(Builder)]
struct Point {
    #[builder(default, default = "zero", sikp)]
    x: i32,
    #[builder(each)]
    y: Vec<i32>,
    #[builder(skip, setter = "set_z")]
    z: i32,
}
"#,
    ),
    (
        "a shape the macro does not take",
        r#"
#[derive(Builder)]
enum Shape {
    Circle(f64),
}
"#,
    ),
];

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
        .with_route("/".to_string())
        .with_route("/health".to_string())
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
    let mut request = Request::builder();
    request.method("GET").header(("accept", "*/*"));
    request.header(("host", "example.org"));
    println!("in place:        {:?}", request.build());

    println!("\n== What the macro generates for\n{}", SAMPLE.trim());
    let item: syn::DeriveInput = syn::parse_str(SAMPLE).expect("the sample parses");
    println!(
        "\n{}",
        pretty(&demo_builder_core::expand(&item).to_string())
    );

    for (what, source) in MISTAKES {
        println!(
            "\n== What the macro reports for {what}\n{}\n",
            source.trim()
        );
        report(source);
    }
}

/// Prints the errors of the item in `source`, each at its line and column
/// with the line underneath. An error without a span of its own is about
/// the whole item; the compiler shows it at the derive.
fn report(source: &str) {
    let item: syn::DeriveInput = syn::parse_str(source).expect("the sample parses");
    let lines: Vec<&str> = source.lines().collect();
    let derive = lines
        .iter()
        .enumerate()
        .find_map(|(i, line)| line.find("Builder").map(|column| (i + 1, column)))
        .expect("the sample derives Builder");
    for error in demo_builder_core::errors(&item) {
        let (line, column) = error.explicit_span().map_or(derive, |span| {
            let start = span.start();
            (start.line, start.column)
        });
        let text = lines.get(line - 1).copied().unwrap_or_default();
        println!("line {}, column {}: {}", line - 1, column + 1, error);
        println!("    {}", text.trim_end());
        println!("    {}^", " ".repeat(column));
    }
}
