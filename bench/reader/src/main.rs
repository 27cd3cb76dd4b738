//! Reads one attribute,
//! `#[opts(name = "x", count = 3, verbose, tags("a", "b", "c"), mode(fast), limit = 10)]`,
//! with a reader derived by feldane and with a hand-written
//! `syn::Attribute::parse_nested_meta` reader of the same struct (no
//! did-you-mean hints, stops at the first error). Checks that both read the
//! same values, then times them in interleaved batches and prints the
//! medians and their ratio.
//!
//! `bench_reader [--quick]`: `--quick` runs a few short batches, to check
//! that the benchmark works rather than to measure.

use std::hint::black_box;
use std::time::{Duration, Instant};

use feldane::FromMeta;
use syn::parse::Parser;
use syn::punctuated::Punctuated;
use syn::{LitInt, LitStr, Token};

#[derive(Debug, PartialEq, FromMeta)]
enum Mode {
    Fast,
    Slow,
}

#[derive(Debug, PartialEq, FromMeta)]
struct Opts {
    name: String,
    count: u32,
    #[feldane(default)]
    verbose: bool,
    #[feldane(default)]
    tags: Vec<String>,
    mode: Mode,
    #[feldane(default)]
    limit: Option<u64>,
}

fn read_derived(attr: &syn::Attribute) -> feldane::Result<Opts> {
    Opts::from_meta(&attr.meta)
}

fn read_by_hand(attr: &syn::Attribute) -> syn::Result<Opts> {
    let mut name = None;
    let mut count = None;
    let mut verbose = None;
    let mut tags = None;
    let mut mode = None;
    let mut limit = None;
    attr.parse_nested_meta(|meta| {
        let duplicate = || meta.error("duplicate field");
        if meta.path.is_ident("name") {
            if name.is_some() {
                return Err(duplicate());
            }
            name = Some(meta.value()?.parse::<LitStr>()?.value());
        } else if meta.path.is_ident("count") {
            if count.is_some() {
                return Err(duplicate());
            }
            count = Some(meta.value()?.parse::<LitInt>()?.base10_parse::<u32>()?);
        } else if meta.path.is_ident("verbose") {
            if verbose.is_some() {
                return Err(duplicate());
            }
            verbose = Some(true);
        } else if meta.path.is_ident("tags") {
            if tags.is_some() {
                return Err(duplicate());
            }
            let content;
            syn::parenthesized!(content in meta.input);
            let items = Punctuated::<LitStr, Token![,]>::parse_terminated(&content)?;
            tags = Some(items.iter().map(LitStr::value).collect());
        } else if meta.path.is_ident("mode") {
            if mode.is_some() {
                return Err(duplicate());
            }
            meta.parse_nested_meta(|inner| {
                if mode.is_some() {
                    return Err(inner.error("too many items"));
                }
                mode = Some(if inner.path.is_ident("fast") {
                    Mode::Fast
                } else if inner.path.is_ident("slow") {
                    Mode::Slow
                } else {
                    return Err(inner.error("unknown mode"));
                });
                Ok(())
            })?;
            if mode.is_none() {
                return Err(meta.error("too few items"));
            }
        } else if meta.path.is_ident("limit") {
            if limit.is_some() {
                return Err(duplicate());
            }
            limit = Some(meta.value()?.parse::<LitInt>()?.base10_parse::<u64>()?);
        } else {
            return Err(meta.error("unknown field"));
        }
        Ok(())
    })?;
    let missing = |field: &str| syn::Error::new_spanned(attr, format!("missing field `{field}`"));
    Ok(Opts {
        name: name.ok_or_else(|| missing("name"))?,
        count: count.ok_or_else(|| missing("count"))?,
        verbose: verbose.unwrap_or_default(),
        tags: tags.unwrap_or_default(),
        mode: mode.ok_or_else(|| missing("mode"))?,
        limit,
    })
}

fn parse_attribute(text: &str) -> syn::Attribute {
    let tokens: proc_macro2::TokenStream = text.parse().expect("the attribute lexes");
    let mut attrs = syn::Attribute::parse_outer
        .parse2(tokens)
        .expect("the attribute parses");
    attrs.pop().expect("one attribute")
}

/// Checks that both readers agree on the benchmark's attribute and on a few
/// others, so that the timed work is the same work.
fn check_agreement() -> Result<(), String> {
    let cases = [
        r#"#[opts(name = "x", count = 3, verbose, tags("a", "b", "c"), mode(fast), limit = 10)]"#,
        r#"#[opts(mode(slow), count = 0, name = "")]"#,
        r#"#[opts(name = "y", count = 7, tags(), mode(fast))]"#,
    ];
    for text in cases {
        let attr = parse_attribute(text);
        let derived =
            read_derived(&attr).map_err(|e| format!("derived reader failed on {text}: {e}"))?;
        let by_hand = read_by_hand(&attr)
            .map_err(|e| format!("hand-written reader failed on {text}: {e}"))?;
        if derived != by_hand {
            return Err(format!(
                "readers disagree on {text}: {derived:?} vs {by_hand:?}"
            ));
        }
    }
    let failing = [
        r#"#[opts(name = "x", count = 3, mode(fast), nmae = "y")]"#,
        r#"#[opts(name = "x", mode(fast))]"#,
        r#"#[opts(name = "x", count = 3, mode(medium))]"#,
        r#"#[opts(name = 1, count = 3, mode(fast))]"#,
    ];
    for text in failing {
        let attr = parse_attribute(text);
        if read_derived(&attr).is_ok() || read_by_hand(&attr).is_ok() {
            return Err(format!("both readers must reject {text}"));
        }
    }
    Ok(())
}

/// Nanoseconds per call of `read` over a batch of `reads` calls.
fn time_batch<T, E>(
    reads: u32,
    attr: &syn::Attribute,
    read: fn(&syn::Attribute) -> Result<T, E>,
) -> f64 {
    let start = Instant::now();
    for _ in 0..reads {
        let value = read(black_box(attr));
        assert!(value.is_ok());
        black_box(value).ok();
    }
    start.elapsed().as_nanos() as f64 / f64::from(reads)
}

fn median(values: &mut [f64]) -> f64 {
    values.sort_by(f64::total_cmp);
    let mid = values.len() / 2;
    if values.len() % 2 == 1 {
        values[mid]
    } else {
        (values[mid - 1] + values[mid]) / 2.0
    }
}

fn main() {
    let quick = std::env::args().skip(1).any(|arg| arg == "--quick");
    if let Err(message) = check_agreement() {
        eprintln!("error: {message}");
        std::process::exit(1);
    }
    let attr = parse_attribute(
        r#"#[opts(name = "x", count = 3, verbose, tags("a", "b", "c"), mode(fast), limit = 10)]"#,
    );
    let (rounds, batch) = if quick {
        (3, Duration::from_millis(2))
    } else {
        (41, Duration::from_millis(40))
    };

    // Batches of the same number of reads for both, sized from a warm-up
    // of the derived reader.
    let mut reads = 64u32;
    while {
        let start = Instant::now();
        time_batch(reads, &attr, read_derived);
        start.elapsed() < batch
    } {
        reads *= 2;
    }

    let mut derived = Vec::with_capacity(rounds);
    let mut by_hand = Vec::with_capacity(rounds);
    let mut pair_ratios = Vec::with_capacity(rounds);
    for _ in 0..rounds {
        let a = time_batch(reads, &attr, read_derived);
        let b = time_batch(reads, &attr, read_by_hand);
        derived.push(a);
        by_hand.push(b);
        pair_ratios.push(a / b);
    }
    let derived = median(&mut derived);
    let by_hand = median(&mut by_hand);
    let ratio = median(&mut pair_ratios);
    println!(
        "reader: derived from_meta {derived:.0} ns/read, hand-written parse_nested_meta {by_hand:.0} ns/read, \
         ratio {ratio:.2}x ({rounds} paired batches of {reads} reads)"
    );
}
