// Expressions, with Rust's operator precedence and associativity. The
// parser finds where an expression ends and what kind it is; the contents of
// blocks, call arguments and index brackets are kept as token trees.
#include "syntax/parse_internal.hpp"

namespace feldane::syntax {

namespace detail {

namespace {

using Kind = Expr::Kind;

/// Binding strength of binary operators, weakest first.
enum class Prec : int { Any, Assign, Range, Or, And, Compare, BitOr, BitXor, BitAnd, Shift, Sum, Product, Cast };

// Tells `binary` how to go on after an operand: `prec` is compared with the weakest strength it
// accepts, `len` is the number of tokens to step over, and `kind` becomes the kind of the combined
// node.
struct BinOp {
  Prec prec;
  std::size_t len;  // punctuation characters, 0 for `as`
  Kind kind;
  bool right_assoc = false;
};

// Looks without consuming, so an operator that is too weak for the current call stays in place for
// an outer one.
Optional<BinOp> peek_binop(const Cursor& c) {
  const Token* t = c.peek();
  // A fragment right after an operand is never read as an operator, even if its first token is
  // punctuation.
  if (!t || c.at_invisible_group()) return std::nullopt;
  // `as` is an identifier token, so it has to be tested before everything but punctuation is
  // turned away.
  if (t->is_ident("as")) return BinOp{Prec::Cast, 0, Kind::Cast};
  if (t->kind != TokenKind::Punct) return std::nullopt;
  // Compound assignment first, then the longer operators before their
  // prefixes. A table, tried in order: one loop instead of a test and a
  // result written out for each operator.
  struct Row {
    std::string_view op;
    BinOp bin;
  };
  // `peek_op` accepts a prefix of a longer operator. With `<<` before `<<=`, `a <<= 1` would be
  // read as a shift and leave `= 1` behind.
  static constexpr Row kOps[] = {
      {"<<=", {Prec::Assign, 3, Kind::Binary, true}}, {">>=", {Prec::Assign, 3, Kind::Binary, true}},
      {"..=", {Prec::Range, 3, Kind::Range}},         {"...", {Prec::Range, 3, Kind::Range}},
      {"..", {Prec::Range, 2, Kind::Range}},          {"+=", {Prec::Assign, 2, Kind::Binary, true}},
      {"-=", {Prec::Assign, 2, Kind::Binary, true}},  {"*=", {Prec::Assign, 2, Kind::Binary, true}},
      {"/=", {Prec::Assign, 2, Kind::Binary, true}},  {"%=", {Prec::Assign, 2, Kind::Binary, true}},
      {"^=", {Prec::Assign, 2, Kind::Binary, true}},  {"&=", {Prec::Assign, 2, Kind::Binary, true}},
      {"|=", {Prec::Assign, 2, Kind::Binary, true}},  {"||", {Prec::Or, 2, Kind::Binary}},
      {"&&", {Prec::And, 2, Kind::Binary}},           {"==", {Prec::Compare, 2, Kind::Binary}},
      {"!=", {Prec::Compare, 2, Kind::Binary}},       {"<=", {Prec::Compare, 2, Kind::Binary}},
      {">=", {Prec::Compare, 2, Kind::Binary}},       {"<<", {Prec::Shift, 2, Kind::Binary}},
      {">>", {Prec::Shift, 2, Kind::Binary}},
  };
  for (const Row& row : kOps) {
    if (c.peek_op(row.op)) return row.bin;
  }
  // The arrow of a match arm ends the expression. Without this test its `=` would be taken as an
  // assignment below.
  if (c.peek_op("=>")) return std::nullopt;
  switch (t->punct) {
    case '=':
      return BinOp{Prec::Assign, 1, Kind::Assign, true};
    case '<':
    case '>':
      return BinOp{Prec::Compare, 1, Kind::Binary};
    case '|':
      return BinOp{Prec::BitOr, 1, Kind::Binary};
    case '^':
      return BinOp{Prec::BitXor, 1, Kind::Binary};
    case '&':
      return BinOp{Prec::BitAnd, 1, Kind::Binary};
    case '+':
    case '-':
      return BinOp{Prec::Sum, 1, Kind::Binary};
    case '*':
    case '/':
    case '%':
      return BinOp{Prec::Product, 1, Kind::Binary};
    // Other punctuation, such as `,`, `;` or `?`, is no binary operator and ends the chain.
    default:
      return std::nullopt;
  }
}

// The keywords that may start an expression. Words such as `else`, `in` and `as` are missing, so
// an optional operand before them counts as absent.
bool is_expr_keyword(std::string_view w) {
  static constexpr std::string_view kWords[] = {
      "async",  "break", "const", "continue", "crate", "false", "for",    "if",    "let",   "loop", "match",  "move",
      "return", "self",  "Self",  "static",   "super", "true",  "unsafe", "while", "yield", "try",  "become", "_"};
  for (std::string_view k : kWords) {
    if (w == k) return true;
  }
  return false;
}

// Decides whether an optional operand follows, as after `..`, `return` or `break`. In `for i in
// 0.. {}` structs are not allowed, so `{` gives false: the range stays open and the brace is left
// for the loop body.
bool can_begin(const Cursor& c, bool allow_struct) {
  if (c.at_invisible_group()) return true;
  const Token* t = c.peek();
  if (!t) return false;
  switch (t->kind) {
    case TokenKind::Literal:
      return true;
    case TokenKind::Ident:
      return !is_keyword(t->text) || is_expr_keyword(t->text);
    case TokenKind::Open:
      return t->delimiter != Delimiter::Brace || allow_struct;
    case TokenKind::Close:
      return false;
    case TokenKind::Punct:
      break;
  }
  // Besides the prefix operators these are the starts of a closure (`|`), a qualified path (`<`),
  // a label (the apostrophe) and an attribute (`#`).
  switch (t->punct) {
    case '-':
    case '!':
    case '*':
    case '&':
    case '|':
    case '<':
    case '\'':
    case '#':
      return true;
    // A single `:` or `.` starts no expression, so the doubled form is required.
    case ':':
      return c.peek_op("::");
    case '.':
      return c.peek_op("..");
    default:
      return false;
  }
}

// Steps over the whole brace group as one tree; its contents are not parsed.
ParseResult<Unit> expect_block(Cursor& c) {
  if (!peek_group(c, Delimiter::Brace)) return c.expected("`{`");
  c.advance();
  return Unit{};
}

// A precedence climber: `binary` reads operands through `unary`, which handles prefixes and calls
// `postfix`, which calls `atom`. All of them move the caller's cursor and remember where they
// started, so that a node's tokens can be cut out once its end is known. After an error the cursor
// may stand anywhere in the expression.
class ExprParser {
 public:
  explicit ExprParser(Cursor& c) : c_(c) {}

  ParseResult<Expr> expr(bool allow_struct) { return binary(Prec::Any, allow_struct); }

  ParseResult<Expr> binary(Prec min, bool allow_struct) {
    // Checked before any recursion, because right-hand sides, parentheses and closure bodies all
    // lead back to this method.
    DepthGuard guard(c_);
    if (guard.too_deep()) return too_deep_error(c_);
    const std::size_t start = c_.position();
    auto first = unary(allow_struct);
    if (!first) return first;
    Expr lhs = std::move(*first);
    bool combined = false;
    for (;;) {
      auto op = peek_binop(c_);
      // A weaker operator belongs to an outer call: in `a * b + c` the right side of `*` stops at
      // `+`, and the outer loop takes it.
      if (!op || static_cast<int>(op->prec) < static_cast<int>(min)) break;
      // The right side of a cast is a type, so there is no recursive expression parse. The loop
      // goes on afterwards, which makes `x as u8 as u32` work.
      if (op->kind == Kind::Cast) {
        c_.advance();
        auto ty = parse_type_with(c_, false);
        if (!ty) return std::move(ty).error();
      } else if (op->kind == Kind::Range) {
        for (std::size_t i = 0; i < op->len; ++i) c_.advance();
        // The upper bound is optional, as in `a..`.
        if (can_begin(c_, allow_struct)) {
          // `Or` is one step stronger than `Range`, so a second `..` is not swallowed by the bound
          // but is found by the chaining check below.
          auto rhs = binary(Prec::Or, allow_struct);
          if (!rhs) return rhs;
        }
      } else {
        for (std::size_t i = 0; i < op->len; ++i) c_.advance();
        // One step stronger makes an operator left-associative: in `a - b - c` the right side is
        // parsed at `Product`, stops at the second `-`, and this loop takes it. With the same
        // strength, as in `a = b = c`, the right side takes all of `b = c`.
        const int next = static_cast<int>(op->prec) + (op->right_assoc ? 0 : 1);
        auto rhs = binary(static_cast<Prec>(next), allow_struct);
        if (!rhs) return rhs;
      }
      // The tokens of the whole are taken once at the end, so that a long
      // chain of operators costs no more than its length.
      lhs = Expr{};
      lhs.kind = op->kind;
      combined = true;
      // Comparisons and ranges do not chain.
      if (op->prec == Prec::Compare || op->prec == Prec::Range) {
        // In `a == b == c` the right side is parsed at `BitOr` and ends before the second `==`, so
        // this look-ahead finds an operator of the same strength.
        auto again = peek_binop(c_);
        if (again && again->prec == op->prec) {
          return c_.error(op->prec == Prec::Compare ? "comparison operators cannot be chained"
                                                    : "range operators cannot be chained");
        }
      }
    }
    // A lone operand already has its tokens from `postfix` or a prefix form and keeps its other
    // members, so it is returned as it is.
    if (combined) lhs.tokens = tokens_of(c_.since(start));
    return lhs;
  }

 private:
  // Must be called after the cursor has passed the whole node, since the tokens run from `start`
  // to the current position.
  Expr finish(Kind kind, std::size_t start) {
    Expr e;
    e.kind = kind;
    e.tokens = tokens_of(c_.since(start));
    return e;
  }
  /// `finish` as the result of a parse: made here once, so that the many
  /// `return done(...)` move no node and destroy none.
  ParseResult<Expr> done(Kind kind, std::size_t start) { return finish(kind, start); }

  ParseResult<Expr> prefix_range(bool allow_struct) {
    const std::size_t start = c_.position();
    // The longer forms come first, because `..` would also match their beginning and leave the
    // third character behind.
    if (!c_.eat_op("..=") && !c_.eat_op("...")) c_.eat_op("..");
    if (can_begin(c_, allow_struct)) {
      auto rhs = binary(Prec::Or, allow_struct);
      if (!rhs) return rhs;
    }
    return done(Kind::Range, start);
  }

  ParseResult<Expr> unary(bool allow_struct) {
    DepthGuard guard(c_);
    if (guard.too_deep()) return too_deep_error(c_);
    const std::size_t start = c_.position();
    // A fragment is one operand, whatever its first token is.
    if (at_unit_fragment(c_)) return postfix(allow_struct, start);
    // The attributes lie after `start`, so they end up in the tokens of the operand that follows.
    auto attrs = parse_attrs(c_);
    if (!attrs) return std::move(attrs).error();
    const Token* t = c_.peek();
    if (!t) return c_.expected("expression");
    if (t->is_punct('-') || t->is_punct('!') || t->is_punct('*')) {
      c_.advance();
      // The operand is read by `unary` and not by `binary`, so `-a * b` negates only `a`. Postfix
      // forms bind tighter still: `-a.b()` negates the result of the call.
      auto operand = unary(allow_struct);
      if (!operand) return operand;
      return done(Kind::Unary, start);
    }
    // `&&a` arrives here as two `&` tokens, and the recursion makes it a reference to a reference.
    if (t->is_punct('&')) {
      c_.advance();
      Kind kind = Kind::Reference;
      const Token* n = c_.peek(1);
      // `raw` is an ordinary identifier, so it needs `const` or `mut` after it to count. `&raw`
      // alone is a reference to a variable of that name.
      if (c_.peek_ident("raw") && n && (n->is_ident("const") || n->is_ident("mut"))) {
        c_.advance();
        c_.advance();
        kind = Kind::RawAddr;
      } else {
        c_.eat_ident("mut");
      }
      auto operand = unary(allow_struct);
      if (!operand) return operand;
      return done(kind, start);
    }
    if (c_.peek_op("..")) return prefix_range(allow_struct);
    return postfix(allow_struct, start);
  }

  // `start` comes from `unary` and may lie before the atom, where its attributes begin.
  ParseResult<Expr> postfix(bool allow_struct, std::size_t start) {
    auto atom_result = atom(allow_struct);
    if (!atom_result) return atom_result;
    Expr e = std::move(*atom_result);
    for (;;) {
      const Token* t = c_.peek();
      // A fragment that follows is not taken as call arguments or an index, even if it starts with
      // a bracket.
      if (!t || c_.at_invisible_group()) break;
      Kind kind;
      if (t->is_punct('?')) {
        c_.advance();
        kind = Kind::Try;
      } else if (t->is_punct('.') && !c_.peek_op("..")) {
        c_.advance();
        auto k = member();
        if (!k) return std::move(k).error();
        kind = *k;
      } else if (t->is_open(Delimiter::Parenthesis)) {
        c_.advance();
        kind = Kind::Call;
      } else if (t->is_open(Delimiter::Bracket)) {
        c_.advance();
        kind = Kind::Index;
      } else {
        break;
      }
      // Only the outermost step is kept as the kind: `f(x)?.y` passes through Call and Try and
      // ends as Field. What the inner nodes held survives in the tokens alone.
      e = Expr{};
      e.kind = kind;
    }
    e.tokens = tokens_of(c_.since(start));  // attributes included
    return e;
  }

  /// After `.`: `.await`, `.field`, `.0`, `.method::<T>(...)`.
  ParseResult<Kind> member() {
    const Token* t = c_.peek();
    // `await` has to be tested before the general identifier case, which would make it a field.
    if (t && t->is_ident("await")) {
      c_.advance();
      return Kind::Await;
    }
    if (t && t->is_ident()) {
      c_.advance();
      bool turbofish = false;
      // `::` is two trees, so the `<` is looked for at index 2. Any other `::` is left unread.
      if (c_.peek_op("::") && c_.peek(2) && c_.peek(2)->is_punct('<')) {
        c_.eat_op("::");
        auto args = parse_angle_args(c_, true);
        if (!args) return std::move(args).error();
        turbofish = true;
      }
      if (peek_group(c_, Delimiter::Parenthesis)) {
        c_.advance();
        return Kind::MethodCall;
      }
      // Generic arguments make sense only on a method call, so `a.b::<T>` without parentheses is
      // an error.
      if (turbofish) return c_.expected("`(`");
      return Kind::Field;
    }
    if (t && t->is_literal() && !t->text.empty() && t->text[0] >= '0' && t->text[0] <= '9') {
      // A tuple index; `x.0.1` arrives with `0.1` as one token.
      c_.advance();
      return Kind::Field;
    }
    return c_.expected("identifier or tuple index after `.`");
  }

  // The order of the tests matters: forms that begin with the same word are told apart by the
  // tokens after it, and the more specific ones come first. Every branch either consumes its whole
  // form or returns an error.
  ParseResult<Expr> atom(bool allow_struct) {
    const std::size_t start = c_.position();
    if (at_unit_fragment(c_)) {
      Cursor inner = c_.invisible_group_cursor();
      // Struct literals are allowed here even when the context forbids them, because the group's
      // delimiters already mark where the fragment ends.
      auto e = parse_expr_with(inner, true);
      if (!e) return e;
      if (!inner.eof()) return inner.error("unexpected token after expression");
      c_.skip_invisible_group();
      // `$p { .. }`: a struct literal whose path is a fragment.
      if (allow_struct && e->kind == Kind::Path && !e->qself && peek_group(c_, Delimiter::Brace)) {
        c_.advance();
        Expr s = finish(Kind::Struct, start);
        s.path = std::move(e->path);
        return s;
      }
      Expr g = finish(Kind::Group, start);
      g.inner = Box<Expr>(std::move(*e));
      return g;
    }
    const Token* t = c_.peek();
    if (!t) return c_.expected("expression");
    // Both pointers go into the token view, so the branches below may still read them after the
    // cursor has moved.
    const Token* t1 = c_.peek(1);
    if (t->is_literal() || t->is_ident("true") || t->is_ident("false")) {
      auto lit = parse_lit(c_);
      if (!lit) return std::move(lit).error();
      Expr e = finish(Kind::Lit, start);
      e.lit = std::move(*lit);
      return e;
    }
    // Must come before `starts_closure`, which answers true for every `async move`. Requiring the
    // brace leaves `async move |x| ..` to the closure branch.
    if (t->is_ident("async") && t1 &&
        (t1->is_open(Delimiter::Brace) ||
         (t1->is_ident("move") && c_.peek(2) && c_.peek(2)->is_open(Delimiter::Brace)))) {
      c_.advance();
      c_.eat_ident("move");
      c_.advance();
      return done(Kind::Async, start);
    }
    if (t->is_ident("try") && t1 && t1->is_open(Delimiter::Brace)) {
      c_.advance();
      c_.advance();
      return done(Kind::TryBlock, start);
    }
    // Must come before the loop test for `for`, since `for<'a> |x| ..` starts with the same word.
    if (starts_closure()) return closure(allow_struct);
    // `builtin` is not a keyword, so this has to stand before the path branch, which would take it
    // as a name.
    if (t->is_ident("builtin") && t1 && t1->is_punct('#')) {
      c_.advance();
      c_.advance();
      auto name = parse_ident(c_);
      if (!name) return std::move(name).error();
      if (!peek_group(c_, Delimiter::Parenthesis)) return c_.expected("`(`");
      c_.advance();
      return done(Kind::Verbatim, start);
    }
    // These four keywords can start a path. Other keywords fall through to the tests for their own
    // forms.
    if (t->is_punct('<') || c_.peek_op("::") ||
        (t->is_ident() && (!is_keyword(t->text) || t->text == "self" || t->text == "Self" || t->text == "super" ||
                           t->text == "crate"))) {
      return path_like(allow_struct);
    }
    if (t->is_open(Delimiter::Parenthesis)) return paren_or_tuple();
    if (t->is_open(Delimiter::Bracket)) return array_or_repeat();
    if (t->is_open(Delimiter::Brace)) {
      c_.advance();
      return done(Kind::Block, start);
    }
    if (t->is_ident("break")) {
      c_.advance();
      // The label is optional and takes two steps, one for the apostrophe and one for the name.
      if (peek_lifetime(c_)) {
        c_.advance();
        c_.advance();
      }
      auto value = optional_value(allow_struct);
      if (!value) return std::move(value).error();
      return done(Kind::Break, start);
    }
    if (t->is_ident("continue")) {
      c_.advance();
      if (peek_lifetime(c_)) {
        c_.advance();
        c_.advance();
      }
      return done(Kind::Continue, start);
    }
    if (t->is_ident("return") || t->is_ident("yield") || t->is_ident("become")) {
      // `become` has no kind of its own and is kept as Verbatim.
      const Kind kind = t->is_ident("return") ? Kind::Return : t->is_ident("yield") ? Kind::Yield : Kind::Verbatim;
      c_.advance();
      auto value = optional_value(allow_struct);
      if (!value) return std::move(value).error();
      return done(kind, start);
    }
    if (t->is_ident("let")) {
      c_.advance();
      auto pat = parse_pattern(c_, true);
      if (!pat) return std::move(pat).error();
      // Refuses `==`, whose first character a plain test for `=` would accept.
      if (!peek_single_punct(c_, '=')) return c_.expected("`=`");
      c_.advance();
      // The scrutinee binds tighter than `&&`, so `let` chains split there.
      auto scrutinee = binary(Prec::Compare, false);
      if (!scrutinee) return scrutinee;
      return done(Kind::Let, start);
    }
    if (t->is_ident("if")) return if_expr();
    if (t->is_ident("while")) {
      c_.advance();
      auto r = cond_then_block();
      if (!r) return std::move(r).error();
      return done(Kind::While, start);
    }
    if (t->is_ident("for")) {
      c_.advance();
      auto pat = parse_pattern(c_, true);
      if (!pat) return std::move(pat).error();
      if (!c_.eat_ident("in")) return c_.expected("`in`");
      auto r = cond_then_block();
      if (!r) return std::move(r).error();
      return done(Kind::ForLoop, start);
    }
    if (t->is_ident("loop")) {
      c_.advance();
      auto b = expect_block(c_);
      if (!b) return std::move(b).error();
      return done(Kind::Loop, start);
    }
    if (t->is_ident("match")) {
      c_.advance();
      auto r = cond_then_block();
      if (!r) return std::move(r).error();
      return done(Kind::Match, start);
    }
    // Only the block forms are handled here; `const` without a brace was already sent to
    // `closure`.
    if ((t->is_ident("unsafe") || t->is_ident("const")) && t1 && t1->is_open(Delimiter::Brace)) {
      c_.advance();
      c_.advance();
      // `t` still points to the keyword, although the cursor now stands after the block.
      return done(t->is_ident("unsafe") ? Kind::Unsafe : Kind::Const, start);
    }
    if (c_.peek_op("..")) return prefix_range(allow_struct);
    // `_` is in the keyword table, so the path branch did not take it. It occurs as an assignment
    // target, as in `_ = f()`.
    if (t->is_ident("_")) {
      c_.advance();
      return done(Kind::Infer, start);
    }
    if (peek_lifetime(c_)) return labeled();
    return c_.expected("expression");
  }

  // The cursor must not be at the end, since `t` is used without a check; `atom` has tested that.
  bool starts_closure() const {
    const Token* t = c_.peek();
    const Token* t1 = c_.peek(1);
    const Token* t2 = c_.peek(2);
    if (t->is_punct('|') || t->is_ident("move") || t->is_ident("static")) return true;
    // `const {` begins a block, any other `const` a closure.
    if (t->is_ident("const") && !(t1 && t1->is_open(Delimiter::Brace))) return true;
    if (t->is_ident("async") && t1 && (t1->is_punct('|') || t1->is_ident("move"))) return true;
    // `for<'a>` and `for<>` introduce a closure's lifetimes. Other tokens after `for` mean a loop
    // with a pattern.
    if (t->is_ident("for") && t1 && t1->is_punct('<') && t2 && (t2->is_punct('\'') || t2->is_punct('>'))) {
      return true;
    }
    return false;
  }

  ParseResult<Expr> closure(bool allow_struct) {
    const std::size_t start = c_.position();
    auto lifetimes = parse_bound_lifetimes(c_);
    if (!lifetimes) return std::move(lifetimes).error();
    // The modifiers are each optional but accepted in this order only; any other order fails at
    // the test for `|`.
    c_.eat_ident("const");
    c_.eat_ident("static");
    c_.eat_ident("async");
    c_.eat_ident("move");
    if (!c_.peek_punct('|')) return c_.expected("`|`");
    c_.advance();
    // `||` is two tokens, so an empty parameter list ends here at once. The same test allows a
    // comma before the closing `|`.
    while (!c_.peek_punct('|')) {
      auto attrs = parse_attrs(c_);
      if (!attrs) return std::move(attrs).error();
      auto pat = parse_pattern(c_, false);
      if (!pat) return std::move(pat).error();
      if (c_.peek_punct(':') && !c_.peek_op("::")) {
        c_.advance();
        auto ty = parse_type(c_);
        if (!ty) return std::move(ty).error();
      }
      if (c_.peek_punct('|')) break;
      if (!c_.peek_punct(',')) return c_.expected("`,` or `|`");
      c_.advance();
    }
    c_.advance();
    if (c_.peek_op("->")) {
      c_.eat_op("->");
      auto ty = parse_type_with(c_, false);
      if (!ty) return std::move(ty).error();
      // After an explicit return type the body must be a block, while without one any expression
      // will do.
      auto b = expect_block(c_);
      if (!b) return std::move(b).error();
    } else {
      // The body is parsed at the weakest strength and so reaches as far as it can: in `|x| x + 1`
      // the whole sum belongs to the closure.
      auto body = binary(Prec::Any, allow_struct);
      if (!body) return body;
    }
    return done(Kind::Closure, start);
  }

  ParseResult<Expr> path_like(bool allow_struct) {
    const std::size_t start = c_.position();
    auto qp = parse_qualified_path(c_, true);
    if (!qp) return std::move(qp).error();
    const Token* t1 = c_.peek(1);
    // A macro call needs a plain path, a `!` that is not part of `!=`, and a group of any
    // delimiter after it. A path with a qualified self or with generic arguments on its last
    // segment does not qualify.
    if (!qp->qself && c_.peek_punct('!') && !c_.peek_op("!=") && t1 && t1->is_open() &&
        qp->path.segments.back().arguments.kind == PathArguments::Kind::None) {
      c_.advance();
      c_.advance();
      Expr e = finish(Kind::Macro, start);
      e.path = std::move(qp->path);
      return e;
    }
    Kind kind = Kind::Path;
    // Where structs are not allowed, as in `if a {`, the path ends here and the brace stays for
    // the caller.
    if (allow_struct && peek_group(c_, Delimiter::Brace)) {
      c_.advance();
      kind = Kind::Struct;
    }
    Expr e = finish(kind, start);
    if (qp->qself) e.qself = std::move(*qp->qself);
    e.path = std::move(qp->path);
    return e;
  }

  ParseResult<Expr> paren_or_tuple() {
    const std::size_t start = c_.position();
    // Has to be taken before the step below, since it opens the group that the cursor stands at.
    Cursor inner = c_.group_cursor();
    c_.advance();
    if (inner.eof()) return done(Kind::Tuple, start);
    auto first = parse_expr_with(inner, true);
    if (!first) return first;
    // Without a comma, `(a)` is a parenthesized expression and keeps its inner node. `(a,)` still
    // has a token left and becomes a tuple.
    if (inner.eof()) {
      Expr e = finish(Kind::Paren, start);
      e.inner = Box<Expr>(std::move(*first));
      return e;
    }
    while (!inner.eof()) {
      if (!inner.peek_punct(',')) return inner.expected("`,` or `)`");
      inner.advance();
      // Allows a trailing comma.
      if (inner.eof()) break;
      // The elements are parsed to check them and find the commas; the nodes are dropped, and the
      // tuple keeps just its tokens.
      auto elem = parse_expr_with(inner, true);
      if (!elem) return elem;
    }
    return done(Kind::Tuple, start);
  }

  ParseResult<Expr> array_or_repeat() {
    const std::size_t start = c_.position();
    Cursor inner = c_.group_cursor();
    c_.advance();
    if (inner.eof()) return done(Kind::Array, start);
    auto first = parse_expr_with(inner, true);
    if (!first) return first;
    // A `;` after the first element makes it a repeat, as in `[0; 4]`, with exactly one length
    // expression up to the closing bracket.
    if (inner.peek_punct(';')) {
      inner.advance();
      auto len = parse_expr_with(inner, true);
      if (!len) return len;
      if (!inner.eof()) return inner.expected("`]`");
      return done(Kind::Repeat, start);
    }
    while (!inner.eof()) {
      if (!inner.peek_punct(',')) return inner.expected("`,` or `]`");
      inner.advance();
      if (inner.eof()) break;
      auto elem = parse_expr_with(inner, true);
      if (!elem) return elem;
    }
    return done(Kind::Array, start);
  }

  // Succeeds without moving when no value follows. A parsed value is dropped, since callers take
  // the tokens from their own start.
  ParseResult<Unit> optional_value(bool allow_struct) {
    if (!can_begin(c_, allow_struct)) return Unit{};
    auto value = binary(Prec::Any, allow_struct);
    if (!value) return std::move(value).error();
    return Unit{};
  }

  /// A condition or scrutinee (no struct literal), then a block.
  ParseResult<Unit> cond_then_block() {
    // With struct literals off, the `{` in `if x {` ends the condition and is left for
    // `expect_block`.
    auto cond = binary(Prec::Any, false);
    if (!cond) return std::move(cond).error();
    return expect_block(c_);
  }

  ParseResult<Expr> if_expr() {
    const std::size_t start = c_.position();
    // An `else if` goes round the loop instead of recursing, so a long chain does not add to the
    // nesting depth.
    for (;;) {
      c_.advance();  // `if`
      auto r = cond_then_block();
      if (!r) return std::move(r).error();
      if (!c_.eat_ident("else")) break;
      // The second `if` is not consumed here, because the step at the top of the loop takes it.
      if (c_.peek_ident("if")) continue;
      auto b = expect_block(c_);
      if (!b) return std::move(b).error();
      break;
    }
    return done(Kind::If, start);
  }

  /// `'label: loop {}` and the like.
  ParseResult<Expr> labeled() {
    // The caller has seen a lifetime, so the two steps below cover the apostrophe and the name.
    // The label goes into the tokens, while the kind is the same as without a label.
    const std::size_t start = c_.position();
    c_.advance();
    c_.advance();
    if (!peek_single_punct(c_, ':')) return c_.expected("`:`");
    c_.advance();
    const Token* t = c_.peek();
    Kind kind;
    if (t && t->is_ident("loop")) {
      c_.advance();
      auto b = expect_block(c_);
      if (!b) return std::move(b).error();
      kind = Kind::Loop;
    } else if (t && t->is_ident("while")) {
      c_.advance();
      auto r = cond_then_block();
      if (!r) return std::move(r).error();
      kind = Kind::While;
    } else if (t && t->is_ident("for")) {
      c_.advance();
      auto pat = parse_pattern(c_, true);
      if (!pat) return std::move(pat).error();
      if (!c_.eat_ident("in")) return c_.expected("`in`");
      auto r = cond_then_block();
      if (!r) return std::move(r).error();
      kind = Kind::ForLoop;
    } else if (t && t->is_open(Delimiter::Brace)) {
      c_.advance();
      kind = Kind::Block;
    } else {
      return c_.expected("`loop`, `while`, `for` or a block after a label");
    }
    return done(kind, start);
  }

  Cursor& c_;
};

}  // namespace

bool can_begin_expr(const Cursor& c) { return can_begin(c, true); }

// The parser object can be temporary, since its only state is the reference to `c`, and the caller
// sees the progress there.
ParseResult<Expr> parse_expr_with(Cursor& c, bool allow_struct) { return ExprParser(c).expr(allow_struct); }

}  // namespace detail

ParseResult<Expr> parse_expr(Cursor& c) { return detail::parse_expr_with(c, true); }

ParseResult<Expr> parse_expr_no_struct(Cursor& c) { return detail::parse_expr_with(c, false); }

ParseResult<Expr> parse_const_argument(Cursor& c) {
  const std::size_t start = c.position();
  const Token* t = c.peek();
  // `peek_lit` looks through invisible groups, so a literal inside a fragment has to be excluded
  // here; it is kept as a Group by the branch below.
  if (peek_lit(c) && !c.at_invisible_group()) {
    auto lit = parse_lit(c);
    if (!lit) return std::move(lit).error();
    Expr e;
    e.kind = Expr::Kind::Lit;
    e.lit = std::move(*lit);
    e.tokens = detail::tokens_of(c.since(start));
    return e;
  }
  Expr e;
  if (c.at_invisible_group()) {
    Cursor inner = c.invisible_group_cursor();
    auto value = parse_expr(inner);
    if (!value) return value;
    // The fragment must be one whole expression, and this is checked before the group is skipped.
    if (!inner.eof()) return inner.error("unexpected token after expression");
    c.skip_invisible_group();
    e.kind = Expr::Kind::Group;
    e.inner = Box<Expr>(std::move(*value));
  } else if (t && t->is_open(Delimiter::Brace)) {
    c.advance();
    e.kind = Expr::Kind::Block;
  } else if (detail::peek_plain_ident(c)) {
    auto path = detail::parse_path_with(c, true);
    if (!path) return std::move(path).error();
    e.kind = Expr::Kind::Path;
    e.path = std::move(*path);
  } else {
    return c.expected("literal, block or identifier");
  }
  // Taken after the branches, when the cursor has passed whichever form was found.
  e.tokens = detail::tokens_of(c.since(start));
  return e;
}

}  // namespace feldane::syntax
