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
//!                    below it, resolved like the call site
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
//! The buffer is exactly as long as the header says. Ident text is the
//! identifier as written (`r#` included for a raw one); Literal text is the
//! literal's source text. A lifetime is a joint `'` followed by an Ident.
//!
//! The spans themselves never cross: the sender of an item keeps them in a
//! table whose index is the handle, and rebuilds the answer's tokens with the
//! spans its handles name.

use crate::backend::{Backend, DelimiterCode, Native, View};
#[cfg(test)]
use proc_macro2::{Delimiter, Group, TokenStream, TokenTree};

const MAGIC: u32 = 0x5744_4C46;
const VERSION: u32 = 1;
const HEADER_SIZE: usize = 20;
const RECORD_SIZE: usize = 20;

/// The top bit of a span handle in the engine's answer: the token is
/// reported at the rest of the handle but resolves names like the call site.
const RESOLVED_AT_CALL_SITE: usize = 0x8000_0000;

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

struct Record {
    kind: u8,
    delimiter: u8,
    spacing: u8,
    punct: u8,
    span: u32,
    extent: u32,
    text_offset: u32,
    text_length: u32,
}

struct Encoder<B: Backend> {
    records: Vec<Record>,
    text: String,
    spans: Vec<B::Span>,
}

fn to_u32(n: usize, what: &str) -> u32 {
    u32::try_from(n).unwrap_or_else(|_| panic!("feldane: the item has too many {what} to expand"))
}

impl<B: Backend> Encoder<B> {
    fn handle(&mut self, span: B::Span) -> u32 {
        self.spans.push(span);
        to_u32(self.spans.len() - 1, "tokens")
    }

    fn push_text(&mut self, kind: u8, text: &str, span: B::Span) {
        let offset = to_u32(self.text.len(), "text bytes");
        self.text.push_str(text);
        let span = self.handle(span);
        self.records.push(Record {
            kind,
            delimiter: 0,
            spacing: 0,
            punct: 0,
            span,
            extent: 0,
            text_offset: offset,
            text_length: to_u32(text.len(), "text bytes"),
        });
    }

    fn stream(&mut self, stream: B::Stream) {
        for tree in stream {
            match B::view(tree) {
                View::Ident(text, span) => self.push_text(KIND_IDENT, &text, span),
                View::Literal(text, span) => self.push_text(KIND_LITERAL, &text, span),
                View::Punct(c, joint, span) => {
                    let span = self.handle(span);
                    let punct =
                        u8::try_from(c).expect("the compiler's punctuation characters are ASCII");
                    self.records.push(Record {
                        kind: KIND_PUNCT,
                        delimiter: 0,
                        spacing: u8::from(joint),
                        punct,
                        span,
                        extent: 0,
                        text_offset: 0,
                        text_length: 0,
                    });
                }
                View::Group(delimiter, inner, span, close_span) => {
                    let open = self.records.len();
                    let span = self.handle(span);
                    self.records.push(Record {
                        kind: KIND_OPEN,
                        delimiter,
                        spacing: 0,
                        punct: 0,
                        span,
                        extent: 0,
                        text_offset: 0,
                        text_length: 0,
                    });
                    self.stream(inner);
                    let extent = to_u32(self.records.len() - open, "tokens");
                    self.records[open].extent = extent;
                    let span = self.handle(close_span);
                    self.records.push(Record {
                        kind: KIND_CLOSE,
                        delimiter,
                        spacing: 0,
                        punct: 0,
                        span,
                        extent,
                        text_offset: 0,
                        text_length: 0,
                    });
                }
            }
        }
    }
}

/// Flattens `stream` into the wire format, giving every token (and both
/// ends of every group) a handle of its own.
pub(crate) fn encode(stream: <Native as Backend>::Stream) -> Flat {
    encode_with::<Native>(stream)
}

fn encode_with<B: Backend>(stream: B::Stream) -> Flat<B> {
    let mut encoder = Encoder::<B> {
        records: Vec::new(),
        text: String::new(),
        spans: vec![B::call_site()],
    };
    encoder.stream(stream);
    let Encoder {
        records,
        text,
        spans,
    } = encoder;
    let mut bytes = Vec::with_capacity(HEADER_SIZE + records.len() * RECORD_SIZE + text.len());
    for word in [
        MAGIC,
        VERSION,
        to_u32(spans.len(), "tokens"),
        to_u32(records.len(), "tokens"),
        to_u32(text.len(), "text bytes"),
    ] {
        bytes.extend_from_slice(&word.to_le_bytes());
    }
    for r in &records {
        bytes.extend_from_slice(&[r.kind, r.delimiter, r.spacing, r.punct]);
        for word in [r.span, r.extent, r.text_offset, r.text_length] {
            bytes.extend_from_slice(&word.to_le_bytes());
        }
    }
    bytes.extend_from_slice(text.as_bytes());
    Flat { bytes, spans }
}

fn read_u32(bytes: &[u8], at: usize) -> u32 {
    u32::from_le_bytes([bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]])
}

/// One token record of an answer, checked: its handle is known, its text
/// range is valid, its spacing, character and delimiter are known, and
/// its group (Open, Close) is balanced.
struct Token<'a> {
    kind: u8,
    delimiter: DelimiterCode,
    joint: bool,
    punct: char,
    handle: usize,
    extent: usize,
    text: &'a str,
}

/// Reads and checks every record of `bytes` (whose header says
/// `token_count` records, then `text`).
fn read_tokens<'a>(
    bytes: &[u8],
    token_count: usize,
    text: &'a str,
    span_count: usize,
) -> Result<Vec<Token<'a>>, String> {
    let mut tokens = Vec::with_capacity(token_count);
    let mut open_groups: Vec<usize> = Vec::new();
    let records = &bytes[HEADER_SIZE..HEADER_SIZE + token_count * RECORD_SIZE];
    for (i, r) in records.chunks_exact(RECORD_SIZE).enumerate() {
        // Plain arithmetic: this loop runs for every token of every
        // expansion, in a build where this crate is not optimized.
        let word = |at: usize| {
            (r[at] as usize)
                | (r[at + 1] as usize) << 8
                | (r[at + 2] as usize) << 16
                | (r[at + 3] as usize) << 24
        };
        let (kind, delimiter, spacing, punct) = (r[0], r[1], r[2], r[3]);
        let (handle, extent, offset, length) = (word(4), word(8), word(12), word(16));
        let fault = |what: &str| format!("token {i}: {what}");
        if handle & !RESOLVED_AT_CALL_SITE >= span_count {
            return Err(fault(&format!("span handle {handle} is unknown")));
        }
        let mut token = Token {
            kind,
            delimiter,
            joint: false,
            punct: '\0',
            handle,
            extent,
            text: "",
        };
        match kind {
            KIND_IDENT | KIND_LITERAL => {
                let end = offset
                    .checked_add(length)
                    .filter(|&end| end <= text.len() && length > 0);
                token.text = end
                    .and_then(|end| text.get(offset..end))
                    .ok_or_else(|| fault("text range is invalid"))?;
            }
            KIND_PUNCT => {
                token.joint = match spacing {
                    0 => false,
                    1 => true,
                    _ => return Err(fault("unknown spacing")),
                };
                if !is_punct_char(punct) {
                    return Err(fault("not a punctuation character"));
                }
                token.punct = punct as char;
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
                open_groups.push(i);
            }
            KIND_CLOSE => {
                let open = open_groups
                    .pop()
                    .ok_or_else(|| fault("closing delimiter without an opening one"))?;
                let opening: &Token = &tokens[open];
                if opening.delimiter != delimiter
                    || open + opening.extent != i
                    || extent != i - open
                {
                    return Err(fault(
                        "closing delimiter that does not match its opening one",
                    ));
                }
            }
            _ => return Err(fault(&format!("unknown kind {kind}"))),
        }
        tokens.push(token);
    }
    if let Some(&open) = open_groups.last() {
        return Err(format!(
            "token {open}: opening delimiter that is never closed"
        ));
    }
    Ok(tokens)
}

/// An identifier the compiler reads back from text as the same
/// identifier: ASCII, not raw.
fn plain_ident(text: &str) -> bool {
    let bytes = text.as_bytes();
    if bytes.is_empty() || bytes[0].is_ascii_digit() {
        return false;
    }
    for &b in bytes {
        if !matches!(b, b'a'..=b'z' | b'A'..=b'Z' | b'0'..=b'9' | b'_') {
            return false;
        }
    }
    true
}

/// A literal the compiler reads back from text as the same literal, with
/// nothing before or after it: a number without sign or point, or a plain
/// string without suffix.
fn plain_literal(text: &str) -> bool {
    let bytes = text.as_bytes();
    match bytes {
        [b'0'..=b'9', rest @ ..] => {
            for &b in rest {
                if !matches!(b, b'a'..=b'z' | b'A'..=b'Z' | b'0'..=b'9' | b'_') {
                    return false;
                }
            }
            true
        }
        [b'"', inner @ .., b'"'] => {
            let mut escaped = false;
            for &b in inner {
                match b {
                    _ if escaped => escaped = false,
                    b'\\' => escaped = true,
                    b'"' => return false,
                    _ => {}
                }
            }
            !escaped
        }
        _ => false,
    }
}

/// Which tokens can be rebuilt from text: those at exactly the call site
/// whose text the compiler lexes back into the same tokens, and groups
/// made only of such tokens. The others are built one by one with their
/// own spans.
///
/// A joint punctuation character goes into text only before another one
/// that does (text glues them; before anything else, or at the end of a
/// group, the compiler would read it as alone); `'` never does, nor `/`
/// glued to `/` or `*` (a comment), a negative or suffixed-string literal,
/// a raw or non-ASCII identifier, or an invisible group.
fn from_text(tokens: &[Token]) -> Vec<bool> {
    let mut textual = vec![false; tokens.len()];
    for i in (0..tokens.len()).rev() {
        let t = &tokens[i];
        textual[i] = t.handle == 0
            && match t.kind {
                KIND_IDENT => plain_ident(t.text),
                KIND_LITERAL => plain_literal(t.text),
                KIND_PUNCT if t.punct == '\'' => false,
                KIND_PUNCT if t.joint => {
                    i + 1 < tokens.len() && {
                        let next = &tokens[i + 1];
                        next.kind == KIND_PUNCT
                            && textual[i + 1]
                            && !(t.punct == '/' && matches!(next.punct, '/' | '*'))
                    }
                }
                KIND_PUNCT => true,
                // Whole groups are settled below.
                _ => t.delimiter < 3,
            };
    }
    // A group is textual when everything from its Open to its Close is:
    // count the other tokens before each index.
    let mut others_before = Vec::with_capacity(tokens.len() + 1);
    let mut others = 0usize;
    others_before.push(0);
    for &t in &textual {
        others += usize::from(!t);
        others_before.push(others);
    }
    for (i, t) in tokens.iter().enumerate() {
        if t.kind == KIND_OPEN {
            let close = i + t.extent;
            let whole = others_before[close + 1] == others_before[i];
            textual[i] = whole;
            textual[close] = whole;
        }
    }
    textual
}

/// The text of `tokens[i]`, a textual token or group, appended to `run`:
/// one space before each token except after a joint punctuation
/// character. Returns the index after it.
fn write_text(tokens: &[Token], i: usize, run: &mut String, joint_before: &mut bool) -> usize {
    let t = &tokens[i];
    if !*joint_before {
        run.push(' ');
    }
    *joint_before = false;
    match t.kind {
        KIND_IDENT | KIND_LITERAL => run.push_str(t.text),
        KIND_PUNCT => {
            run.push(t.punct);
            *joint_before = t.joint;
        }
        _ => {
            let (open, close) = match t.delimiter {
                0 => ('(', ')'),
                1 => ('{', '}'),
                _ => ('[', ']'),
            };
            run.push(open);
            let end = i + t.extent;
            let mut j = i + 1;
            while j < end {
                j = write_text(tokens, j, run, joint_before);
            }
            run.push(' ');
            run.push(close);
            *joint_before = false;
            return end + 1;
        }
    }
    i + 1
}

/// The contents of one stream being rebuilt: finished pieces, trees built
/// one by one since the last piece, and the text of textual tokens since
/// the last tree.
struct Level<B: Backend> {
    pieces: Vec<B::Stream>,
    trees: Vec<B::Tree>,
    run: String,
    joint_before: bool,
    /// Where the run starts, for a fault.
    run_start: usize,
}

impl<B: Backend> Level<B> {
    fn new() -> Self {
        Level {
            pieces: Vec::new(),
            trees: Vec::new(),
            run: String::new(),
            joint_before: false,
            run_start: 0,
        }
    }

    /// Parses the run of text, if any, into a piece.
    fn flush(&mut self) -> Result<(), String> {
        if self.run.is_empty() {
            return Ok(());
        }
        let parsed = B::parse_at_call_site(&self.run).ok_or_else(|| {
            format!(
                "token {}: the call-site tokens from here do not lex back",
                self.run_start
            )
        })?;
        if !self.trees.is_empty() {
            self.pieces.push(self.trees.drain(..).collect());
        }
        self.pieces.push(parsed);
        self.run.clear();
        self.joint_before = false;
        Ok(())
    }

    fn push_tree(&mut self, tree: B::Tree) -> Result<(), String> {
        self.flush()?;
        self.trees.push(tree);
        Ok(())
    }

    fn finish(mut self) -> Result<B::Stream, String> {
        self.flush()?;
        if self.pieces.is_empty() {
            return Ok(self.trees.into_iter().collect());
        }
        if !self.trees.is_empty() {
            let trees = self.trees.into_iter().collect();
            self.pieces.push(trees);
        }
        Ok(self.pieces.into_iter().collect())
    }
}

/// Rebuilds a token stream from the wire format, giving each token the span
/// its handle names in `spans`. Checks the whole buffer; the error names the
/// first fault found.
///
/// Tokens at exactly the call site come back as text parsed in one go
/// wherever the text lexes back into the same tokens (see `from_text`):
/// the compiler gives parsed tokens the call-site span, and one parse costs
/// far less than building each token, in a build where this crate is not
/// optimized.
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
    if read_u32(bytes, 0) != MAGIC {
        return Err("buffer does not start with the wire magic".into());
    }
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
    let text_start = token_count
        .checked_mul(RECORD_SIZE)
        .and_then(|n| n.checked_add(HEADER_SIZE))
        .ok_or("token count overflows")?;
    if text_start.checked_add(text_len) != Some(bytes.len()) {
        return Err(format!(
            "buffer of {} bytes does not match its header",
            bytes.len()
        ));
    }
    let text = std::str::from_utf8(&bytes[text_start..])
        .map_err(|e| format!("text is not valid UTF-8: {e}"))?;
    let tokens = read_tokens(bytes, token_count, text, span_count)?;
    let textual = from_text(&tokens);

    // The groups being rebuilt, innermost last: each one's delimiter, span
    // and contents so far.
    let mut stack: Vec<(DelimiterCode, B::Span, Level<B>)> = Vec::new();
    let mut top = Level::<B>::new();
    let mut resolved: Vec<Option<B::Span>> = vec![None; spans.len()];
    let mut i = 0;
    while i < tokens.len() {
        let t = &tokens[i];
        let level = match stack.last_mut() {
            Some((_, _, level)) => level,
            None => &mut top,
        };
        if textual[i] {
            if level.run.is_empty() {
                level.run_start = i;
            }
            i = write_text(&tokens, i, &mut level.run, &mut level.joint_before);
            continue;
        }
        // Generated locals among the user's tokens: reported there, resolved
        // like the call site, whatever hygiene the user's tokens carry. The
        // same handles come back many times: each such span is made once.
        let span = if t.handle & RESOLVED_AT_CALL_SITE != 0 {
            let located = t.handle & !RESOLVED_AT_CALL_SITE;
            *resolved[located].get_or_insert_with(|| B::resolved_at_call_site(spans[located]))
        } else {
            spans[t.handle]
        };
        let tree = match t.kind {
            KIND_IDENT => B::ident(t.text, span),
            KIND_LITERAL => B::literal(t.text, span)
                .ok_or_else(|| format!("token {i}: `{}` is not a literal", t.text))?,
            KIND_PUNCT => B::punct(t.punct, t.joint, span),
            KIND_OPEN => {
                stack.push((t.delimiter, span, Level::new()));
                i += 1;
                continue;
            }
            _ => {
                let (delimiter, span, contents) =
                    stack.pop().expect("read_tokens balanced the groups");
                B::group(delimiter, contents.finish()?, span)
            }
        };
        match stack.last_mut() {
            Some((_, _, level)) => level.push_tree(tree)?,
            None => top.push_tree(tree)?,
        }
        i += 1;
    }
    top.finish()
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
    fn a_handle_resolved_at_the_call_site_is_reported_at_its_token() {
        let mut flat = encode("x y".parse().unwrap());
        // Token 1 (`y`, handle 2) resolved like the call site.
        let at = HEADER_SIZE + RECORD_SIZE + 4;
        flat.bytes[at..at + 4].copy_from_slice(&(2u32 | 0x8000_0000).to_le_bytes());
        let back = decode(&flat.bytes, &flat.spans).unwrap();
        let spans: Vec<_> = back.into_iter().map(|t| t.span().start()).collect();
        assert_eq!(spans, [flat.spans[1].start(), flat.spans[2].start()]);
        // The flag does not make an unknown handle known.
        flat.bytes[at..at + 4].copy_from_slice(&(9u32 | 0x8000_0000).to_le_bytes());
        assert!(decode(&flat.bytes, &flat.spans).is_err());
    }

    #[test]
    fn decoding_rejects_malformed_answers() {
        let good = encode("x (1) ;".parse().unwrap());
        // Records: 0 `x`, 1 Open, 2 `1`, 3 Close, 4 `;`.
        type Patch = fn(&mut Vec<u8>);
        let cases: &[(&str, Patch, &str)] = &[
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
        for (name, patch, message) in cases {
            let mut bytes = good.bytes.clone();
            patch(&mut bytes);
            let fault = decode(&bytes, &good.spans)
                .map(|t| t.to_string())
                .unwrap_err();
            assert!(
                fault.contains(message),
                "{name}: got {fault:?}, expected a message with {message:?}"
            );
        }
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

    /// Streams whose text is easy to get wrong: joint punctuation before
    /// other tokens and at the end of groups, `//` and `/*` made of two
    /// characters, lifetimes, raw and non-ASCII identifiers, every literal
    /// kind, a negative literal, an invisible group.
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
    fn call_site_tokens_come_back_the_same_whether_rebuilt_from_text_or_one_by_one() {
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

    #[test]
    fn text_is_used_only_where_it_lexes_back_the_same() {
        let textual = |source: &str, joint_last: bool| -> Vec<bool> {
            let mut flat = encode(source.parse().unwrap());
            let count = read_u32(&flat.bytes, 12) as usize;
            if joint_last {
                flat.bytes[HEADER_SIZE + (count - 1) * RECORD_SIZE + 2] = 1;
            }
            with_call_site_handles(&mut flat, &|_| false);
            let text_start = HEADER_SIZE + count * RECORD_SIZE;
            let text = std::str::from_utf8(&flat.bytes[text_start..]).unwrap();
            from_text(&read_tokens(&flat.bytes, count, text, flat.spans.len()).unwrap())
        };
        let cases: &[(&str, bool, &[bool])] = &[
            ("a :: b", false, &[true, true, true, true]),
            // The last `:` is joint before nothing.
            ("a :", true, &[true, false]),
            ("'a", false, &[false, true]),
            ("r#type x", false, &[false, true]),
            (
                "1 1.5 1u8 \"s\" \"s\"x 'c' b\"b\"",
                false,
                &[true, false, true, true, false, false, false],
            ),
            // A group is textual only when all of it is.
            (
                "(a) (b 'c) [d]",
                false,
                &[
                    true, true, true, false, true, false, true, false, true, true, true,
                ],
            ),
        ];
        for (source, joint_last, expected) in cases {
            assert_eq!(textual(source, *joint_last), *expected, "{source}");
        }
    }
}
