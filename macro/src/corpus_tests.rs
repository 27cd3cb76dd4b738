//! The engine's parser against syn: every struct, enum and union of the
//! corpus files is parsed by both, and their descriptions are compared line
//! by line. The description written here from syn's tree follows the
//! engine's `debug_dump` format exactly.

use std::fmt::Write as _;
use std::path::{Path, PathBuf};

use proc_macro2::{Delimiter, TokenStream, TokenTree};
use quote::ToTokens;

use crate::bridge::debug_parse;

/// Every token separated by one space, delimiters written, invisible groups
/// shown by their contents only: the engine's `canonical_tokens`.
fn canonical(tokens: TokenStream) -> String {
    fn walk(tokens: TokenStream, out: &mut Vec<String>) {
        for tree in tokens {
            match tree {
                TokenTree::Group(g) => {
                    let (open, close) = match g.delimiter() {
                        Delimiter::Parenthesis => ("(", ")"),
                        Delimiter::Brace => ("{", "}"),
                        Delimiter::Bracket => ("[", "]"),
                        Delimiter::None => ("", ""),
                    };
                    if !open.is_empty() {
                        out.push(open.to_owned());
                    }
                    walk(g.stream(), out);
                    if !close.is_empty() {
                        out.push(close.to_owned());
                    }
                }
                TokenTree::Ident(i) => out.push(i.to_string()),
                TokenTree::Punct(p) => out.push(p.as_char().to_string()),
                TokenTree::Literal(l) => out.push(l.to_string()),
            }
        }
    }
    let mut out = Vec::new();
    walk(tokens, &mut out);
    out.join(" ")
}

fn canon<T: ToTokens>(node: &T) -> String {
    canonical(node.to_token_stream())
}

/// The kind word of an expression in "Unexpected type" messages.
fn kind_word(e: &syn::Expr) -> &'static str {
    use syn::Expr::*;
    match e {
        Array(_) => "array",
        Assign(_) => "assign",
        Async(_) => "async",
        Await(_) => "await",
        Binary(_) => "binary",
        Block(_) => "block",
        Break(_) => "break",
        Call(_) => "call",
        Cast(_) => "cast",
        Closure(_) => "closure",
        Const(_) => "const",
        Continue(_) => "continue",
        Field(_) => "field",
        ForLoop(_) => "for_loop",
        Group(_) => "group",
        If(_) => "if",
        Index(_) => "index",
        Infer(_) => "infer",
        Let(_) => "let",
        Lit(_) => "lit",
        Loop(_) => "loop",
        Macro(_) => "macro",
        Match(_) => "match",
        MethodCall(_) => "method_call",
        Paren(_) => "paren",
        Path(_) => "path",
        Range(_) => "range",
        RawAddr(_) => "unknown",
        Reference(_) => "reference",
        Repeat(_) => "repeat",
        Return(_) => "return",
        Struct(_) => "struct",
        Try(_) => "try",
        TryBlock(_) => "try_block",
        Tuple(_) => "tuple",
        Unary(_) => "unary",
        Unsafe(_) => "unsafe",
        Verbatim(_) => "verbatim",
        While(_) => "while",
        Yield(_) => "yield",
        _ => "unknown",
    }
}

/// Writes the description of syn's tree.
#[derive(Default)]
struct Dumper {
    out: String,
}

impl Dumper {
    fn line(&mut self, indent: usize, head: &str, tokens: &str) {
        self.out.push_str(&"  ".repeat(indent));
        self.out.push_str(head);
        if !tokens.is_empty() {
            self.out.push(' ');
            self.out.push_str(tokens);
        }
        self.out.push('\n');
    }

    fn attrs(&mut self, indent: usize, attrs: &[syn::Attribute]) {
        for a in attrs {
            let kind = match &a.meta {
                syn::Meta::Path(_) => "attr path",
                syn::Meta::List(_) => "attr list",
                syn::Meta::NameValue(_) => "attr name_value",
            };
            self.line(indent, kind, &canon(a));
            self.line(indent + 1, "path", &canon(a.meta.path()));
            match &a.meta {
                syn::Meta::Path(_) => {}
                syn::Meta::List(l) => self.line(indent + 1, "tokens", &canonical(l.tokens.clone())),
                syn::Meta::NameValue(nv) => {
                    let head = format!("value {}", kind_word(&nv.value));
                    self.line(indent + 1, &head, &canon(&nv.value));
                }
            }
        }
    }

    fn vis(&mut self, indent: usize, vis: &syn::Visibility) {
        let kind = match vis {
            syn::Visibility::Public(_) => "vis public",
            syn::Visibility::Restricted(_) => "vis restricted",
            syn::Visibility::Inherited => "vis inherited",
        };
        self.line(indent, kind, &canon(vis));
    }

    fn path(&mut self, indent: usize, path: &syn::Path) {
        self.line(indent, "path", &canon(path));
        for s in &path.segments {
            self.line(indent + 1, "segment", &s.ident.to_string());
            match &s.arguments {
                syn::PathArguments::None => {}
                syn::PathArguments::AngleBracketed(a) => {
                    let head = if a.colon2_token.is_some() {
                        "angle turbofish"
                    } else {
                        "angle"
                    };
                    self.line(indent + 2, head, "");
                    for arg in &a.args {
                        self.arg(indent + 3, arg);
                    }
                }
                syn::PathArguments::Parenthesized(p) => {
                    self.line(indent + 2, "paren", "");
                    for t in &p.inputs {
                        self.ty(indent + 3, t);
                    }
                    if let syn::ReturnType::Type(_, t) = &p.output {
                        self.line(indent + 3, "output", "");
                        self.ty(indent + 4, t);
                    }
                }
            }
        }
    }

    fn arg(&mut self, indent: usize, arg: &syn::GenericArgument) {
        use syn::GenericArgument as A;
        let kind = match arg {
            A::Lifetime(_) => "Lifetime",
            A::Type(_) => "Type",
            A::Const(_) => "Const",
            A::AssocType(_) => "AssocType",
            A::AssocConst(_) => "AssocConst",
            A::Constraint(_) => "Constraint",
            _ => "Unknown",
        };
        self.line(indent, &format!("arg {kind}"), &canon(arg));
        match arg {
            A::Type(t) => self.ty(indent + 1, t),
            A::AssocType(a) => self.ty(indent + 1, &a.ty),
            A::Constraint(c) => {
                for b in &c.bounds {
                    self.bound(indent + 1, b);
                }
            }
            _ => {}
        }
    }

    fn bound(&mut self, indent: usize, b: &syn::TypeParamBound) {
        match b {
            syn::TypeParamBound::Trait(t) => {
                self.line(indent, "bound trait", &canon(b));
                if matches!(t.modifier, syn::TraitBoundModifier::Maybe(_)) {
                    self.line(indent + 1, "maybe", "");
                }
                if t.paren_token.is_some() {
                    self.line(indent + 1, "paren", "");
                }
                self.path(indent + 1, &t.path);
            }
            syn::TypeParamBound::Lifetime(_) => self.line(indent, "bound lifetime", &canon(b)),
            _ => self.line(indent, "bound verbatim", &canon(b)),
        }
    }

    fn ty(&mut self, indent: usize, t: &syn::Type) {
        use syn::Type as T;
        let kind = match t {
            T::Array(_) => "Array",
            T::BareFn(_) => "BareFn",
            T::Group(_) => "Group",
            T::ImplTrait(_) => "ImplTrait",
            T::Infer(_) => "Infer",
            T::Macro(_) => "Macro",
            T::Never(_) => "Never",
            T::Paren(_) => "Paren",
            T::Path(_) => "Path",
            T::Ptr(_) => "Ptr",
            T::Reference(_) => "Reference",
            T::Slice(_) => "Slice",
            T::TraitObject(_) => "TraitObject",
            T::Tuple(_) => "Tuple",
            _ => "Verbatim",
        };
        self.line(indent, &format!("type {kind}"), &canon(t));
        let inner = indent + 1;
        match t {
            T::Path(p) => {
                if let Some(q) = &p.qself {
                    self.line(inner, "qself", &q.position.to_string());
                    self.ty(inner + 1, &q.ty);
                }
                self.path(inner, &p.path);
            }
            T::Macro(m) => self.path(inner, &m.mac.path),
            T::Reference(r) => {
                if let Some(l) = &r.lifetime {
                    self.line(inner, "lifetime", &canon(l));
                }
                if r.mutability.is_some() {
                    self.line(inner, "mut", "");
                }
                self.ty(inner, &r.elem);
            }
            T::Ptr(p) => {
                self.line(
                    inner,
                    if p.mutability.is_some() {
                        "mut"
                    } else {
                        "const"
                    },
                    "",
                );
                self.ty(inner, &p.elem);
            }
            T::Array(a) => self.ty(inner, &a.elem),
            T::Slice(s) => self.ty(inner, &s.elem),
            T::Paren(p) => self.ty(inner, &p.elem),
            T::Group(g) => self.ty(inner, &g.elem),
            T::Tuple(tuple) => {
                for e in &tuple.elems {
                    self.ty(inner, e);
                }
            }
            T::BareFn(f) => {
                for a in &f.inputs {
                    let name = a
                        .name
                        .as_ref()
                        .map_or("-".to_owned(), |(n, _)| n.to_string());
                    self.line(inner, "input", &name);
                    self.ty(inner + 1, &a.ty);
                }
                if let syn::ReturnType::Type(_, o) = &f.output {
                    self.line(inner, "output", "");
                    self.ty(inner + 1, o);
                }
            }
            T::ImplTrait(i) => {
                for b in &i.bounds {
                    self.bound(inner, b);
                }
            }
            T::TraitObject(o) => {
                for b in &o.bounds {
                    self.bound(inner, b);
                }
            }
            _ => {}
        }
    }

    fn generics(&mut self, indent: usize, g: &syn::Generics) {
        for p in &g.params {
            match p {
                syn::GenericParam::Lifetime(l) => {
                    self.line(indent, "generic lifetime", &canon(&l.lifetime));
                    self.attrs(indent + 1, &l.attrs);
                    for b in &l.bounds {
                        self.line(indent + 1, "bound lifetime", &canon(b));
                    }
                }
                syn::GenericParam::Type(t) => {
                    self.line(indent, "generic type", &t.ident.to_string());
                    self.attrs(indent + 1, &t.attrs);
                    for b in &t.bounds {
                        self.bound(indent + 1, b);
                    }
                    if let Some(d) = &t.default {
                        self.line(indent + 1, "default", "");
                        self.ty(indent + 2, d);
                    }
                }
                syn::GenericParam::Const(c) => {
                    self.line(indent, "generic const", &c.ident.to_string());
                    self.attrs(indent + 1, &c.attrs);
                    self.ty(indent + 1, &c.ty);
                    if let Some(d) = &c.default {
                        self.line(indent + 1, &format!("default {}", kind_word(d)), &canon(d));
                    }
                }
            }
        }
        let Some(w) = &g.where_clause else { return };
        for p in &w.predicates {
            match p {
                syn::WherePredicate::Lifetime(l) => {
                    self.line(indent, "where lifetime", &canon(p));
                    self.line(indent + 1, "lifetime", &canon(&l.lifetime));
                    for b in &l.bounds {
                        self.line(indent + 1, "bound lifetime", &canon(b));
                    }
                }
                syn::WherePredicate::Type(t) => {
                    self.line(indent, "where type", &canon(p));
                    self.ty(indent + 1, &t.bounded_ty);
                    for b in &t.bounds {
                        self.bound(indent + 1, b);
                    }
                }
                _ => self.line(indent, "where unknown", &canon(p)),
            }
        }
    }

    fn fields<'a>(
        &mut self,
        indent: usize,
        kind: &str,
        fields: impl Iterator<Item = &'a syn::Field>,
    ) {
        self.line(indent, kind, "");
        for (i, f) in fields.enumerate() {
            let name = f.ident.as_ref().map_or(i.to_string(), |id| id.to_string());
            self.line(indent, "field", &name);
            self.attrs(indent + 1, &f.attrs);
            self.vis(indent + 1, &f.vis);
            self.ty(indent + 1, &f.ty);
        }
    }

    fn struct_fields(&mut self, indent: usize, fields: &syn::Fields) {
        let kind = match fields {
            syn::Fields::Named(_) => "fields named",
            syn::Fields::Unnamed(_) => "fields unnamed",
            syn::Fields::Unit => "fields unit",
        };
        self.fields(indent, kind, fields.iter());
    }

    fn input(&mut self, input: &syn::DeriveInput) {
        self.line(0, "item", &input.ident.to_string());
        self.attrs(1, &input.attrs);
        self.vis(1, &input.vis);
        self.generics(1, &input.generics);
        match &input.data {
            syn::Data::Struct(s) => {
                self.line(1, "data struct", "");
                self.struct_fields(1, &s.fields);
            }
            syn::Data::Union(u) => {
                self.line(1, "data union", "");
                self.fields(1, "fields named", u.fields.named.iter());
            }
            syn::Data::Enum(e) => {
                self.line(1, "data enum", "");
                for v in &e.variants {
                    self.line(1, "variant", &v.ident.to_string());
                    self.attrs(2, &v.attrs);
                    self.struct_fields(2, &v.fields);
                    if let Some((_, d)) = &v.discriminant {
                        self.line(2, &format!("discriminant {}", kind_word(d)), &canon(d));
                    }
                }
            }
        }
    }
}

fn syn_dump(input: &syn::DeriveInput) -> String {
    let mut d = Dumper::default();
    d.input(input);
    d.out
}

fn corpus_dir() -> PathBuf {
    Path::new(env!("CARGO_MANIFEST_DIR")).join("../testdata/corpus")
}

/// The structs, enums and unions of one corpus file, as token streams.
fn derive_inputs(path: &Path) -> Vec<(String, TokenStream)> {
    let text = std::fs::read_to_string(path).unwrap();
    let file = syn::parse_file(&text).unwrap_or_else(|e| {
        let at = e.span().start();
        panic!("{}:{}:{}: {e}", path.display(), at.line, at.column)
    });
    file.items
        .iter()
        .filter_map(|item| match item {
            syn::Item::Struct(s) => Some((s.ident.to_string(), s.to_token_stream())),
            syn::Item::Enum(e) => Some((e.ident.to_string(), e.to_token_stream())),
            syn::Item::Union(u) => Some((u.ident.to_string(), u.to_token_stream())),
            _ => None,
        })
        .collect()
}

/// The first line where two descriptions differ, with a little context.
fn first_difference(expected: &str, got: &str) -> String {
    let (e, g): (Vec<_>, Vec<_>) = (expected.lines().collect(), got.lines().collect());
    let n = e.iter().zip(&g).take_while(|(a, b)| a == b).count();
    let from = n.saturating_sub(3);
    let mut out = String::new();
    for line in &e[from..n] {
        let _ = writeln!(out, "    {line}");
    }
    let _ = writeln!(out, "  syn:    {}", e.get(n).unwrap_or(&"<end>"));
    let _ = writeln!(out, "  engine: {}", g.get(n).unwrap_or(&"<end>"));
    out
}

#[test]
fn every_corpus_item_parses_as_syn_parses_it() {
    let mut files: Vec<PathBuf> = std::fs::read_dir(corpus_dir())
        .unwrap()
        .map(|e| e.unwrap().path())
        .filter(|p| p.extension().is_some_and(|x| x == "rs"))
        .collect();
    files.sort();
    assert!(
        !files.is_empty(),
        "no corpus files in {}",
        corpus_dir().display()
    );
    let mut failures = String::new();
    for file in &files {
        let items = derive_inputs(file);
        assert!(
            !items.is_empty(),
            "{} holds no struct, enum or union",
            file.display()
        );
        for (name, tokens) in items {
            let input: syn::DeriveInput = syn::parse2(tokens.clone()).unwrap();
            let expected = syn_dump(&input);
            let where_ = format!("{}: {name}", file.file_name().unwrap().to_string_lossy());
            match debug_parse(tokens) {
                Ok(got) if got == expected => {}
                Ok(got) => {
                    let _ = write!(failures, "{where_}\n{}", first_difference(&expected, &got));
                }
                Err(e) => {
                    let _ = writeln!(failures, "{where_}: the engine does not parse it: {e}");
                }
            }
        }
    }
    assert!(failures.is_empty(), "engine and syn disagree:\n{failures}");
}

/// Inputs that syn rejects are rejected by the engine too.
#[test]
fn what_syn_rejects_the_engine_rejects() {
    let inputs = [
        "struct S { a }",
        "struct S { a: }",
        "struct S(u8)",
        "struct S<T { a: T }",
        "enum E { A = }",
        "enum E { A B }",
        "union U(u8);",
        "fn f() {}",
        "struct S { a: Vec<u8 }",
        "struct S { a: [u8; ] }",
        "struct S { #[a = ] a: u8 }",
        "struct S; struct T;",
        "enum E { A = a < b < c }",
        "struct S<const N>;",
    ];
    for text in inputs {
        let tokens: TokenStream = text.parse().unwrap();
        assert!(
            syn::parse2::<syn::DeriveInput>(tokens.clone()).is_err(),
            "syn accepts {text}"
        );
        assert!(debug_parse(tokens).is_err(), "the engine accepts {text}");
    }
}

/// `tokens` wrapped in an invisible group, as a macro fragment arrives.
fn invisible(tokens: &str) -> TokenStream {
    let inner: TokenStream = tokens.parse().unwrap();
    TokenTree::Group(proc_macro2::Group::new(Delimiter::None, inner)).into()
}

/// Items written by `macro_rules!` carry their fragments in invisible
/// groups; both parsers must see through them alike.
#[test]
fn invisible_groups_parse_as_syn_parses_them() {
    fn t(s: &str) -> TokenStream {
        s.parse().unwrap()
    }
    fn group(d: Delimiter, inner: Vec<TokenStream>) -> TokenStream {
        TokenTree::Group(proc_macro2::Group::new(d, inner.into_iter().collect())).into()
    }
    let join = |parts: Vec<TokenStream>| -> TokenStream { parts.into_iter().collect() };
    let inputs = [
        // A field type, a const length and a generic argument from `$t:ty`.
        join(vec![
            t("struct S"),
            group(
                Delimiter::Brace,
                vec![
                    t("a:"),
                    invisible("Vec<u8>"),
                    t(", b:"),
                    group(Delimiter::Bracket, vec![t("u8;"), invisible("N")]),
                    t(", c: Option<"),
                    invisible("&'static str"),
                    t(">"),
                ],
            ),
        ]),
        // A discriminant from `$e:expr`, alone and as an operand.
        join(vec![
            t("enum E"),
            group(
                Delimiter::Brace,
                vec![
                    t("A ="),
                    invisible("1 + 2"),
                    t(", B ="),
                    invisible("3"),
                    t("* 2"),
                ],
            ),
        ]),
        // A visibility from `$vis:vis`, empty and not.
        join(vec![
            invisible("pub(crate)"),
            t("struct S"),
            group(
                Delimiter::Brace,
                vec![invisible(""), t("a: u8,"), invisible("pub"), t("b: u8")],
            ),
        ]),
        // Tuple fields' types.
        join(vec![
            t("struct T"),
            group(
                Delimiter::Parenthesis,
                vec![invisible("u8"), t(","), invisible("String")],
            ),
            t(";"),
        ]),
    ];
    for tokens in inputs {
        let input: syn::DeriveInput =
            syn::parse2(tokens.clone()).unwrap_or_else(|e| panic!("syn rejects {tokens}: {e}"));
        let expected = syn_dump(&input);
        let got =
            debug_parse(tokens.clone()).unwrap_or_else(|e| panic!("engine rejects {tokens}: {e}"));
        assert_eq!(
            got,
            expected,
            "{tokens}\n{}",
            first_difference(&expected, &got)
        );
    }
}
