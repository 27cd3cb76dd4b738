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

/// The source text of one item, chosen by `data`.
std::string item_from_bytes(const std::uint8_t* data, std::size_t size);

}  // namespace feldane::fuzz
