//! The wire format that carries token streams between this crate and the
//! engine, in both directions.
//!
//! One contiguous byte buffer; every integer is an unsigned 32-bit value in
//! little-endian byte order.
//!
//! ```text
//! header, 20 bytes
//!    0  magic        0x57444C46 (the bytes "FLDW")
//!    4  version      1
//!    8  span_count   how many span handles the sender knows: every handle in
//!                    the stream is below it; at least 1 (handle 0 is the
//!                    call site)
//!   12  token_count  number of token records
//!   16  text_len     number of text bytes after the records
//! token_count records, 20 bytes each
//!    0  kind         u8: 0 Ident, 1 Punct, 2 Literal, 3 Open, 4 Close
//!    1  delimiter    u8: 0 Parenthesis, 1 Brace, 2 Bracket, 3 None
//!                    (Open and Close; 0 otherwise)
//!    2  spacing      u8: 0 Alone, 1 Joint (Punct; 0 otherwise)
//!    3  punct        u8: the ASCII punctuation character (Punct; 0 otherwise)
//!    4  span         span handle. Open: the whole group; Close: the closing
//!                    delimiter; others: the token itself. With the top bit
//!                    set (engine to macro only): reported at the handle
//!                    below it, resolved like the call site; with the bit
//!                    below it set instead (engine to macro only, 0x40000000):
//!                    reported at the handle below both, resolved with
//!                    mixed-site hygiene
//!    8  extent       Open: index of the matching Close minus its own index;
//!                    Close: its own index minus that of the matching Open;
//!                    0 otherwise
//!   12  text_offset  Ident and Literal: where the token's text starts in the
//!                    text area; 0 otherwise
//!   16  text_length  Ident and Literal: length of the text, at least 1;
//!                    0 otherwise
//! text_len bytes of UTF-8 text
//! ```
//!
//! The buffer is exactly as long as the header says.
//!
//! The compact form, in which this crate sends items and the engine
//! answers: the same header with the magic 0x43444C46 (the bytes "FLDC") and
//! version 1, then token_count records of 6 to 10 bytes, one after the
//! other, then the text area (the last text_len bytes of the buffer).
//!
//! ```text
//!    0  tag          u8: bits 0-2 the kind, bits 3-4 the delimiter (Open
//!                    and Close), bit 5 the spacing (Punct); others 0
//!    1  span         span handle, as in the records above (flag bits
//!                    included)
//!    5  Punct: the ASCII punctuation character, one byte
//!       Open and Close: extent, as in the records above
//!       Ident and Literal: the text length, at least 1, in LEB128 (seven
//!       bits a byte, low bits first, the top bit set on every byte but the
//!       last; at most 5 bytes); the texts lie in the text area in record
//!       order, each where the one before ends, and fill it
//! ```
//!
//! In both forms, Ident text is the identifier as written (`r#` included for a raw one); Literal text is the
//! literal's source text (a negative number may be one literal); each text
//! lexes as exactly that one token. A lifetime is a joint `'` followed by an
//! Ident, and a `'` stands nowhere else.
//!
//! The spans themselves never cross: the sender of an item keeps them in a
//! table whose index is the handle, and rebuilds the answer's tokens with the
//! spans its handles name.

use crate::backend::{Backend, Native, View};
#[cfg(test)]
use proc_macro2::{Delimiter, Group, TokenStream, TokenTree};

const MAGIC: u32 = 0x5744_4C46;
/// The magic of the compact form, in which items go and answers come.
const COMPACT_MAGIC: u32 = 0x4344_4C46;
const VERSION: u32 = 1;
const HEADER_SIZE: usize = 20;
const RECORD_SIZE: usize = 20;

/// The top bit of a span handle in the engine's answer: the token is
/// reported at the rest of the handle but resolves names like the call site.
const RESOLVED_AT_CALL_SITE: usize = 0x8000_0000;
/// The bit below it: the token is reported at the rest of the handle but
/// resolves names with mixed-site hygiene (the engine's own locals).
const MIXED_SITE: usize = 0x4000_0000;

const KIND_IDENT: u8 = 0;
const KIND_PUNCT: u8 = 1;
const KIND_LITERAL: u8 = 2;
const KIND_OPEN: u8 = 3;
const KIND_CLOSE: u8 = 4;

/// Whether `c` is one of the punctuation characters of Rust's tokens.
fn is_punct_char(c: u8) -> bool {
    matches!(
        c,
        b'=' | b'<'
            | b'>'
            | b'!'
            | b'~'
            | b'+'
            | b'-'
            | b'*'
            | b'/'
            | b'%'
            | b'^'
            | b'&'
            | b'|'
            | b'@'
            | b'.'
            | b','
            | b';'
            | b':'
            | b'#'
            | b'$'
            | b'?'
            | b'\''
    )
}

/// A token stream in wire form, and the spans its handles stand for.
pub(crate) struct Flat<B: Backend = Native> {
    /// The encoded buffer.
    pub(crate) bytes: Vec<u8>,
    /// The span of each handle; index 0 is the call site.
    pub(crate) spans: Vec<B::Span>,
}

/// The form of the records: 20 bytes each, or the compact ones.
#[derive(Clone, Copy, PartialEq, Eq)]
enum Form {
    /// Only tests write it: they patch answers record by record.
    #[cfg_attr(not(test), allow(dead_code))]
    Fixed,
    Compact,
}

// The tag byte of a compact record.
const TAG_DELIMITER_SHIFT: u32 = 3;
const TAG_JOINT: u8 = 0x20;

/// Writes the records of a stream straight into the buffer, after room for
/// the header; the texts go to an area of their own, appended at the end.
struct Encoder<B: Backend> {
    form: Form,
    bytes: Vec<u8>,
    tokens: usize,
    text: String,
    spans: Vec<B::Span>,
}

fn to_u32(n: usize, what: &str) -> u32 {
    u32::try_from(n).unwrap_or_else(|_| panic!("feldane: the item has too many {what} to expand"))
}

impl<B: Backend> Encoder<B> {
    /// Starts the record of the next token, with a handle of its own for
    /// `span`; returns where its extent goes (Open and Close).
    fn start_record(
        &mut self,
        kind: u8,
        delimiter: u8,
        joint: bool,
        punct: u8,
        span: B::Span,
    ) -> usize {
        self.spans.push(span);
        let handle = to_u32(self.spans.len() - 1, "tokens");
        self.tokens += 1;
        match self.form {
            Form::Fixed => {
                self.bytes
                    .extend_from_slice(&[kind, delimiter, u8::from(joint), punct]);
                self.bytes.extend_from_slice(&handle.to_le_bytes());
                let extent_at = self.bytes.len();
                self.bytes.extend_from_slice(&[0; 12]);
                extent_at
            }
            Form::Compact => {
                let tag =
                    kind | delimiter << TAG_DELIMITER_SHIFT | if joint { TAG_JOINT } else { 0 };
                self.bytes.push(tag);
                self.bytes.extend_from_slice(&handle.to_le_bytes());
                if kind == KIND_PUNCT {
                    self.bytes.push(punct);
                } else if kind == KIND_OPEN || kind == KIND_CLOSE {
                    self.bytes.extend_from_slice(&[0; 4]);
                }
                self.bytes.len() - 4
            }
        }
    }

    fn set_extent(&mut self, at: usize, extent: u32) {
        self.bytes[at..at + 4].copy_from_slice(&extent.to_le_bytes());
    }

    fn push_text(&mut self, kind: u8, text: &str, span: B::Span) {
        let offset = to_u32(self.text.len(), "text bytes");
        let length = to_u32(text.len(), "text bytes");
        self.text.push_str(text);
        let at = self.start_record(kind, 0, false, 0, span);
        match self.form {
            Form::Fixed => {
                self.bytes[at + 4..at + 8].copy_from_slice(&offset.to_le_bytes());
                self.bytes[at + 8..at + 12].copy_from_slice(&length.to_le_bytes());
            }
            Form::Compact => {
                let mut n = length;
                while n >= 0x80 {
                    self.bytes.push((n & 0x7F) as u8 | 0x80);
                    n >>= 7;
                }
                self.bytes.push(n as u8);
            }
        }
    }

    fn stream(&mut self, stream: B::Stream) {
        for tree in stream {
            match B::view(tree) {
                View::Ident(text, span) => self.push_text(KIND_IDENT, &text, span),
                View::Literal(text, span) => self.push_text(KIND_LITERAL, &text, span),
                View::Punct(c, joint, span) => {
                    let punct =
                        u8::try_from(c).expect("the compiler's punctuation characters are ASCII");
                    self.start_record(KIND_PUNCT, 0, joint, punct, span);
                }
                View::Group(delimiter, inner, span, close_span) => {
                    let open = self.tokens;
                    let open_extent = self.start_record(KIND_OPEN, delimiter, false, 0, span);
                    self.stream(inner);
                    let extent = to_u32(self.tokens - open, "tokens");
                    self.set_extent(open_extent, extent);
                    let close_extent =
                        self.start_record(KIND_CLOSE, delimiter, false, 0, close_span);
                    self.set_extent(close_extent, extent);
                }
            }
        }
    }
}

/// Flattens `stream` into the wire format's compact form, as items are
/// sent to the engine, giving every token (and both ends of every group) a
/// handle of its own.
pub(crate) fn encode_compact(stream: <Native as Backend>::Stream) -> Flat {
    encode_with::<Native>(stream, Form::Compact)
}

/// The same in the form of 20-byte records, which tests patch record by
/// record.
#[cfg(test)]
pub(crate) fn encode(stream: <Native as Backend>::Stream) -> Flat {
    encode_with::<Native>(stream, Form::Fixed)
}

fn encode_with<B: Backend>(stream: B::Stream, form: Form) -> Flat<B> {
    let mut encoder = Encoder::<B> {
        form,
        bytes: vec![0; HEADER_SIZE],
        tokens: 0,
        text: String::new(),
        spans: vec![B::call_site()],
    };
    encoder.stream(stream);
    let Encoder {
        mut bytes,
        tokens,
        text,
        spans,
        ..
    } = encoder;
    let magic = match form {
        Form::Fixed => MAGIC,
        Form::Compact => COMPACT_MAGIC,
    };
    let header = [
        magic,
        VERSION,
        to_u32(spans.len(), "tokens"),
        to_u32(tokens, "tokens"),
        to_u32(text.len(), "text bytes"),
    ];
    for (i, word) in header.iter().enumerate() {
        bytes[i * 4..i * 4 + 4].copy_from_slice(&word.to_le_bytes());
    }
    bytes.extend_from_slice(text.as_bytes());
    Flat { bytes, spans }
}

fn read_u32(bytes: &[u8], at: usize) -> u32 {
    u32::from_le_bytes([bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]])
}

/// The fields of one record, as written.
struct Fields {
    kind: u8,
    delimiter: u8,
    spacing: u8,
    punct: u8,
    handle: usize,
    extent: usize,
    offset: usize,
    length: usize,
}

/// The record of token `i` in a buffer of 20-byte records.
fn fixed_record(records: &[u8], i: usize) -> Fields {
    let r = &records[i * RECORD_SIZE..][..RECORD_SIZE];
    Fields {
        kind: r[0],
        delimiter: r[1],
        spacing: r[2],
        punct: r[3],
        handle: u32::from_le_bytes([r[4], r[5], r[6], r[7]]) as usize,
        extent: u32::from_le_bytes([r[8], r[9], r[10], r[11]]) as usize,
        offset: u32::from_le_bytes([r[12], r[13], r[14], r[15]]) as usize,
        length: u32::from_le_bytes([r[16], r[17], r[18], r[19]]) as usize,
    }
}

/// Reads compact records one after the other; each text starts where the
/// one before ends.
struct CompactRecords<'a> {
    bytes: &'a [u8],
    at: usize,
    text_used: usize,
}

impl CompactRecords<'_> {
    fn byte(&mut self, i: usize) -> Result<u8, String> {
        let b = *self
            .bytes
            .get(self.at)
            .ok_or_else(|| format!("token {i}: record runs past the records"))?;
        self.at += 1;
        Ok(b)
    }

    fn word(&mut self, i: usize) -> Result<usize, String> {
        let mut v = 0usize;
        for shift in [0, 8, 16, 24] {
            v |= (self.byte(i)? as usize) << shift;
        }
        Ok(v)
    }

    fn next(&mut self, i: usize) -> Result<Fields, String> {
        let tag = self.byte(i)?;
        if tag & !0x3F != 0 {
            return Err(format!("token {i}: unknown bits in the record's tag"));
        }
        let mut f = Fields {
            kind: tag & 0x07,
            delimiter: (tag >> 3) & 0x03,
            spacing: (tag >> 5) & 0x01,
            punct: 0,
            handle: self.word(i)?,
            extent: 0,
            offset: 0,
            length: 0,
        };
        match f.kind {
            KIND_PUNCT => f.punct = self.byte(i)?,
            KIND_OPEN | KIND_CLOSE => f.extent = self.word(i)?,
            KIND_IDENT | KIND_LITERAL => {
                let mut length = 0usize;
                let mut shift = 0;
                loop {
                    if shift == 35 {
                        return Err(format!("token {i}: text length of more than 5 bytes"));
                    }
                    let b = self.byte(i)?;
                    length |= ((b & 0x7F) as usize) << shift;
                    if b & 0x80 == 0 {
                        break;
                    }
                    shift += 7;
                }
                f.offset = self.text_used;
                f.length = length;
                self.text_used = self
                    .text_used
                    .checked_add(length)
                    .ok_or_else(|| format!("token {i}: text length {length} is too large"))?;
            }
            _ => {}
        }
        Ok(f)
    }
}

/// A group being rebuilt: its delimiter, its Open's index and extent, its
/// span, and the trees read so far inside it.
struct OpenGroup<B: Backend> {
    delimiter: u8,
    index: usize,
    extent: usize,
    span: B::Span,
    trees: Vec<B::Tree>,
}

/// Rebuilds a token stream from the wire format, giving each token the span
/// its handle names in `spans`. Checks the whole buffer; the error names the
/// first fault found.
pub(crate) fn decode(
    bytes: &[u8],
    spans: &[<Native as Backend>::Span],
) -> Result<<Native as Backend>::Stream, String> {
    decode_with::<Native>(bytes, spans)
}

fn decode_with<B: Backend>(bytes: &[u8], spans: &[B::Span]) -> Result<B::Stream, String> {
    if bytes.len() < HEADER_SIZE {
        return Err(format!(
            "buffer of {} bytes is shorter than the header",
            bytes.len()
        ));
    }
    let magic = read_u32(bytes, 0);
    if magic != MAGIC && magic != COMPACT_MAGIC {
        return Err("buffer does not start with the wire magic".into());
    }
    let compact = magic == COMPACT_MAGIC;
    let version = read_u32(bytes, 4);
    if version != VERSION {
        return Err(format!("unsupported wire version {version}"));
    }
    let span_count = read_u32(bytes, 8) as usize;
    if span_count != spans.len() {
        return Err(format!(
            "span count {span_count} where {} spans were sent",
            spans.len()
        ));
    }
    let token_count = read_u32(bytes, 12) as usize;
    let text_len = read_u32(bytes, 16) as usize;
    let text_start = if compact {
        // The records fill what the header and the text area leave, at
        // least 6 bytes each.
        let start = bytes
            .len()
            .checked_sub(text_len)
            .filter(|&start| start >= HEADER_SIZE && (start - HEADER_SIZE) / 6 >= token_count);
        start.ok_or_else(|| format!("buffer of {} bytes does not match its header", bytes.len()))?
    } else {
        let start = token_count
            .checked_mul(RECORD_SIZE)
            .and_then(|n| n.checked_add(HEADER_SIZE))
            .ok_or("token count overflows")?;
        if start.checked_add(text_len) != Some(bytes.len()) {
            return Err(format!(
                "buffer of {} bytes does not match its header",
                bytes.len()
            ));
        }
        start
    };
    let text = std::str::from_utf8(&bytes[text_start..])
        .map_err(|e| format!("text is not valid UTF-8: {e}"))?;

    // This loop runs for every token of every expansion, in a build where
    // this crate is usually not optimized: it keeps to plain operations.
    let mut stack: Vec<OpenGroup<B>> = Vec::new();
    let mut top: Vec<B::Tree> = Vec::new();
    // The same handles come back many times with one of the flags below:
    // each such span is made once.
    let mut resolved: Vec<Option<B::Span>> = vec![None; spans.len()];
    let mut mixed: Vec<Option<B::Span>> = vec![None; spans.len()];
    let records = &bytes[HEADER_SIZE..text_start];
    let mut compact_records = CompactRecords {
        bytes: records,
        at: 0,
        text_used: 0,
    };
    for i in 0..token_count {
        let Fields {
            kind,
            delimiter,
            spacing,
            punct,
            handle,
            extent,
            offset,
            length,
        } = if compact {
            compact_records.next(i)?
        } else {
            fixed_record(records, i)
        };
        let fault = |what: &str| format!("token {i}: {what}");
        let located = handle & !(RESOLVED_AT_CALL_SITE | MIXED_SITE);
        if located >= spans.len() {
            return Err(fault(&format!("span handle {handle} is unknown")));
        }
        // Generated locals: reported where they stand (among the user's
        // tokens, some of them), resolved in the generated code's own
        // hygiene, whatever hygiene the user's tokens carry.
        let span = match handle & (RESOLVED_AT_CALL_SITE | MIXED_SITE) {
            0 => spans[located],
            RESOLVED_AT_CALL_SITE => {
                *resolved[located].get_or_insert_with(|| B::resolved_at_call_site(spans[located]))
            }
            MIXED_SITE => *mixed[located].get_or_insert_with(|| B::mixed_site(spans[located])),
            _ => return Err(fault(&format!("span handle {handle} has two hygienes"))),
        };
        let token_text = || -> Result<&str, String> {
            let end = offset
                .checked_add(length)
                .filter(|&end| end <= text.len() && length > 0);
            end.and_then(|end| text.get(offset..end))
                .ok_or_else(|| fault("text range is invalid"))
        };
        let tree = match kind {
            KIND_IDENT => B::ident(token_text()?, span),
            KIND_LITERAL => {
                let t = token_text()?;
                B::literal(t, span).ok_or_else(|| fault(&format!("`{t}` is not a literal")))?
            }
            KIND_PUNCT => {
                let joint = match spacing {
                    0 => false,
                    1 => true,
                    _ => return Err(fault("unknown spacing")),
                };
                if !is_punct_char(punct) {
                    return Err(fault("not a punctuation character"));
                }
                B::punct(punct as char, joint, span)
            }
            KIND_OPEN => {
                if delimiter > 3 {
                    return Err(fault("unknown delimiter"));
                }
                if extent == 0 || extent >= token_count - i {
                    return Err(fault(
                        "opening delimiter whose extent points outside the stream",
                    ));
                }
                stack.push(OpenGroup {
                    delimiter,
                    index: i,
                    extent,
                    span,
                    trees: Vec::new(),
                });
                continue;
            }
            KIND_CLOSE => {
                let open = stack
                    .pop()
                    .ok_or_else(|| fault("closing delimiter without an opening one"))?;
                if open.delimiter != delimiter
                    || open.index + open.extent != i
                    || extent != i - open.index
                {
                    return Err(fault(
                        "closing delimiter that does not match its opening one",
                    ));
                }
                B::group(delimiter, open.trees.into_iter().collect(), open.span)
            }
            _ => return Err(fault(&format!("unknown kind {kind}"))),
        };
        match stack.last_mut() {
            Some(open) => open.trees.push(tree),
            None => top.push(tree),
        }
    }
    if let Some(open) = stack.last() {
        return Err(format!(
            "token {}: opening delimiter that is never closed",
            open.index
        ));
    }
    if compact && (compact_records.at != records.len() || compact_records.text_used != text_len) {
        return Err("the records or texts do not fill their areas".into());
    }
    Ok(top.into_iter().collect())
}

#[cfg(test)]
pub(crate) mod tests {
    use super::*;
    use proc_macro2::LineColumn;

    /// Every token as text with the start and end of its span; a group as
    /// its delimiter with its own span and that of its closing delimiter.
    pub(crate) fn describe(stream: TokenStream) -> Vec<(String, LineColumn, LineColumn)> {
        let mut out = Vec::new();
        for tree in stream {
            match tree {
                TokenTree::Group(g) => {
                    out.push((
                        format!("open {:?}", g.delimiter()),
                        g.span().start(),
                        g.span().end(),
                    ));
                    out.extend(describe(g.stream()));
                    out.push(("close".into(), g.span_close().start(), g.span_close().end()));
                }
                TokenTree::Punct(p) => out.push((
                    format!("{}{:?}", p.as_char(), p.spacing()),
                    p.span().start(),
                    p.span().end(),
                )),
                other => out.push((other.to_string(), other.span().start(), other.span().end())),
            }
        }
        out
    }

    /// Items with every kind of token: keywords and raw identifiers,
    /// lifetimes, literals of every form, joint and alone punctuation,
    /// nested groups of every delimiter, doc comments, Unicode.
    pub(crate) const SAMPLES: &[&str] = &[
        "",
        "struct r#type<'a, 'static, T: ?Sized + 'a> where T: Fn(&'a u8) -> T;",
        r####"const X: [u8; 4] = [b'x', 0x1F_u8, 1.5e3f64 as u8, '\n' as u8]; "a\"b" r#"raw"# b"bytes" br##"x"## c"c" 'c' -1"####,
        "/// doc comment\n#[attr(a = ::b::<C>, ..= .. ... => <<= >>= ->)] enum größe { A = { 1 + 2 }, B(u8), C { x: () } }",
        "a\n  b\n\tc",
    ];

    #[test]
    fn encoding_then_decoding_keeps_tokens_and_spans() {
        for source in SAMPLES {
            let tokens: TokenStream = source.parse().unwrap();
            let flat = encode(tokens.clone());
            let back = decode(&flat.bytes, &flat.spans).unwrap();
            assert_eq!(back.to_string(), tokens.to_string(), "{source}");
            assert_eq!(describe(back), describe(tokens), "{source}");
        }
    }

    /// The rows of `testdata/compact_wire.tsv`, which the engine's tests
    /// read too: an item's source, its span count and its compact bytes.
    fn compact_wire_cases() -> Vec<(String, u32, String)> {
        let path =
            std::path::Path::new(env!("CARGO_MANIFEST_DIR")).join("../testdata/compact_wire.tsv");
        let table = std::fs::read_to_string(&path).unwrap();
        let rows: Vec<_> = table
            .lines()
            .filter(|line| !line.is_empty() && !line.starts_with('#'))
            .map(
                |line| match line.split('\t').collect::<Vec<_>>().as_slice() {
                    [source, span_count, hex] => (
                        (*source).to_owned(),
                        span_count.parse().unwrap(),
                        (*hex).to_owned(),
                    ),
                    other => panic!("{}: expected 3 columns, got {other:?}", path.display()),
                },
            )
            .collect();
        assert!(!rows.is_empty());
        rows
    }

    #[test]
    fn items_go_in_the_compact_form_the_engine_reads() {
        for (source, span_count, hex) in compact_wire_cases() {
            let tokens: TokenStream = source.parse().unwrap();
            let flat = encode_compact(tokens.clone());
            let written: String = flat.bytes.iter().map(|b| format!("{b:02x}")).collect();
            assert_eq!(written, hex, "{source}");
            assert_eq!(flat.spans.len(), span_count as usize, "{source}");
            let back = decode(&flat.bytes, &flat.spans).unwrap();
            assert_eq!(describe(back), describe(tokens), "{source}");
        }
    }

    #[test]
    fn invisible_groups_survive() {
        let inner: TokenStream = "a + b".parse().unwrap();
        let tokens: TokenStream = [TokenTree::Group(Group::new(Delimiter::None, inner))]
            .into_iter()
            .collect();
        let flat = encode(tokens);
        let back = decode(&flat.bytes, &flat.spans).unwrap();
        match back.into_iter().collect::<Vec<_>>().as_slice() {
            [TokenTree::Group(g)] => {
                assert_eq!(g.delimiter(), Delimiter::None);
                assert_eq!(g.stream().to_string(), "a + b");
            }
            other => panic!("expected one invisible group, got {other:?}"),
        }
    }

    #[test]
    fn encoding_gives_every_token_its_own_handle_after_the_call_site() {
        let flat = encode("a (b) ::".parse().unwrap());
        // a, Open, b, Close, :, :
        assert_eq!(flat.spans.len(), 7);
        assert_eq!(read_u32(&flat.bytes, 8), 7);
        let handles: Vec<u32> = (0..6)
            .map(|i| read_u32(&flat.bytes, HEADER_SIZE + i * RECORD_SIZE + 4))
            .collect();
        assert_eq!(handles, [1, 2, 3, 4, 5, 6]);
        let extents: Vec<u32> = (0..6)
            .map(|i| read_u32(&flat.bytes, HEADER_SIZE + i * RECORD_SIZE + 8))
            .collect();
        assert_eq!(extents, [0, 2, 0, 2, 0, 0]);
    }

    #[test]
    fn a_handle_with_a_hygiene_flag_is_reported_at_its_token() {
        for flag in [RESOLVED_AT_CALL_SITE, MIXED_SITE] {
            let flag = u32::try_from(flag).unwrap();
            let mut flat = encode("x y".parse().unwrap());
            // Token 1 (`y`, handle 2) with the flag.
            let at = HEADER_SIZE + RECORD_SIZE + 4;
            flat.bytes[at..at + 4].copy_from_slice(&(2u32 | flag).to_le_bytes());
            let back = decode(&flat.bytes, &flat.spans).unwrap();
            let spans: Vec<_> = back.into_iter().map(|t| t.span().start()).collect();
            assert_eq!(
                spans,
                [flat.spans[1].start(), flat.spans[2].start()],
                "{flag:#x}"
            );
            // The flag does not make an unknown handle known.
            flat.bytes[at..at + 4].copy_from_slice(&(9u32 | flag).to_le_bytes());
            assert!(decode(&flat.bytes, &flat.spans).is_err(), "{flag:#x}");
        }
        // A token has one hygiene.
        let mut flat = encode("x y".parse().unwrap());
        let at = HEADER_SIZE + RECORD_SIZE + 4;
        flat.bytes[at..at + 4].copy_from_slice(&(2u32 | 0xC000_0000).to_le_bytes());
        let err = decode(&flat.bytes, &flat.spans).map(|_| ()).unwrap_err();
        assert!(err.contains("two hygienes"), "{err}");
    }

    #[test]
    fn decoding_rejects_malformed_answers() {
        let good = encode("x (1) ;".parse().unwrap());
        // Records: 0 `x`, 1 Open, 2 `1`, 3 Close, 4 `;`.
        let cases: &[RefusalCase] = &[
            ("short", |b| b.truncate(10), "shorter than the header"),
            ("bad magic", |b| b[0] = 0, "magic"),
            ("bad version", |b| b[4] = 9, "version 9"),
            (
                "span count",
                |b| b[8] = 2,
                "span count 2 where 6 spans were sent",
            ),
            (
                "truncated",
                |b| b.truncate(b.len() - 1),
                "does not match its header",
            ),
            (
                "unknown kind",
                |b| b[HEADER_SIZE] = 7,
                "token 0: unknown kind 7",
            ),
            (
                "unknown handle",
                |b| b[HEADER_SIZE + 4] = 6,
                "token 0: span handle 6 is unknown",
            ),
            (
                "text range",
                |b| b[HEADER_SIZE + 16] = 9,
                "token 0: text range is invalid",
            ),
            (
                "not a literal",
                |b| b[HEADER_SIZE + 2 * RECORD_SIZE + 12] = 0,
                "token 2: `x` is not a literal",
            ),
            (
                "unknown spacing",
                |b| b[HEADER_SIZE + 4 * RECORD_SIZE + 2] = 5,
                "token 4: unknown spacing",
            ),
            (
                "bad punctuation",
                |b| b[HEADER_SIZE + 4 * RECORD_SIZE + 3] = b'a',
                "token 4: not a punctuation",
            ),
            (
                "unknown delimiter",
                |b| b[HEADER_SIZE + RECORD_SIZE + 1] = 4,
                "token 1: unknown delimiter",
            ),
            (
                "open past the end",
                |b| b[HEADER_SIZE + RECORD_SIZE + 8] = 4,
                "token 1: opening delimiter whose extent",
            ),
            (
                "close mismatched",
                |b| b[HEADER_SIZE + 3 * RECORD_SIZE + 1] = 1,
                "token 3: closing delimiter that does not match",
            ),
            (
                "close without open",
                |b| b[HEADER_SIZE + 4 * RECORD_SIZE] = KIND_CLOSE,
                "token 4: closing delimiter without",
            ),
            (
                "never closed",
                |b| {
                    b[HEADER_SIZE + 3 * RECORD_SIZE..][..4]
                        .copy_from_slice(&[KIND_PUNCT, 0, 0, b';'])
                },
                "token 1: opening delimiter that is never closed",
            ),
        ];
        assert_each_refused(&good.bytes, &good.spans, cases);
    }

    /// The compact form of a buffer of 20-byte records, as the engine
    /// answers.
    fn to_compact(fixed: &[u8]) -> Vec<u8> {
        let token_count = read_u32(fixed, 12) as usize;
        let mut out = fixed[..HEADER_SIZE].to_vec();
        out[..4].copy_from_slice(&COMPACT_MAGIC.to_le_bytes());
        for i in 0..token_count {
            let f = fixed_record(&fixed[HEADER_SIZE..], i);
            let tag = f.kind | (f.delimiter << 3) | (f.spacing << 5);
            out.push(tag);
            out.extend_from_slice(&(f.handle as u32).to_le_bytes());
            match f.kind {
                KIND_PUNCT => out.push(f.punct),
                KIND_OPEN | KIND_CLOSE => out.extend_from_slice(&(f.extent as u32).to_le_bytes()),
                _ => {
                    let mut n = f.length;
                    while n >= 0x80 {
                        out.push((n as u8) | 0x80);
                        n >>= 7;
                    }
                    out.push(n as u8);
                }
            }
        }
        out.extend_from_slice(&fixed[HEADER_SIZE + token_count * RECORD_SIZE..]);
        out
    }

    /// A malformed answer: its name, the patch that makes it from a good
    /// one, and what the decoder's message says.
    type RefusalCase = (&'static str, fn(&mut Vec<u8>), &'static str);

    /// Each case's patch applied to a copy of `bytes` makes the decoder
    /// refuse the answer with a message containing the case's text.
    fn assert_each_refused(
        bytes: &[u8],
        spans: &[<Native as Backend>::Span],
        cases: &[RefusalCase],
    ) {
        for (name, patch, message) in cases {
            let mut patched = bytes.to_vec();
            patch(&mut patched);
            let fault = decode(&patched, spans).map(|t| t.to_string()).unwrap_err();
            assert!(
                fault.contains(message),
                "{name}: got {fault:?}, expected a message with {message:?}"
            );
        }
    }

    #[test]
    fn compact_answers_decode_as_the_fixed_form_does() {
        let long = format!("x(\"{}\")", "y".repeat(300));
        for source in SAMPLES.iter().copied().chain([long.as_str()]) {
            let tokens: TokenStream = source.parse().unwrap();
            let mut flat = encode(tokens.clone());
            // Every other token resolved like the call site, as answers
            // have them.
            let count = read_u32(&flat.bytes, 12) as usize;
            for i in (1..count).step_by(2) {
                flat.bytes[HEADER_SIZE + i * RECORD_SIZE + 7] |= 0x80;
            }
            let fixed = decode(&flat.bytes, &flat.spans).unwrap();
            let compact = to_compact(&flat.bytes);
            assert!(compact.len() <= flat.bytes.len(), "{source}");
            let back = decode(&compact, &flat.spans).unwrap();
            assert_eq!(describe(back), describe(fixed), "{source}");
        }
    }

    #[test]
    fn decoding_rejects_malformed_compact_answers() {
        let good = encode("x (1) ;".parse().unwrap());
        let compact = to_compact(&good.bytes);
        // Records: 0 `x` at 20 (6 bytes), 1 Open at 26 (9), 2 `1` at 35
        // (6), 3 Close at 41 (9), 4 `;` at 50 (6); texts at 56.
        let cases: &[RefusalCase] = &[
            (
                "unknown tag bits",
                |b| b[20] |= 0x40,
                "token 0: unknown bits",
            ),
            ("unknown kind", |b| b[20] = 7, "token 0: unknown kind 7"),
            (
                "empty text",
                |b| b[25] = 0,
                "token 0: text range is invalid",
            ),
            (
                "text past the end",
                |b| b[40] = 9,
                "token 2: text range is invalid",
            ),
            (
                "text length of six bytes",
                |b| {
                    b[25] = 0x80;
                    b.splice(26..26, [0x80, 0x80, 0x80, 0x80, 0x01]);
                },
                "token 0: text length of more than 5 bytes",
            ),
            (
                "record cut short",
                |b| {
                    b[12] += 1;
                    b.splice(56..56, [KIND_OPEN, 1, 0]);
                },
                "token 5: record runs past the records",
            ),
            (
                "records left over",
                |b| {
                    b.splice(56..56, [KIND_PUNCT, 1, 0, 0, 0, b',']);
                },
                "do not fill their areas",
            ),
            (
                "too short for its tokens",
                |b| b[12] = 50,
                "does not match its header",
            ),
            (
                "close mismatched",
                |b| b[41] = KIND_CLOSE | 1 << 3,
                "token 3: closing delimiter that does not match",
            ),
        ];
        assert_each_refused(&compact, &good.spans, cases);
    }

    /// `tokens` as the decoder should rebuild them once every record whose
    /// index (in wire order) `keep` rejects is given the call-site handle:
    /// those tokens at the call site, the others unchanged. A group's span
    /// is its Open's.
    fn at_call_site_but(
        tokens: TokenStream,
        index: &mut usize,
        keep: &dyn Fn(usize) -> bool,
    ) -> TokenStream {
        let call_site = proc_macro2::Span::call_site();
        tokens
            .into_iter()
            .map(|tree| {
                let i = *index;
                *index += 1;
                match tree {
                    TokenTree::Group(g) => {
                        let inner = at_call_site_but(g.stream(), index, keep);
                        *index += 1;
                        let mut new = Group::new(g.delimiter(), inner);
                        new.set_span(if keep(i) { g.span() } else { call_site });
                        TokenTree::Group(new)
                    }
                    mut other => {
                        if !keep(i) {
                            other.set_span(call_site);
                        }
                        other
                    }
                }
            })
            .collect()
    }

    /// Streams easy to get wrong: joint punctuation before other tokens and
    /// at the end of groups, `//` and `/*` made of two characters,
    /// lifetimes, raw and non-ASCII identifiers, every literal kind, a
    /// negative literal, invisible groups.
    fn tricky_streams() -> Vec<TokenStream> {
        use proc_macro2::{Ident, Literal, Punct, Spacing, Span};
        let punct = |c, spacing| TokenTree::Punct(Punct::new(c, spacing));
        let ident = |s: &str| TokenTree::Ident(Ident::new(s, Span::call_site()));
        let group =
            |d, trees: Vec<TokenTree>| TokenTree::Group(Group::new(d, trees.into_iter().collect()));
        let mut streams: Vec<TokenStream> = SAMPLES.iter().map(|s| s.parse().unwrap()).collect();
        streams.push(
            "impl<'a> X for &'a mut Y<'static> where T: 'a { fn f(self) -> Self { a::b::<C>(1..=2, x << 3, |a| a >>= 1); } }"
                .parse()
                .unwrap(),
        );
        streams.push(
            [
                punct('/', Spacing::Joint),
                punct('/', Spacing::Alone),
                punct('/', Spacing::Joint),
                punct('*', Spacing::Alone),
                ident("x"),
                punct('=', Spacing::Joint),
                ident("y"),
                group(
                    Delimiter::Parenthesis,
                    vec![ident("a"), punct('+', Spacing::Joint)],
                ),
                punct('-', Spacing::Joint),
                punct('>', Spacing::Joint),
                TokenTree::Literal(Literal::i32_unsuffixed(-1)),
                TokenTree::Literal(Literal::f64_suffixed(-2.5)),
                TokenTree::Literal(Literal::string("a\"b\\")),
                TokenTree::Literal(Literal::u8_suffixed(7)),
                TokenTree::Ident(Ident::new_raw("match", Span::call_site())),
                ident("größe"),
                ident("_"),
                group(
                    Delimiter::None,
                    vec![ident("a"), punct('+', Spacing::Alone), ident("b")],
                ),
                group(
                    Delimiter::Bracket,
                    vec![
                        group(Delimiter::None, vec![ident("c")]),
                        punct('#', Spacing::Joint),
                        punct('!', Spacing::Alone),
                    ],
                ),
                punct('#', Spacing::Joint),
                punct('!', Spacing::Alone),
                ident("z"),
            ]
            .into_iter()
            .collect(),
        );
        streams
    }

    /// Sets the handle of every record that `keep` rejects to the call
    /// site's.
    fn with_call_site_handles(flat: &mut Flat, keep: &dyn Fn(usize) -> bool) {
        let count = read_u32(&flat.bytes, 12) as usize;
        for i in (0..count).filter(|&i| !keep(i)) {
            let at = HEADER_SIZE + i * RECORD_SIZE + 4;
            flat.bytes[at..at + 4].copy_from_slice(&0u32.to_le_bytes());
        }
    }

    #[test]
    fn tokens_at_the_call_site_come_back_with_their_spacing_and_kind() {
        let keeps: [(&str, &dyn Fn(usize) -> bool); 4] = [
            ("all at the call site", &|_| false),
            ("every third kept", &|i| i % 3 == 0),
            ("every seventh kept", &|i| i % 7 == 3),
            ("all kept", &|_| true),
        ];
        for tokens in tricky_streams() {
            for (name, keep) in keeps {
                let mut flat = encode(tokens.clone());
                with_call_site_handles(&mut flat, keep);
                let back = decode(&flat.bytes, &flat.spans).unwrap();
                let expected = at_call_site_but(tokens.clone(), &mut 0, keep);
                assert_eq!(back.to_string(), tokens.to_string(), "{name}: {tokens}");
                assert_eq!(describe(back), describe(expected), "{name}: {tokens}");
            }
        }
    }
}
