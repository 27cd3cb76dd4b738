// Sets of identifiers, as used for a type's declared type parameters and
// for the ones a piece of syntax mentions. Identifiers are compared by text
// (spans are ignored); members iterate in the order they were added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "base/always_inline.hpp"
#include "base/box.hpp"
#include "base/vec.hpp"
#include "syntax/ast.hpp"
#include "util/text_index.hpp"

namespace feldane::util {

namespace detail {

inline std::string_view text_of(const syntax::Ident* ident) { return ident->text; }
inline std::string_view text_of(const Box<syntax::Ident>& ident) { return ident->text; }

/// Members with distinct texts, in the order they were added. A set of
/// type parameters rarely has more than a few, which a scan finds fastest;
/// past `kScanned` members a `TextIndex` finds them, so that large sets
/// stay linear to build.
template <class Member>
class IdentMembers {
 public:
  static constexpr std::size_t kScanned = 8;

  FELDANE_ALWAYS_INLINE std::size_t size() const { return members_.size(); }
  FELDANE_ALWAYS_INLINE bool empty() const { return members_.empty(); }
  FELDANE_ALWAYS_INLINE const Member* begin() const { return members_.data(); }
  FELDANE_ALWAYS_INLINE const Member* end() const { return members_.data() + members_.size(); }

  void reserve(std::size_t n) {
    members_.reserve(n);
    if (n > kScanned) index_.reserve(n);
  }

  /// The member with the text `text`, or nullptr.
  const Member* find(std::string_view text) const {
    if (members_.size() <= kScanned) {
      for (const Member& m : members_)
        if (text_of(m) == text) return &m;
      return nullptr;
    }
    const std::uint32_t at = index_.find(text, key_of());
    return at == TextIndex::kNone ? nullptr : &members_[at];
  }

  /// Adds `member`, whose text no member has.
  void add_new(Member member) {
    members_.push_back(std::move(member));
    if (members_.size() <= kScanned) return;
    if (index_.size() + 1 < members_.size()) {
      // Just past the scanned size: index the members so far.
      index_.reserve(members_.size());
      for (std::size_t i = 0; i + 1 < members_.size(); ++i)
        index_.find_or_add(text_of(members_[i]), position(i), key_of());
    }
    index_.find_or_add(text_of(members_.back()), position(members_.size() - 1), key_of());
  }

 private:
  FELDANE_ALWAYS_INLINE static std::uint32_t position(std::size_t i) { return static_cast<std::uint32_t>(i); }
  auto key_of() const {
    return [this](std::uint32_t at) { return text_of(members_[at]); };
  }

  Vec<Member> members_;
  TextIndex index_;  // every member once there are more than kScanned
};

}  // namespace detail

/// A set of owned identifiers. Each is kept on the heap and never moves, so
/// a pointer to one stays valid for as long as the set holds it.
class IdentifierSet {
 public:
  class const_iterator {
   public:
    explicit const_iterator(const Box<syntax::Ident>* at) : at_(at) {}
    const syntax::Ident& operator*() const { return **at_; }
    const syntax::Ident* operator->() const { return &**at_; }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }

   private:
    const Box<syntax::Ident>* at_;
  };

  IdentifierSet() = default;
  IdentifierSet(std::initializer_list<syntax::Ident> idents) {
    for (const syntax::Ident& ident : idents) insert(ident);
  }

  /// Adds `ident` unless an identifier with its text is present; reports
  /// whether it was added (a present one keeps its span).
  bool insert(syntax::Ident ident) {
    if (members_.find(ident.text) != nullptr) return false;
    members_.add_new(Box<syntax::Ident>(std::move(ident)));
    return true;
  }
  bool contains(const syntax::Ident& ident) const { return members_.find(ident.text) != nullptr; }
  /// The member with the text of `ident`, or nullptr.
  const syntax::Ident* find(const syntax::Ident& ident) const {
    const Box<syntax::Ident>* at = members_.find(ident.text);
    return at == nullptr ? nullptr : &**at;
  }
  FELDANE_ALWAYS_INLINE std::size_t size() const { return members_.size(); }
  FELDANE_ALWAYS_INLINE bool empty() const { return members_.empty(); }
  void reserve(std::size_t n) { members_.reserve(n); }

  FELDANE_ALWAYS_INLINE const_iterator begin() const { return const_iterator(members_.begin()); }
  FELDANE_ALWAYS_INLINE const_iterator end() const { return const_iterator(members_.end()); }

  /// Adds every member of `other`.
  void union_in_place(const IdentifierSet& other);

  /// Same members, whatever order they were inserted in.
  friend bool operator==(const IdentifierSet& a, const IdentifierSet& b);

 private:
  detail::IdentMembers<Box<syntax::Ident>> members_;
};

/// A set of identifiers owned elsewhere (typically by an `IdentifierSet`),
/// held by pointer and compared by the identifiers' text. It must not
/// outlive the identifiers it points to.
class IdentifierRefSet {
 public:
  using const_iterator = const syntax::Ident* const*;

  IdentifierRefSet() = default;
  IdentifierRefSet(std::initializer_list<const syntax::Ident*> idents) {
    for (const syntax::Ident* ident : idents) insert(ident);
  }

  /// Adds `ident` (not null) unless an identifier with its text is present.
  bool insert(const syntax::Ident* ident) {
    if (members_.find(ident->text) != nullptr) return false;
    members_.add_new(ident);
    return true;
  }
  bool contains(const syntax::Ident& ident) const { return members_.find(ident.text) != nullptr; }
  FELDANE_ALWAYS_INLINE std::size_t size() const { return members_.size(); }
  FELDANE_ALWAYS_INLINE bool empty() const { return members_.empty(); }
  void reserve(std::size_t n) { members_.reserve(n); }

  FELDANE_ALWAYS_INLINE const_iterator begin() const { return members_.begin(); }
  FELDANE_ALWAYS_INLINE const_iterator end() const { return members_.end(); }

  /// Adds every member of `other`.
  void union_in_place(const IdentifierRefSet& other);

  /// Copies of the identifiers pointed to.
  IdentifierSet cloned() const;

  /// Same identifier texts, whatever order they were inserted in.
  friend bool operator==(const IdentifierRefSet& a, const IdentifierRefSet& b);

 private:
  detail::IdentMembers<const syntax::Ident*> members_;
};

/// Adds every element of `right` to `left` and returns `left`.
IdentifierRefSet union_in_place(IdentifierRefSet left, const IdentifierRefSet& right);

}  // namespace feldane::util
