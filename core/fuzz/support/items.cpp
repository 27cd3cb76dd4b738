/*
 * Reads tokens as a sequence of Rust items and reports the first place where that fails.
 * check_item picks a checker by the leading words. Types, generics, paths and expressions go to
 * the engine's own parse functions through parse_into, while the frame around them, from
 * parameters to statements and match arms, is walked here. Blocks lead to statements and
 * statements back to items, so the checkers recurse. A cursor passed by reference to a checker
 * moves past what was read; one passed by value covers the inside of a group.
 */
#include "fuzz/support/items.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "syntax/parse.hpp"
#include "syntax/printer.hpp"

namespace feldane::fuzz {

namespace {

using syntax::Cursor;
using syntax::Delimiter;
using syntax::TokenView;
using Fault = std::optional<std::string>;

/// The first token trees at the cursor, to show where a fault is.
std::string context(const Cursor& c) {
  TokenView rest = c.rest();
  std::size_t end = 0;
  // A group with its contents is one tree, so twelve trees can still be long text; the cut at 400
  // bytes below covers that.
  for (int n = 0; n < 12 && end < rest.size(); ++n) end = syntax::next_tree(rest, end);
  std::string text = syntax::canonical_tokens(rest.first(end));
  if (text.size() > 400) text = text.substr(0, 400) + " ...";
  return text.empty() ? "end of input" : "`" + text + "`";
}

Fault fault_at(const Cursor& c, std::string_view what) { return std::string(what) + " at " + context(c); }

// A `:` that starts `::` belongs to a path and does not count: `x: u8` has such a colon after `x`,
// `a::b` has none after `a`.
bool peek_colon(const Cursor& c) { return c.peek_punct(':') && !c.peek_op("::"); }
// A `=` that begins `==` or `=>` is part of another operator and does not count.
bool peek_assign(const Cursor& c) { return c.peek_punct('=') && !c.peek_op("==") && !c.peek_op("=>"); }
bool peek_group(const Cursor& c, Delimiter d) { return c.peek() != nullptr && c.peek()->is_open(d); }

// Declared ahead because a block may hold items and a function's body is a block.
Fault check_item(Cursor& c);

/// Runs one of the engine's parse functions at the cursor; its error, shown
/// where the node started, is the fault.
template <class T>
Fault parse_into(Cursor& c, syntax::ParseResult<T> (*parse)(Cursor&)) {
  Cursor at = c.fork();
  auto r = parse(c);
  if (!r) return fault_at(at, r.error().message());
  return std::nullopt;
}

Fault expect_op(Cursor& c, std::string_view op) {
  if (!c.eat_op(op)) return fault_at(c, "expected `" + std::string(op) + "`");
  return std::nullopt;
}

/// `where ...` when it comes next.
Fault optional_where(Cursor& c) {
  if (!c.peek_ident("where")) return std::nullopt;
  return parse_into(c, syntax::parse_where_clause);
}

/// A pattern, stepped over up to the `:`, `=`, `,` or `;` that ends it.
Fault skip_pattern(Cursor& c) {
  std::size_t trees = 0;
  while (!c.eof() && !peek_colon(c) && !peek_assign(c) && !c.peek_punct(',') && !c.peek_punct(';')) {
    // `::` is taken whole; a single step would leave its second `:` at the cursor, where
    // peek_colon could take it for the end of the pattern. `a::B: u8` takes three steps and stops
    // at the last `:`.
    if (!c.eat_op("::")) c.advance();
    ++trees;
  }
  if (trees == 0) return fault_at(c, "expected a pattern");
  return std::nullopt;
}

/// The parameters of a function, inside its parentheses.
Fault check_params(Cursor c) {
  while (!c.eof()) {
    if (Fault f = parse_into(c, syntax::parse_outer_attributes)) return f;
    // A receiver is tried on a fork, so `c` still stands at the start when it turns out to be a
    // pattern. `&'a mut self` is accepted and `c` jumps past it; `&x: &u8` fails at `x` and is
    // read again from `&`.
    Cursor ahead = c.fork();
    if (ahead.eat_op("&") && ahead.peek() && ahead.peek()->is_punct('\'')) {
      if (Fault f = parse_into(ahead, syntax::parse_lifetime)) return f;
    }
    ahead.eat_ident("mut");
    if (ahead.eat_ident("self") && (ahead.eof() || ahead.peek_punct(',') || peek_colon(ahead))) {
      c.advance_to(ahead);
    } else if (Fault f = skip_pattern(c)) {
      return f;
    } else if (!peek_colon(c)) {
      return fault_at(c, "expected `:` after a parameter pattern");
    }
    // A receiver gets here too, and its type is optional: `self` and `self: Box<Self>` both pass.
    if (peek_colon(c)) {
      c.advance();
      if (Fault f = parse_into(c, syntax::parse_type)) return f;
    }
    if (c.eof()) break;
    if (!c.peek_punct(',')) return fault_at(c, "expected `,` between parameters");
    // The list may end in a comma, as the loop test then finds the end.
    c.advance();
  }
  return std::nullopt;
}

Fault check_block(Cursor& c);
Fault check_expr(Cursor& c);

/// `let pattern (: type)? (= expr (else { ... })?)? ;`
Fault check_let(Cursor& c) {
  c.advance();
  if (Fault f = skip_pattern(c)) return f;
  if (peek_colon(c)) {
    c.advance();
    if (Fault f = parse_into(c, syntax::parse_type)) return f;
  }
  if (peek_assign(c)) {
    c.advance();
    if (Fault f = check_expr(c)) return f;
    if (c.eat_ident("else")) {
      if (Fault f = check_block(c)) return f;
    }
  }
  return expect_op(c, ";");
}

bool peek_block_like(const Cursor& c) {
  for (std::string_view word : {"if", "match", "for", "while", "loop", "unsafe"}) {
    if (c.peek_ident(word)) return true;
  }
  return peek_group(c, Delimiter::Brace);
}

bool peek_item(const Cursor& c) {
  // `const` and `unsafe` can also open an expression, such as `const { 1 }` or `unsafe { f() }`,
  // so the next token decides.
  if (c.peek_ident("const")) return c.peek(1) != nullptr && c.peek(1)->is_ident();
  if (c.peek_ident("unsafe")) return c.peek(1) != nullptr && (c.peek(1)->is_ident("fn") || c.peek(1)->is_ident("impl"));
  for (std::string_view word : {"fn", "impl", "pub", "struct", "enum", "use", "static", "type"}) {
    if (c.peek_ident(word)) return true;
  }
  return false;
}

/// The statements of a block, inside its braces.
Fault check_statements(Cursor c) {
  while (!c.eof()) {
    if (c.eat_op(";")) continue;
    if (Fault f = parse_into(c, syntax::parse_outer_attributes)) return f;
    if (c.peek_ident("let")) {
      if (Fault f = check_let(c)) return f;
      continue;
    }
    // Items are tried before expressions because peek_block_like also answers to `unsafe`: `unsafe
    // fn` has to be caught here.
    if (peek_item(c)) {
      if (Fault f = check_item(c)) return f;
      continue;
    }
    // Asked before check_expr moves the cursor. An expression that starts block-like may go
    // without `;`, as may the last one in the block.
    const bool block_like = peek_block_like(c);
    if (Fault f = check_expr(c)) return f;
    if (c.eof() || c.eat_op(";") || block_like) continue;
    return fault_at(c, "expected `;` after an expression statement");
  }
  return std::nullopt;
}

/// A brace-delimited block at the cursor, and its statements.
Fault check_block(Cursor& c) {
  if (!peek_group(c, Delimiter::Brace)) return fault_at(c, "expected a block");
  // check_statements gets its own cursor for the inside, so `c` itself still has to step over the
  // braces.
  Fault f = check_statements(c.group_cursor());
  c.advance();
  return f;
}

/// The arms of a `match`, inside its braces.
Fault check_arms(Cursor c) {
  while (!c.eof()) {
    if (Fault f = parse_into(c, syntax::parse_outer_attributes)) return f;
    std::size_t trees = 0;
    // The pattern ends at `=>` or at the `if` of a guard. Groups are stepped over whole, so an
    // `if` inside one does not end it.
    for (; !c.eof() && !c.peek_op("=>") && !c.peek_ident("if"); ++trees) {
      if (!c.eat_op("::")) c.advance();
    }
    if (trees == 0) return fault_at(c, "expected the pattern of a match arm");
    if (c.eat_ident("if")) {
      if (Fault f = parse_into(c, syntax::parse_expr)) return f;
    }
    if (Fault f = expect_op(c, "=>")) return f;
    // Only a body that starts with a brace may drop its comma; `X => if a { b } else { c }` needs
    // one unless it is the last arm.
    const bool block = peek_group(c, Delimiter::Brace);
    if (Fault f = check_expr(c)) return f;
    if (c.eof() || c.eat_op(",") || block) continue;
    return fault_at(c, "expected `,` after a match arm");
  }
  return std::nullopt;
}

/// A condition or scrutinee, where no struct literal may stand.
Fault check_condition(Cursor& c) { return parse_into(c, syntax::parse_expr_no_struct); }

/// The blocks and arms of a block-like expression at the cursor: `if`
/// (with its `else` chain), `match`, `for`, `while`, `loop`, `unsafe` or a
/// plain block.
Fault check_block_like(Cursor& c) {
  if (c.eat_ident("loop") || c.eat_ident("unsafe")) return check_block(c);
  if (c.eat_ident("while")) {
    if (Fault f = check_condition(c)) return f;
    return check_block(c);
  }
  if (c.eat_ident("for")) {
    std::size_t trees = 0;
    // The pattern is not parsed, only stepped over up to `in`, but it must hold at least one tree.
    for (; !c.eof() && !c.peek_ident("in"); ++trees) c.advance();
    if (trees == 0 || !c.eat_ident("in")) return fault_at(c, "expected `pattern in` after `for`");
    if (Fault f = check_condition(c)) return f;
    return check_block(c);
  }
  if (c.eat_ident("match")) {
    if (Fault f = check_condition(c)) return f;
    if (!peek_group(c, Delimiter::Brace)) return fault_at(c, "expected the arms of a match");
    Fault f = check_arms(c.group_cursor());
    c.advance();
    return f;
  }
  // Each `else if` is one more turn of the loop. `if a { 1 } else if b { 2 } else { 3 }` takes two
  // turns, and the second returns with the check of the last block.
  while (c.eat_ident("if")) {
    if (Fault f = check_condition(c)) return f;
    if (Fault f = check_block(c)) return f;
    if (!c.eat_ident("else")) return std::nullopt;
    if (!c.peek_ident("if")) return check_block(c);
  }
  // Reached only for a plain block, since an `if` chain returns from inside the loop.
  return check_block(c);
}

/// An expression, as the engine's parser reads it; when it starts with a
/// block-like form, that form's blocks and arms are read too.
Fault check_expr(Cursor& c) {
  // The expression is read twice from the same start: once whole by the engine's parser, and once
  // more on `form`, so that the statements inside its blocks are walked too.
  Cursor whole = c.fork();
  if (Fault f = parse_into(whole, syntax::parse_expr)) return f;
  if (peek_block_like(c)) {
    Cursor form = c.fork();
    if (Fault f = check_block_like(form)) return f;
  }
  // `c` goes to where the parser stopped and not to the end of `form`, because an expression can
  // go on after its block, as in `match x { ... }.f()`.
  c.advance_to(whole);
  return std::nullopt;
}

/// Qualifiers, `fn`, name, generics, parameters, return type, where clause
/// and body.
Fault check_fn(Cursor& c) {
  // Each qualifier is optional but the order is fixed, so `async const fn` faults at `const`.
  c.eat_ident("const");
  c.eat_ident("async");
  c.eat_ident("unsafe");
  // The literal after `extern` names the ABI, as in `extern "C" fn`, and may be absent.
  if (c.eat_ident("extern") && c.peek() && c.peek()->is_literal()) c.advance();
  if (!c.eat_ident("fn")) return fault_at(c, "expected `fn`");
  if (Fault f = parse_into(c, syntax::parse_ident)) return f;
  if (Fault f = parse_into(c, syntax::parse_generics)) return f;
  if (!peek_group(c, Delimiter::Parenthesis)) return fault_at(c, "expected the parameter list");
  if (Fault f = check_params(c.group_cursor())) return f;
  c.advance();
  if (c.eat_op("->")) {
    if (Fault f = parse_into(c, syntax::parse_type)) return f;
  }
  if (Fault f = optional_where(c)) return f;
  // A body is required, so `fn f();` is a fault.
  return check_block(c);
}

/// `const NAME: Type = expr;` (the name may be `_`).
Fault check_const(Cursor& c) {
  c.advance();
  if (Fault f = parse_into(c, syntax::parse_ident)) return f;
  if (!peek_colon(c)) return fault_at(c, "expected `:` after the constant's name");
  c.advance();
  if (Fault f = parse_into(c, syntax::parse_type)) return f;
  if (!peek_assign(c)) return fault_at(c, "expected `=` in a constant");
  c.advance();
  // Read by the engine's parser alone, without the walk through blocks and arms that check_expr
  // adds.
  if (Fault f = parse_into(c, syntax::parse_expr)) return f;
  return expect_op(c, ";");
}

/// `impl<...> Trait for Type where ... { members }` or `impl<...> Type { ... }`.
Fault check_impl(Cursor& c) {
  c.advance();
  if (Fault f = parse_into(c, syntax::parse_generics)) return f;
  // Whether this is the trait shows only afterwards: in `impl A for B`, `A` is read here and `B`
  // after the `for`; in `impl B`, `B` is read here.
  if (Fault f = parse_into(c, syntax::parse_type)) return f;
  if (c.eat_ident("for")) {
    if (Fault f = parse_into(c, syntax::parse_type)) return f;
  }
  if (Fault f = optional_where(c)) return f;
  if (!peek_group(c, Delimiter::Brace)) return fault_at(c, "expected the body of an impl block");
  Cursor members = c.group_cursor();
  c.advance();
  while (!members.eof()) {
    if (Fault f = parse_into(members, syntax::parse_outer_attributes)) return f;
    if (Fault f = parse_into(members, syntax::parse_visibility)) return f;
    // `const fn` goes with the functions. A member that is neither constant nor function, such as
    // `type X = Y;`, ends in check_fn's fault.
    Fault f = members.peek_ident("const") && !(members.peek(1) && members.peek(1)->is_ident("fn"))
                  ? check_const(members)
                  : check_fn(members);
    if (f) return f;
  }
  return std::nullopt;
}

/// `path! (...)`, `path! [...]` (each followed by `;`) or `path! { ... }`.
Fault check_macro_call(Cursor& c) {
  if (Fault f = parse_into(c, syntax::parse_mod_style_path)) return f;
  // This is the last form check_item tries, so a path that starts no known item is reported here,
  // hence the wording.
  if (!c.eat_op("!")) return fault_at(c, "expected an item");
  if (peek_group(c, Delimiter::Brace)) {
    c.advance();
    // Braces end the call by themselves; a `;` after them is taken if present but not asked for.
    c.eat_op(";");
    return std::nullopt;
  }
  if (!peek_group(c, Delimiter::Parenthesis) && !peek_group(c, Delimiter::Bracket)) {
    return fault_at(c, "expected the arguments of a macro invocation");
  }
  c.advance();
  return expect_op(c, ";");
}

Fault check_item(Cursor& c) {
  if (Fault f = parse_into(c, syntax::parse_outer_attributes)) return f;
  if (Fault f = parse_into(c, syntax::parse_visibility)) return f;
  // `unsafe impl` is looked for first, since `unsafe` otherwise leads to check_fn below.
  // check_impl steps over `impl` without a look, so `unsafe` must be eaten before the call.
  if (c.peek_ident("impl") || (c.peek_ident("unsafe") && c.peek(1) && c.peek(1)->is_ident("impl"))) {
    c.eat_ident("unsafe");
    return check_impl(c);
  }
  // `const` before anything but `fn` is a constant; `const fn` falls through to the list below.
  if (c.peek_ident("const") && c.peek(1) && !c.peek(1)->is_ident("fn")) return check_const(c);
  for (std::string_view word : {"fn", "const", "async", "unsafe", "extern"}) {
    if (c.peek_ident(word)) return check_fn(c);
  }
  return check_macro_call(c);
}

}  // namespace

std::optional<std::string> check_items(syntax::TokenView tokens) {
  Cursor c(tokens);
  // No tokens at all is a valid sequence. A check_item without a fault has taken at least one
  // token, so the loop ends.
  while (!c.eof()) {
    if (Fault f = check_item(c)) return f;
  }
  return std::nullopt;
}

}  // namespace feldane::fuzz
