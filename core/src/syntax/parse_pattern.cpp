// Patterns, as far as expressions need them: in closure parameters, after
// `let` and between `for` and `in`. Their structure is never asked for, so a
// pattern is stepped over token tree by token tree up to where it ends.
#include "syntax/parse_internal.hpp"

namespace feldane::syntax::detail {

ParseResult<Unit> skip_pattern(Cursor& c, bool closure_param) {
  std::size_t angle_depth = 0;
  std::size_t consumed = 0;
  while (!c.eof()) {
    if (angle_depth == 0) {
      if (closure_param) {
        if (c.peek_punct('|') || c.peek_punct(',')) break;
        if (c.peek_punct(':') && !c.peek_op("::")) break;
      } else {
        if (peek_single_punct(c, '=')) break;
        if (c.peek_ident("in")) break;
      }
    }
    bool op = false;
    for (std::string_view o : {"::", "..=", "...", "..", "->", "=>", "==", "<=", ">=", "!="}) {
      if (c.eat_op(o)) {
        op = true;
        break;
      }
    }
    if (!op) {
      if (c.peek_punct('<')) {
        ++angle_depth;
      } else if (c.peek_punct('>') && angle_depth > 0) {
        --angle_depth;
      }
      c.advance();
    }
    ++consumed;
  }
  if (consumed == 0) return c.expected("pattern");
  return Unit{};
}

}  // namespace feldane::syntax::detail
