// Sets of identifiers, as used for a type's declared type parameters and
// for the ones a piece of syntax mentions. Identifiers are hashed with
// FNV-1a over their text and compared by text (spans are ignored).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <unordered_set>
#include <utility>

#include "syntax/ast.hpp"

namespace feldane::util {

struct IdentHash {
  std::size_t operator()(const syntax::Ident& ident) const;
  std::size_t operator()(const syntax::Ident* ident) const { return (*this)(*ident); }
};

struct IdentTextEqual {
  bool operator()(const syntax::Ident& a, const syntax::Ident& b) const { return a.text == b.text; }
  bool operator()(const syntax::Ident* a, const syntax::Ident* b) const { return a->text == b->text; }
};

/// A set of owned identifiers. Elements never move once inserted, so a
/// pointer to one stays valid for as long as the set holds it.
class IdentifierSet {
 public:
  using Storage = std::unordered_set<syntax::Ident, IdentHash, IdentTextEqual>;
  using const_iterator = Storage::const_iterator;

  IdentifierSet() = default;
  IdentifierSet(std::initializer_list<syntax::Ident> idents) : set_(idents) {}

  /// Adds `ident` unless an identifier with its text is present; reports
  /// whether it was added (a present one keeps its span).
  bool insert(syntax::Ident ident) { return set_.insert(std::move(ident)).second; }
  bool contains(const syntax::Ident& ident) const { return set_.count(ident) != 0; }
  /// The member with the text of `ident`, or nullptr.
  const syntax::Ident* find(const syntax::Ident& ident) const;
  std::size_t size() const { return set_.size(); }
  bool empty() const { return set_.empty(); }
  void reserve(std::size_t n) { set_.reserve(n); }

  const_iterator begin() const { return set_.begin(); }
  const_iterator end() const { return set_.end(); }

  /// Adds every member of `other`.
  void union_in_place(const IdentifierSet& other);

  /// Same members, whatever order they were inserted in.
  friend bool operator==(const IdentifierSet& a, const IdentifierSet& b);

 private:
  Storage set_;
};

/// A set of identifiers owned elsewhere (typically by an `IdentifierSet`),
/// held by pointer, hashed and compared by the identifiers' text. It must not
/// outlive the identifiers it points to.
class IdentifierRefSet {
 public:
  using Storage = std::unordered_set<const syntax::Ident*, IdentHash, IdentTextEqual>;
  using const_iterator = Storage::const_iterator;

  IdentifierRefSet() = default;
  IdentifierRefSet(std::initializer_list<const syntax::Ident*> idents) : set_(idents) {}

  /// Adds `ident` (not null) unless an identifier with its text is present.
  bool insert(const syntax::Ident* ident) { return set_.insert(ident).second; }
  bool contains(const syntax::Ident& ident) const { return set_.count(&ident) != 0; }
  std::size_t size() const { return set_.size(); }
  bool empty() const { return set_.empty(); }
  void reserve(std::size_t n) { set_.reserve(n); }

  const_iterator begin() const { return set_.begin(); }
  const_iterator end() const { return set_.end(); }

  /// Adds every member of `other`.
  void union_in_place(const IdentifierRefSet& other);

  /// Copies of the identifiers pointed to.
  IdentifierSet cloned() const;

  /// Same identifier texts, whatever order they were inserted in.
  friend bool operator==(const IdentifierRefSet& a, const IdentifierRefSet& b);

 private:
  Storage set_;
};

/// Adds every element of `right` to `left` and returns `left`.
IdentifierRefSet union_in_place(IdentifierRefSet left, const IdentifierRefSet& right);

}  // namespace feldane::util
