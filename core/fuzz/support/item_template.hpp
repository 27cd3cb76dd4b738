// Derive inputs written from a fuzz input: a struct, enum or union deriving
// one of the seven derives, whose helper attributes, names, types,
// generics, where clause and discriminants are chosen by the input's bytes
// among the options and syntax forms the engine knows, with now and then a
// word or fragment taken from the bytes themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace feldane::fuzz {

struct TemplateItem {
  std::string text;
  /// Set when a helper attribute of the container, a variant or a field
  /// that is no magic field holds a misspelt keyword (and no bytes were
  /// copied in as they are): the derive must answer with compile errors
  /// only.
  bool must_fail = false;
};

/// One item, chosen by `data`.
TemplateItem item_from_bytes(const std::uint8_t* data, std::size_t size);

}  // namespace feldane::fuzz
