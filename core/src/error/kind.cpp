// The display texts of the error kinds.
#include <cstddef>
#include <string>
#include <utility>

#include "base/vec.hpp"
#include "error/error.hpp"
#include "util/raw_name.hpp"

namespace feldane {

namespace {

// The payload is copied as it is; backquotes inside it are not escaped.
std::string backquoted(std::string_view before, std::string_view payload) {
  std::string out(before);
  out += '`';
  out += payload;
  out += '`';
  return out;
}

// Moves the largest of the heap under `root` (within the first `n`) up to
// it, restoring the heap below.
void sift_down(Vec<std::string>& v, std::size_t root, std::size_t n) {
  for (;;) {
    std::size_t largest = root;
    // The children of slot r are 2r+1 and 2r+2, and both are checked against `n` because a parent
    // may have only one. With a, c, b and root 0, c is the largest, the swap gives c, a, b, and
    // the next round stops at slot 1, whose left child would be slot 3.
    const std::size_t left = 2 * root + 1;
    if (left < n && v[largest] < v[left]) largest = left;
    if (left + 1 < n && v[largest] < v[left + 1]) largest = left + 1;
    if (largest == root) return;
    std::swap(v[root], v[largest]);
    root = largest;
  }
}

/// Sorts `v` and drops repeated texts. A heap sort: a name list can hold
/// every field of a large struct.
void sort_unique(Vec<std::string>& v) {
  const std::size_t n = v.size();
  // Builds the heap from the last parent back to the root; with five entries it starts at slot 1.
  // The test before the decrement keeps the unsigned index from wrapping, also for an empty list.
  for (std::size_t i = n / 2; i-- > 0;) sift_down(v, i, n);
  for (std::size_t end = n; end > 1; --end) {
    // The largest remaining text goes to the end of the shrinking heap, which leaves the list
    // ascending.
    std::swap(v[0], v[end - 1]);
    sift_down(v, 0, end - 1);
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Sorting has put equal texts side by side, so comparing with the last kept one is enough: a,
    // a, b keeps a, skips the second, moves b to slot 1 and shrinks to two. The index check below
    // avoids moving a string onto itself.
    if (kept != 0 && v[kept - 1] == v[i]) continue;
    if (kept != i) v[kept] = std::move(v[i]);
    ++kept;
  }
  v.resize(kept);
}

}  // namespace

std::string ErrorUnknownField::display() const { return backquoted("Unknown field: ", name) + hint(true); }

std::string ErrorUnknownField::hint(bool names) const {
  // A suggestion replaces the whole list; the accepted names are written only without one.
  if (suggestion) return backquoted(". Did you mean ", suggestion->candidate) + "?";
  std::string out;
  Vec<std::string> written;
  written.reserve(alternates.size());
  // The name itself is no alternative to itself, whatever it was offered as
  // (a skipped variant, say).
  const std::string key = util::unraw_name(name);
  for (const std::string& alt : alternates) {
    if (util::unraw_name(alt) != key) written.push_back(names ? written_name(alt) : std::string(alt));
  }
  // Sorted after the names are written out, so `type`, shown as `r#type`, comes before `skip`. If
  // nothing is left the result is empty, which `unknown_value_with_alts` takes as no hint.
  sort_unique(written);
  for (std::size_t i = 0; i < written.size(); ++i)
    out += backquoted(i == 0 ? ". Available values: " : ", ", written[i]);
  return out;
}

std::string ErrorKind::display() const {
  switch (tag) {
    case Tag::Custom:
      return text;
    case Tag::DuplicateField:
      return backquoted("Duplicate field ", text);
    case Tag::MissingField:
      return backquoted("Missing field ", text);
    case Tag::UnsupportedShape: {
      std::string out = backquoted("Unsupported shape ", text);
      if (expected) out += ". Expected " + *expected + ".";
      return out;
    }
    case Tag::UnknownField:
      // An UnknownField tag without its payload still gives a message, with an empty name.
      return unknown_field ? unknown_field->display() : backquoted("Unknown field: ", "");
    case Tag::UnexpectedFormat:
      return backquoted("Unexpected meta-item format ", text);
    case Tag::UnexpectedType:
      return backquoted("Unexpected type ", text);
    case Tag::UnknownValue:
      return backquoted("Unknown literal value ", text);
    case Tag::TooFewItems:
      return "Too few items: Expected at least " + std::to_string(count);
    case Tag::TooManyItems:
      return "Too many items: Expected no more than " + std::to_string(count);
    case Tag::Multiple: {
      if (errors.size() == 1) return errors.front().display();
      std::string out = "Multiple errors: (";
      for (std::size_t i = 0; i < errors.size(); ++i) {
        if (i > 0) out += ", ";
        // Uses the member's full display, so its locations and suffix appear inside the
        // parentheses.
        out += errors[i].display();
      }
      out += ")";
      return out;
    }
  }
  // Reached only when `tag` holds none of the listed values.
  return text;
}

// `unexpected_lit_suffix` chooses "a" or "an" by whether the word starts with `i`, so a new word
// with another leading vowel needs a change there too.
std::string_view lit_kind_word(syntax::LitKind kind) {
  switch (kind) {
    case syntax::LitKind::Str:
      return "string";
    case syntax::LitKind::ByteStr:
      return "byte string";
    case syntax::LitKind::CStr:
      return "c string";
    case syntax::LitKind::Byte:
      return "byte";
    case syntax::LitKind::Char:
      return "char";
    case syntax::LitKind::Int:
      return "int";
    case syntax::LitKind::Float:
      return "float";
    case syntax::LitKind::Bool:
      return "bool";
    case syntax::LitKind::Verbatim:
      return "verbatim";
  }
  return "unknown";
}

}  // namespace feldane
