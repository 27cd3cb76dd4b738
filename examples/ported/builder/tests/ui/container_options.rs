use ported_builder::Builder;

// Every container option error at once, each at its tokens; the fields are
// not read after a failed container.
#[derive(Builder)]
#[builder(nmae = "B", vis = "pub(crat)")]
#[builder(setter_prefix = with_)]
struct Misspelt {
    a: u8,
}

fn main() {}
