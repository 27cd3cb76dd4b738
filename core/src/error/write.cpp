// Writing errors out as compile errors.
#include "base/stop.hpp"
#include "error/error.hpp"
#include "syntax/literal.hpp"

namespace feldane {

namespace {

// One single error as one message: at its own span with its text alone
// (the span already shows where), else at the call site with the location
// path spelled out.
syntax::ParseError single_message(const Error& e) {
  if (const Optional<Span> span = e.explicit_span()) return syntax::ParseError(*span, e.message());
  return syntax::ParseError(Span::call_site(), e.display());
}

}  // namespace

syntax::ParseError Error::into_parse_error() && {
  if (len() == 1 && kind_.tag != ErrorKind::Tag::Multiple) return single_message(*this);
  Vec<Error> singles = std::move(*this).into_vec();
  if (singles.empty()) stop("feldane::Error can never be empty");
  syntax::ParseError out = single_message(singles.front());
  for (std::size_t i = 1; i < singles.size(); ++i) out.combine(single_message(singles[i]));
  return out;
}

syntax::TokenStream Error::write_errors() && {
  const syntax::ParseError messages = std::move(*this).into_parse_error();
  syntax::TokenStream out;
  for (const syntax::ParseMessage& m : messages.messages()) write_compile_error(out, m.message, m.span);
  return out;
}

void write_compile_error(syntax::TokenStream& out, std::string_view message, Span span) {
  using syntax::Spacing;
  using syntax::Token;
  out.push(Token::punct_char(':', Spacing::Joint, span.lo));
  out.push(Token::punct_char(':', Spacing::Alone, span.lo));
  out.push(Token::ident("core", span.lo));
  out.push(Token::punct_char(':', Spacing::Joint, span.lo));
  out.push(Token::punct_char(':', Spacing::Alone, span.lo));
  out.push(Token::ident("compile_error", span.lo));
  out.push(Token::punct_char('!', Spacing::Alone, span.hi));
  const std::string quoted = syntax::quote_string(message);
  const Token message_literal = Token::literal(quoted, span.hi);
  out.push_group(syntax::Delimiter::Brace, span.hi, span.hi, syntax::TokenView(&message_literal, 1));
}

}  // namespace feldane
