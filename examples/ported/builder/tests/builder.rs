//! `#[derive(Builder)]` used for real: the builders compile, their setters
//! set, defaults stand in, and the options change what is generated.

use ported_builder::Builder;

const DEFAULT_PORT: u16 = 8080;

/// A server to start.
#[derive(Debug, PartialEq, Builder)]
#[builder(name = "ServerConfig", vis = "pub(crate)", setter_prefix = "with_")]
pub struct Server {
    /// The host name.
    host: String,
    #[builder(default = "DEFAULT_PORT + 1")]
    port: u16,
    #[builder(default)]
    verbose: bool,
    #[builder(each = "route", setter = "routes")]
    paths: Vec<String>,
    #[builder(skip)]
    connections: u32,
}

#[test]
fn setters_defaults_and_collections() {
    let server = Server::builder()
        .with_host("localhost")
        .with_route("/a")
        .with_route("/b")
        .build()
        .unwrap();
    assert_eq!(
        server,
        Server {
            host: "localhost".into(),
            port: 8081,
            verbose: false,
            paths: vec!["/a".into(), "/b".into()],
            connections: 0,
        }
    );
    let server = Server::builder()
        .with_host("h")
        .with_port(1u16)
        .with_verbose(true)
        .with_routes(vec!["/c".to_owned()])
        .build()
        .unwrap();
    assert_eq!((server.port, server.verbose), (1, true));
    assert_eq!(server.paths, ["/c"]);
}

#[test]
fn a_required_field_left_out_is_named() {
    assert_eq!(
        Server::builder().build().unwrap_err(),
        "missing field `host`"
    );
}

#[test]
fn the_builder_type_has_the_given_name_and_visibility() {
    // `pub(crate)`, so usable here but nameable only inside this crate.
    let builder: ServerConfig = Server::builder();
    assert!(builder.with_host("h").build().is_ok());
}

#[derive(Debug, Builder)]
struct Pair<T: Clone> {
    first: T,
    #[builder(default)]
    second: Option<T>,
}

#[test]
fn generic_structs() {
    let pair = Pair::builder().first(1u8).build().unwrap();
    assert_eq!((pair.first, pair.second), (1, None));
    let pair = Pair::<&str>::builder()
        .first("a")
        .second(Some("b"))
        .build()
        .unwrap();
    assert_eq!(pair.second, Some("b"));
}
