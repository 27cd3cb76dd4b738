#include "feldane_expand/derive_sites.hpp"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace feldane::tools {

namespace {

using syntax::Delimiter;
using syntax::Token;
using syntax::TokenView;

bool is_joint_punct(const Token& t, char c) { return t.is_punct(c) && t.spacing == syntax::Spacing::Joint; }

/// `::` at `i`.
bool path_sep_at(TokenView v, std::size_t i) {
  return i + 1 < v.size() && is_joint_punct(v[i], ':') && v[i + 1].is_punct(':');
}

/// The feldane derive that the path `v` names, if any.
std::optional<DeriveRequest> feldane_derive(TokenView v) {
  std::vector<const Token*> segments;
  std::size_t i = 0;
  if (path_sep_at(v, 0)) i = 2;
  // Segments separated by `::`, ending in a segment.
  while (true) {
    if (i >= v.size() || !v[i].is_ident()) return std::nullopt;
    segments.push_back(&v[i]);
    ++i;
    if (i == v.size()) break;
    if (!path_sep_at(v, i)) return std::nullopt;
    i += 2;
  }
  if (segments.size() > 2) return std::nullopt;
  if (segments.size() == 2 && segments[0]->text != "feldane" && segments[0]->text != "feldane_macro") {
    return std::nullopt;
  }
  auto kind = derive::derive_kind_from_name(segments.back()->text);
  if (!kind) return std::nullopt;
  return DeriveRequest{*kind, v[0].span};
}

/// The contents of `#[derive(...)]` when the attribute at `attr` (its `#`)
/// is one.
std::optional<TokenView> derive_list(TokenView v, std::size_t attr) {
  TokenView body = syntax::group_contents(v, attr + 1);
  if (body.size() < 2 || !body[0].is_ident("derive") || !body[1].is_open(Delimiter::Parenthesis)) return std::nullopt;
  if (syntax::next_tree(body, 1) != body.size()) return std::nullopt;
  return syntax::group_contents(body, 1);
}

/// The feldane derives of a derive list, split at its commas.
void collect_derives(TokenView list, std::vector<DeriveRequest>& out) {
  std::size_t start = 0;
  std::size_t i = 0;
  while (true) {
    if (i < list.size() && !list[i].is_punct(',')) {
      i = syntax::next_tree(list, i);
      continue;
    }
    if (auto request = feldane_derive(list.subspan(start, i - start))) out.push_back(*request);
    if (i == list.size()) break;
    start = ++i;
  }
}

bool outer_attribute_at(TokenView v, std::size_t i) {
  return i + 1 < v.size() && v[i].is_punct('#') && v[i + 1].is_open(Delimiter::Bracket);
}

bool inner_attribute_at(TokenView v, std::size_t i) {
  return i + 2 < v.size() && v[i].is_punct('#') && v[i + 1].is_punct('!') && v[i + 2].is_open(Delimiter::Bracket);
}

/// Index past the end of a struct, enum or union whose keyword is at `i`:
/// past the first `;` or brace group outside the generics.
std::size_t end_of_data_item(TokenView v, std::size_t i) {
  int angles = 0;
  for (; i < v.size(); i = syntax::next_tree(v, i)) {
    const Token& t = v[i];
    bool arrow = i > 0 && (is_joint_punct(v[i - 1], '-') || is_joint_punct(v[i - 1], '='));
    if (t.is_punct('<')) ++angles;
    if (t.is_punct('>') && !arrow && angles > 0) --angles;
    if (angles == 0 && (t.is_punct(';') || t.is_open(Delimiter::Brace))) return syntax::next_tree(v, i);
  }
  return v.size();
}

/// Index past the end of any other item: past the first `;` or brace group.
std::size_t end_of_other_item(TokenView v, std::size_t i) {
  for (; i < v.size(); i = syntax::next_tree(v, i)) {
    if (v[i].is_punct(';') || v[i].is_open(Delimiter::Brace)) return syntax::next_tree(v, i);
  }
  return v.size();
}

/// Collects the derive sites of the items in `v`, up to the first `mod x
/// { ... }`: that module's body, then the rest of `v`, are pushed onto
/// `pending` (the body last, so that it is walked next and file order is
/// kept). Walking modules this way, not by recursion, lets no nesting depth
/// exhaust the stack.
void scan(TokenView v, std::vector<DeriveSite>& out, std::vector<TokenView>& pending) {
  std::size_t i = 0;
  while (i < v.size()) {
    if (inner_attribute_at(v, i)) {
      i = syntax::next_tree(v, i + 2);
      continue;
    }
    syntax::TokenStream kept_attributes;
    std::vector<DeriveRequest> derives;
    while (outer_attribute_at(v, i)) {
      std::size_t end = syntax::next_tree(v, i + 1);
      if (auto list = derive_list(v, i)) {
        collect_derives(*list, derives);
      } else {
        kept_attributes.append(v.subspan(i, end - i));
      }
      i = end;
    }
    if (i >= v.size()) break;

    std::size_t item_start = i;
    std::size_t k = i;
    if (v[k].is_ident("pub")) {
      ++k;
      if (k < v.size() && v[k].is_open(Delimiter::Parenthesis)) k = syntax::next_tree(v, k);
    }
    if (k + 2 < v.size() && v[k].is_ident("mod") && v[k + 1].is_ident() && v[k + 2].is_open(Delimiter::Brace)) {
      pending.push_back(v.subspan(syntax::next_tree(v, k + 2)));
      pending.push_back(syntax::group_contents(v, k + 2));
      return;
    }
    bool data_item = k + 1 < v.size() && v[k + 1].is_ident() &&
                     (v[k].is_ident("struct") || v[k].is_ident("enum") || v[k].is_ident("union"));
    if (!data_item) {
      i = end_of_other_item(v, k);
      continue;
    }
    i = end_of_data_item(v, k);
    if (derives.empty()) continue;
    DeriveSite site;
    site.name = v[k + 1].text;
    site.item = std::move(kept_attributes);
    site.item.append(v.subspan(item_start, i - item_start));
    site.derives = std::move(derives);
    out.push_back(std::move(site));
  }
}

}  // namespace

std::vector<DeriveSite> find_derive_sites(TokenView file) {
  std::vector<DeriveSite> out;
  std::vector<TokenView> pending{file};
  while (!pending.empty()) {
    const TokenView next = pending.back();
    pending.pop_back();
    scan(next, out, pending);
  }
  return out;
}

}  // namespace feldane::tools
