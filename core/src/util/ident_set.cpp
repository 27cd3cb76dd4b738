/*
 * Set operations built on `insert` and `contains`, so they go by text, and in a union the member
 * already present stays.
 */
#include "util/ident_set.hpp"

namespace feldane::util {

void IdentifierSet::union_in_place(const IdentifierSet& other) {
  for (const syntax::Ident& ident : other) insert(ident);
}

void IdentifierRefSet::union_in_place(const IdentifierRefSet& other) {
  for (const syntax::Ident* ident : other) insert(ident);
}

IdentifierSet IdentifierRefSet::cloned() const {
  IdentifierSet out;
  out.reserve(size());
  for (const syntax::Ident* ident : *this) out.insert(*ident);
  return out;
}

bool operator==(const IdentifierSet& a, const IdentifierSet& b) {
  // Texts within a set are distinct, so equal sizes and one-way containment prove equality.
  if (a.size() != b.size()) return false;
  for (const syntax::Ident& ident : a)
    if (!b.contains(ident)) return false;
  return true;
}

bool operator==(const IdentifierRefSet& a, const IdentifierRefSet& b) {
  if (a.size() != b.size()) return false;
  for (const syntax::Ident* ident : a)
    if (!b.contains(*ident)) return false;
  return true;
}

// `left` is taken by value, so a caller can move its set in and avoid a copy.
IdentifierRefSet union_in_place(IdentifierRefSet left, const IdentifierRefSet& right) {
  left.union_in_place(right);
  return left;
}

}  // namespace feldane::util
