// Patterns, as far as expressions need them: in closure parameters, after
// `let` and between `for` and `in`. Their structure is never asked for, so a
// pattern is checked and stepped over, nothing is kept; a token that cannot
// continue it is an error there.
#include "syntax/parse_internal.hpp"

namespace feldane::syntax::detail {

namespace {

class PatternParser {
 public:
  explicit PatternParser(Cursor& c) : c_(c) {}

  /// `a | b | c`, a leading `|` allowed, when `top_alt`; one alternative
  /// otherwise.
  ParseResult<Unit> pattern(bool top_alt) {
    if (top_alt && peek_single_punct(c_, '|')) c_.advance();
    auto first = no_top_alt();
    if (!first || !top_alt) return first;
    while (peek_single_punct(c_, '|')) {
      c_.advance();
      auto next = no_top_alt();
      if (!next) return next;
    }
    return Unit{};
  }

 private:
  /// One alternative: a range, or any other pattern.
  ParseResult<Unit> no_top_alt() {
    DepthGuard guard(c_);
    if (guard.too_deep()) return too_deep_error(c_);
    if (c_.eat_op("..=") || c_.eat_op("...")) return range_bound();
    if (c_.eat_op("..")) {
      // `..` alone is a rest pattern; `..end` a half-open range.
      if (starts_range_bound()) return range_bound();
      return Unit{};
    }
    const bool bound = starts_range_bound();
    auto first = without_range();
    if (!first || !bound) return first;
    if (c_.eat_op("..=") || c_.eat_op("...")) return range_bound();
    if (c_.eat_op("..") && starts_range_bound()) return range_bound();
    return Unit{};
  }

  /// Whether the next tokens can begin a range bound: a literal, a negative
  /// one, or a path.
  bool starts_range_bound() const {
    const Token* t = c_.peek();
    if (!t) return false;
    if (t->kind == TokenKind::Literal) return true;
    if (c_.peek_punct('-')) {
      const Token* t1 = c_.peek(1);
      return t1 && t1->kind == TokenKind::Literal;
    }
    if (t->is_ident("true") || t->is_ident("false")) return false;
    return peek_path_start();
  }

  bool peek_path_start() const {
    const Token* t = c_.peek();
    if (!t) return false;
    if (c_.peek_op("::") || c_.peek_punct('<')) return true;
    if (!t->is_ident()) return false;
    for (std::string_view w : {"self", "Self", "super", "crate"}) {
      if (t->is_ident(w)) return true;
    }
    return !is_keyword(t->text);
  }

  ParseResult<Unit> range_bound() {
    if (c_.peek_punct('-')) c_.advance();
    const Token* t = c_.peek();
    if (t && t->kind == TokenKind::Literal) {
      c_.advance();
      return Unit{};
    }
    if (!peek_path_start()) return c_.expected("range pattern bound");
    auto path = parse_qualified_path(c_, true);
    if (!path) return std::move(path).error();
    return Unit{};
  }

  ParseResult<Unit> without_range() {
    const Token* t = c_.peek();
    if (!t) return c_.expected("pattern");
    if (t->is_ident("_")) {
      c_.advance();
      return Unit{};
    }
    if (t->kind == TokenKind::Literal || t->is_ident("true") || t->is_ident("false")) {
      c_.advance();
      return Unit{};
    }
    if (c_.peek_punct('-')) {
      c_.advance();
      const Token* lit = c_.peek();
      if (!lit || lit->kind != TokenKind::Literal) return c_.expected("literal");
      c_.advance();
      return Unit{};
    }
    if (c_.peek_punct('&')) {
      // `&&p` is a reference to a reference.
      if (!c_.eat_op("&&")) c_.advance();
      c_.eat_ident("mut");
      DepthGuard guard(c_);
      if (guard.too_deep()) return too_deep_error(c_);
      return without_range();
    }
    if (peek_group(c_, Delimiter::Parenthesis) || peek_group(c_, Delimiter::Bracket)) return list_group();
    if (t->is_ident("const") && c_.peek(1) && c_.peek(1)->is_open(Delimiter::Brace)) {
      c_.advance();
      c_.advance();
      return Unit{};
    }
    if (t->is_ident("ref") || t->is_ident("mut")) return binding();
    if (peek_path_start()) return path_pattern();
    return c_.expected("pattern");
  }

  /// `ref`? `mut`? name, then `@` and a subpattern.
  ParseResult<Unit> binding() {
    c_.eat_ident("ref");
    c_.eat_ident("mut");
    auto name = parse_plain_ident(c_);
    if (!name) return std::move(name).error();
    return subpattern();
  }

  ParseResult<Unit> subpattern() {
    if (!peek_single_punct(c_, '@')) return Unit{};
    c_.advance();
    return no_top_alt();
  }

  /// A path, then a struct pattern's braces, a tuple struct's parentheses,
  /// a macro's arguments, or an `@` subpattern after a lone name.
  ParseResult<Unit> path_pattern() {
    auto qp = parse_qualified_path(c_, true);
    if (!qp) return std::move(qp).error();
    if (c_.peek_punct('!') && !c_.peek_op("!=") && c_.peek(1) && c_.peek(1)->is_open() && !qp->qself) {
      c_.advance();
      c_.advance();
      return Unit{};
    }
    if (peek_group(c_, Delimiter::Brace)) return struct_fields();
    if (peek_group(c_, Delimiter::Parenthesis)) return list_group();
    const bool lone_name = !qp->qself && !qp->path.leading_colon && qp->path.segments.size() == 1 &&
                           qp->path.segments[0].arguments.kind == PathArguments::Kind::None;
    if (lone_name) return subpattern();
    return Unit{};
  }

  /// `(a, b)` or `[a, .., b]`: patterns separated by commas.
  ParseResult<Unit> list_group() {
    Cursor inner = c_.group_cursor();
    while (!inner.eof()) {
      PatternParser element(inner);
      auto r = element.pattern(true);
      if (!r) return r;
      if (inner.eof()) break;
      if (!inner.peek_punct(',')) return inner.expected("`,`");
      inner.advance();
    }
    c_.advance();
    return Unit{};
  }

  /// `{ a, ref mut b, c: pattern, 0: pattern, .. }`.
  ParseResult<Unit> struct_fields() {
    Cursor inner = c_.group_cursor();
    while (!inner.eof()) {
      auto attrs = parse_attrs(inner);
      if (!attrs) return std::move(attrs).error();
      if (!inner.eat_op("..")) {
        auto field = struct_field(inner);
        if (!field) return field;
      }
      if (inner.eof()) break;
      if (!inner.peek_punct(',')) return inner.expected("`,`");
      inner.advance();
    }
    c_.advance();
    return Unit{};
  }

  static ParseResult<Unit> struct_field(Cursor& c) {
    const Token* t = c.peek();
    const Token* t1 = c.peek(1);
    const bool named = t && (t->kind == TokenKind::Literal || t->is_ident()) && t1 && t1->is_punct(':');
    if (named) {
      c.advance();
      c.advance();
      PatternParser value(c);
      return value.pattern(true);
    }
    // Shorthand: `ref`? `mut`? name.
    c.eat_ident("ref");
    c.eat_ident("mut");
    auto name = parse_plain_ident(c);
    if (!name) return std::move(name).error();
    return Unit{};
  }

  Cursor& c_;
};

}  // namespace

ParseResult<Unit> parse_pattern(Cursor& c, bool top_alt) {
  PatternParser parser(c);
  return parser.pattern(top_alt);
}

}  // namespace feldane::syntax::detail
