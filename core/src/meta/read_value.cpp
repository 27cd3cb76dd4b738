/*
 * Reads one attribute item into a variable of the wanted type and returns Unit or an error. Each
 * reader class overrides the ValueReader hooks for the forms it takes and, where there is a value
 * to keep, writes it through a reference to its target. The read_value overloads pick the reader
 * and call read on it. Several go through read_fresh, which fills a temporary first, so that an
 * error leaves the caller's variable as it was. The SpannedValue overloads read the inner type
 * with its own read_value and then attach a span.
 */
#include "meta/read_value.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "meta/value_reader.hpp"
#include "syntax/lexer.hpp"
#include "syntax/literal.hpp"
#include "syntax/parse.hpp"

namespace feldane::meta {
namespace {

// A bare word, a boolean and a string all end in set, which writes through the reference, so the
// target must outlive the reader.
class BoolReader final : public ValueReader {
 public:
  explicit BoolReader(bool& out) : out_(out) {}

 private:
  Result<Unit> word() override { return set(true); }
  Result<Unit> boolean(bool b) override { return set(b); }
  Result<Unit> string(std::string_view text) override {
    if (text == "true") return set(true);
    if (text == "false") return set(false);
    // Matching is exact, so "True" lands here, and the error lists the two accepted spellings.
    return Error::unknown_value_with_alts(text, {"true", "false"});
  }
  Result<Unit> set(bool b) {
    out_ = b;
    return Unit{};
  }
  bool& out_;
};

// Overrides the bare word alone and holds no target, since a Unit has nothing to store. The Flag
// overload also reads through it.
class WordReader final : public ValueReader {
  Result<Unit> word() override { return Unit{}; }
};

/// Reads a string and hands it to `take`.
class StringReader : public ValueReader {
 protected:
  // Stores the value made from the text, or returns an error with the target untouched.
  virtual Result<Unit> take(std::string_view text) = 0;

 private:
  Result<Unit> string(std::string_view text) override { return take(text); }
};

class TextReader final : public StringReader {
 public:
  explicit TextReader(std::string& out) : out_(out) {}

 private:
  Result<Unit> take(std::string_view text) override {
    // The view is copied into an owned string, so the target does not depend on how long the text
    // lives.
    out_ = std::string(text);
    return Unit{};
  }
  std::string& out_;
};

// These names only fill the error's list of alternatives; case_rule_from_name decides what is
// accepted, so the two must be kept in step.
constexpr std::array<std::string_view, 6> kCaseRuleNames = {"lowercase",  "PascalCase",           "camelCase",
                                                            "snake_case", "SCREAMING_SNAKE_CASE", "kebab-case"};

class CaseRuleReader final : public StringReader {
 public:
  explicit CaseRuleReader(util::CaseRule& out) : out_(out) {}

 private:
  Result<Unit> take(std::string_view text) override {
    Optional<util::CaseRule> rule = util::case_rule_from_name(text);
    // `None` is the absence of a rule and has no name users may write.
    if (!rule || *rule == util::CaseRule::None) {
      return Error::unknown_value_with_alts(text, Vec<std::string_view>(kCaseRuleNames.begin(), kCaseRuleNames.end()));
    }
    out_ = *rule;
    return Unit{};
  }
  util::CaseRule& out_;
};

// The contents of a string literal parsed whole as a syntax node, every
// token at the literal's span; false when they do not parse.
template <class T>
bool parse_str_contents(const syntax::Lit& lit, syntax::ParseResult<T> (*parse)(syntax::Cursor&), T& out) {
  Optional<std::string> contents = syntax::string_value(lit);
  if (!contents) return false;
  auto tokens = syntax::lex_at(*contents, lit.span);
  if (!tokens.ok()) return false;
  auto node = syntax::parse_all(tokens.value().view(), parse, lit.span);
  if (!node.ok()) return false;
  // Assigned last, so a failure to decode, lex or parse leaves the target unchanged.
  out = std::move(node).value();
  return true;
}

class PathReader final : public ValueReader {
 public:
  explicit PathReader(syntax::Path& out) : out_(out) {}

  // Public, unlike the hooks of the other readers here, because read_path_expr calls it directly
  // when there is no item. It adds the span of this expression to whatever error read_expr
  // returns.
  Result<Unit> expr(const syntax::Expr& e) override {
    Result<Unit> r = read_expr(e);
    if (r.ok()) return r;
    return std::move(r).error().with_span(e.node_span());
  }

 private:
  Result<Unit> read_expr(const syntax::Expr& e) {
    switch (e.kind) {
      case syntax::Expr::Kind::Group:
        // Recursing through expr rather than read_expr lets the inner expression put its span on
        // an error before the enclosing group does.
        if (e.inner) return expr(**e.inner);
        break;
      case syntax::Expr::Kind::Path:
        out_ = e.path;  // a qualified-self prefix is dropped
        return Unit{};
      case syntax::Expr::Kind::Lit:
        if (e.lit) return value(*e.lit);
        break;
      default:
        break;
    }
    return Error::unexpected_expr_type(e);
  }
  Result<Unit> value(const syntax::Lit& lit) override {
    if (lit.kind != syntax::LitKind::Str) return Error::unexpected_lit_type(lit);
    // The path is already stored when refuse_suffix runs, so a refused suffix fails with the
    // target changed. Both entry points therefore hand this reader a temporary.
    if (parse_str_contents(lit, syntax::parse_path, out_)) return refuse_suffix(lit, Unit{});
    return Error::unknown_lit_str_value(lit);
  }
  syntax::Path& out_;
};

// Shared by the clause and predicate readers. It attaches no span itself; their value hooks do
// that with the span of the user's literal.
Result<Unit> read_where_clause(const syntax::Lit& lit, syntax::WhereClause& out) {
  if (lit.kind != syntax::LitKind::Str) return Error::unexpected_lit_type(lit);
  if (parse_str_contents(lit, syntax::parse_where_clause, out)) return refuse_suffix(lit, Unit{});
  return Error::unknown_lit_str_value(lit);
}

/// Whether the text begins with the keyword `where` (not `r#where`).
bool starts_with_where(std::string_view text, syntax::SpanHandle span) {
  // Comparing the first token instead of the raw text skips leading whitespace and keeps a longer
  // name such as `wherever` from matching. Text that does not lex gives false here and is left for
  // the later parse to refuse.
  auto tokens = syntax::lex_at(text, span);
  return tokens.ok() && !tokens.value().empty() && tokens.value().tokens.front().is_ident("where");
}

class WhereClauseReader final : public ValueReader {
 public:
  explicit WhereClauseReader(syntax::WhereClause& out) : out_(out) {}

 private:
  Result<Unit> value(const syntax::Lit& lit) override {
    Result<Unit> r = read_where_clause(lit, out_);
    if (r.ok()) return r;
    return std::move(r).error().with_span(lit.node_span());
  }
  syntax::WhereClause& out_;
};

// Reads bare predicates by putting `where ` in front and parsing a full clause: `T: Copy, U:
// Clone` becomes `where T: Copy, U: Clone`, and the two predicates are moved to the target.
class PredicatesReader final : public ValueReader {
 public:
  explicit PredicatesReader(Vec<syntax::WherePredicate>& out) : out_(out) {}

 private:
  Result<Unit> value(const syntax::Lit& lit) override {
    Result<Unit> r = read_lit(lit);
    if (r.ok()) return r;
    return std::move(r).error().with_span(lit.node_span());
  }
  Result<Unit> read_lit(const syntax::Lit& lit) {
    if (lit.kind != syntax::LitKind::Str) return Error::unexpected_lit_type(lit);
    Optional<std::string> contents = syntax::string_value(lit);
    if (!contents) return Error::unexpected_lit_type(lit);
    // The keyword is not written: with it the text would be read as
    // `where where ...`. Refused as the user wrote it, saying so.
    if (starts_with_where(*contents, lit.span)) {
      return Error::unknown_value(*contents).expected("where predicates without the keyword `where`");
    }
    // Read as a whole where clause, so that a failure shows the text that
    // was actually parsed.
    syntax::Lit clause_lit{syntax::LitKind::Str, syntax::quote_string("where " + *contents), lit.span};
    syntax::WhereClause clause;
    // This parses the rebuilt literal, which has the same span as the original, into a local
    // clause, so a failed parse never reaches the target.
    Result<Unit> r = read_where_clause(clause_lit, clause);
    if (!r.ok()) return r;
    out_ = std::move(clause.predicates);
    // The suffix check inside read_where_clause saw only the rebuilt literal, which does not carry
    // over a suffix from the user's, so the original has to be checked here.
    return refuse_suffix(lit, Unit{});
  }
  Vec<syntax::WherePredicate>& out_;
};

class PathListReader final : public ValueReader {
 public:
  explicit PathListReader(PathList& out) : out_(out) {}

 private:
  Result<Unit> list(std::span<const NestedMeta> items) override { return read_path_list(items, out_); }
  PathList& out_;
};

// Must accept no kind that the Callable constructor refuses; otherwise user input would reach its
// stop instead of giving an ordinary error.
bool is_callable_expr(const syntax::Expr& expr) {
  return expr.kind == syntax::Expr::Kind::Path || expr.kind == syntax::Expr::Kind::Closure;
}

class CallableReader final : public ValueReader {
 public:
  explicit CallableReader(Optional<Callable>& out) : out_(out) {}

 private:
  Result<Unit> expr(const syntax::Expr& e) override {
    // A path or closure that came from a macro's fragment arrives wrapped
    // in invisible groups; they are looked through, as every other reader
    // does.
    const syntax::Expr* inner = &e;
    while (inner->kind == syntax::Expr::Kind::Group && inner->inner) inner = &**inner->inner;
    // The error names the kind found inside the groups, not the group. A group without an inner
    // expression ends the loop above and is refused here as well.
    if (!is_callable_expr(*inner)) return Error::unexpected_expr_type(*inner);
    // Stores the unwrapped expression, because the Callable constructor would stop on a Group.
    out_.emplace(*inner);
    return Unit{};
  }
  Optional<Callable>& out_;
};

/// Reads `item` with a `Reader` of a fresh value, which is moved to `out`
/// only when the whole value was read: a reader may have written its value
/// before a check that comes after it (a refused suffix) fails.
template <class Reader, class T>
Result<Unit> read_fresh(const syntax::Meta& item, T& out) {
  // T needs a default value to start from. The reader keeps a reference to this local, which
  // outlives the temporary reader on the next line.
  T value{};
  Result<Unit> r = Reader(value).read(item);
  if (r.ok()) out = std::move(value);
  return r;
}

// Accepts what the read_value overload for T accepts. An error that has no span yet gets that of
// the whole item, and the target is replaced only on success.
template <class T>
Result<Unit> read_spanned(const syntax::Meta& item, SpannedValue<T>& out) {
  T value{};
  Result<Unit> r = read_value(item, value);
  if (!r.ok()) return std::move(r).error().with_span(item.node_span());
  out = SpannedValue<T>(std::move(value), value_span(item));
  return Unit{};
}

}  // namespace

Result<Unit> read_value(const syntax::Meta& item, bool& out) { return read_fresh<BoolReader>(item, out); }

Result<Unit> read_value(const syntax::Meta& item, Unit&) { return WordReader().read(item); }

Result<Unit> read_value(const syntax::Meta& item, std::string& out) { return read_fresh<TextReader>(item, out); }

Result<Unit> read_value(const syntax::Meta& item, syntax::Path& out) { return read_fresh<PathReader>(item, out); }

// Serves callers that hold an expression and no item, so it calls expr directly instead of read.
// It keeps the same promise as read_fresh: the target changes only on success.
Result<Unit> read_path_expr(const syntax::Expr& expr, syntax::Path& out) {
  syntax::Path path;
  Result<Unit> r = PathReader(path).expr(expr);
  if (r.ok()) out = std::move(path);
  return r;
}

Result<Unit> read_value(const syntax::Meta& item, syntax::WhereClause& out) {
  return read_fresh<WhereClauseReader>(item, out);
}

Result<Unit> read_value(const syntax::Meta& item, Vec<syntax::WherePredicate>& out) {
  return read_fresh<PredicatesReader>(item, out);
}

Result<Unit> read_value(const syntax::Meta& item, util::CaseRule& out) { return read_fresh<CaseRuleReader>(item, out); }

// Reading a Unit first makes a flag accept and refuse the same forms as the unit value. The flag
// then remembers the span of the item's path.
Result<Unit> read_value(const syntax::Meta& item, Flag& out) {
  Unit unit;
  Result<Unit> r = read_value(item, unit);
  if (!r.ok()) return r;
  out = Flag::present(item.path.node_span());
  return Unit{};
}

Result<Unit> read_value(const syntax::Meta& item, PathList& out) { return PathListReader(out).read(item); }

// Stops at the first element that is not a plain path and replaces the target only after all have
// passed. `A, b::C` gives two paths, while `A, "b"` fails at the span of "b" and leaves the old
// list in place. No elements give an empty list.
Result<Unit> read_path_list(std::span<const NestedMeta> items, PathList& out) {
  Vec<syntax::Path> paths;
  paths.reserve(items.size());
  for (const NestedMeta& item : items) {
    const syntax::Meta* m = item.as_meta();
    // as_meta is null for a literal; the kind test then refuses items such as `A(x)` and `A = 1`.
    if (m == nullptr || m->kind != syntax::Meta::Kind::Path) {
      return Error::unexpected_type("non-word").expected("a path").with_span(item.node_span());
    }
    paths.push_back(m->path);
  }
  out = PathList(std::move(paths));
  return Unit{};
}

Result<Unit> read_value(const syntax::Meta& item, Optional<Callable>& out) { return CallableReader(out).read(item); }

Result<Unit> read_value(const syntax::Meta& item, OptionalBox<Callable>& out) {
  Optional<Callable> value;
  Result<Unit> r = CallableReader(value).read(item);
  // CallableReader fills only a plain Optional, so the result is moved into the box here. A
  // refused expression leaves the local empty and the box untouched.
  if (value) out = std::move(*value);
  return r;
}

Result<Unit> read_value(const syntax::Meta& item, SpannedValue<bool>& out) { return read_spanned(item, out); }
Result<Unit> read_value(const syntax::Meta& item, SpannedValue<std::string>& out) { return read_spanned(item, out); }
Result<Unit> read_value(const syntax::Meta& item, SpannedValue<PathList>& out) { return read_spanned(item, out); }

}  // namespace feldane::meta
