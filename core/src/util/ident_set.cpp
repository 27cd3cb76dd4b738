#include "util/ident_set.hpp"

#include "util/fnv.hpp"

namespace feldane::util {

std::size_t IdentHash::operator()(const syntax::Ident& ident) const {
  return static_cast<std::size_t>(fnv1a(ident.text));
}

const syntax::Ident* IdentifierSet::find(const syntax::Ident& ident) const {
  const auto it = set_.find(ident);
  return it == set_.end() ? nullptr : &*it;
}

void IdentifierSet::union_in_place(const IdentifierSet& other) {
  for (const syntax::Ident& ident : other.set_) set_.insert(ident);
}

void IdentifierRefSet::union_in_place(const IdentifierRefSet& other) {
  for (const syntax::Ident* ident : other.set_) set_.insert(ident);
}

IdentifierSet IdentifierRefSet::cloned() const {
  IdentifierSet out;
  out.reserve(set_.size());
  for (const syntax::Ident* ident : set_) out.insert(*ident);
  return out;
}

bool operator==(const IdentifierSet& a, const IdentifierSet& b) {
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

IdentifierRefSet union_in_place(IdentifierRefSet left, const IdentifierRefSet& right) {
  left.union_in_place(right);
  return left;
}

}  // namespace feldane::util
