/*
 * Takes one meta item apart from the outside in and offers what it finds to virtual hooks, whose
 * defaults refuse it. `read` picks a hook by the item's form; `expr` and `value` unwrap further
 * through `dispatch_expr` and `dispatch_lit`, which call back into the virtual hooks. An override
 * at one level is therefore still reached through the defaults of the levels above it. Errors
 * return along the same path and pick up a span on the way.
 */
#include "meta/value_reader.hpp"

#include "syntax/literal.hpp"

namespace feldane::meta {

Result<Unit> ValueReader::read(const syntax::Meta& item) {
  // Starts as success, so a form without a case here would count as read; a new kind needs its own
  // case.
  Result<Unit> r = Unit{};
  switch (item.kind) {
    case syntax::Meta::Kind::Path:
      r = word();
      break;
    case syntax::Meta::Kind::List: {
      auto items = parse_meta_list(item.list_tokens, item.close_span);
      // A list that does not split is reported as the splitter says, at its
      // own span; nothing more is attached.
      if (!items.ok()) return Error::from_parse(items.error());
      // The span views `items`, which dies with this block, so an override has to copy the
      // elements it wants to keep.
      r = list(std::span<const NestedMeta>(items.value()));
      break;
    }
    case syntax::Meta::Kind::NameValue:
      r = expr(item.name_value());
      break;
  }
  if (r.ok()) return r;
  return std::move(r).error().with_span(item.node_span());
}

Result<Unit> ValueReader::word() { return Error::unsupported_format("word"); }

Result<Unit> ValueReader::list(std::span<const NestedMeta>) { return Error::unsupported_format("list"); }

Result<Unit> ValueReader::expr(const syntax::Expr& e) {
  Result<Unit> r = dispatch_expr(e);
  if (r.ok()) return r;
  return std::move(r).error().with_span(e.node_span());
}

Result<Unit> ValueReader::value(const syntax::Lit& lit) {
  Result<Unit> r = dispatch_lit(lit);
  if (r.ok()) return r;
  return std::move(r).error().with_span(lit.node_span());
}

Result<Unit> ValueReader::string(std::string_view) { return Error::unexpected_type("string"); }
Result<Unit> ValueReader::character(char32_t) { return Error::unexpected_type("char"); }
Result<Unit> ValueReader::boolean(bool) { return Error::unexpected_type("bool"); }

Result<Unit> ValueReader::dispatch_expr(const syntax::Expr& e) {
  // Recursing through the virtual `expr`, not `dispatch_expr`, lets an override see the inner
  // expression and spans an error at the innermost node first.
  if (e.kind == syntax::Expr::Kind::Group && e.inner) return expr(**e.inner);
  if (e.kind == syntax::Expr::Kind::Lit && e.lit) return value(*e.lit);
  return Error::unexpected_expr_type(e);
}

Result<Unit> ValueReader::dispatch_lit(const syntax::Lit& lit) {
  switch (lit.kind) {
    case syntax::LitKind::Str:
      // Text that fails to decode leaves the switch and gets the error at the end, so the hook
      // sees decoded text only.
      if (auto s = syntax::string_value(lit)) return refuse_suffix(lit, string(*s));
      break;
    case syntax::LitKind::Char:
      if (auto c = syntax::decode_char(lit.repr)) return refuse_suffix(lit, character(static_cast<char32_t>(*c)));
      break;
    case syntax::LitKind::Bool:
      return boolean(lit.repr == "true");
    default:
      break;
  }
  return Error::unexpected_lit_type(lit);
}

Result<Unit> refuse_suffix(const syntax::Lit& lit, Result<Unit> read) {
  if (!read.ok() || syntax::literal_suffix(lit.repr).empty()) return read;
  return Error::unexpected_lit_suffix(lit);
}

syntax::Span value_span(const syntax::Meta& item) {
  switch (item.kind) {
    case syntax::Meta::Kind::Path:
      return item.path.node_span();
    case syntax::Meta::Kind::List:
      return item.list_contents_span();
    case syntax::Meta::Kind::NameValue:
      return item.name_value().node_span();
  }
  return item.node_span();
}

}  // namespace feldane::meta
