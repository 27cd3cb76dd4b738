/*
 * Keeps a constant table of the helper keywords and, for a keyword that is unknown where it was
 * written, words a hint about where it is read instead. Each entry pairs a name and a place with a
 * bit mask of derives, so a lookup comes down to ORing masks and testing the bit of the current
 * derive. `where_it_belongs` tries the other places of the same derive first, and turns to
 * container keywords of other derives only when that finds nothing. The table is constant and
 * nothing here changes state.
 */
#include "options/keywords.hpp"

#include <array>

#include "base/vec.hpp"

namespace feldane::options {
namespace {

// The enumerator's value is the bit position: `FromMeta` gives 1 and `FromAttributes`, the sixth,
// gives 32. A mask is eight bits wide, so it has room for eight derives at most.
constexpr std::uint8_t bit(Derive d) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(d)); }

constexpr std::uint8_t kFromMeta = bit(Derive::FromMeta);
constexpr std::uint8_t kOuter = bit(Derive::FromDeriveInput) | bit(Derive::FromField) | bit(Derive::FromVariant) |
                                bit(Derive::FromTypeParam) | bit(Derive::FromAttributes);
constexpr std::uint8_t kEvery = kFromMeta | kOuter;
constexpr std::uint8_t kShapes = bit(Derive::FromDeriveInput) | bit(Derive::FromVariant);

// A name may stand under several places, as `rename` does under field and variant, so a lookup has
// to match name and place together. The array size is written out: change it along with the
// entries, since a size too large compiles and leaves blank entries at the end.
constexpr std::array<KeywordInfo, 26> kKeywords = {{
    // On the deriving item.
    {"default", Place::Container, kEvery},
    {"rename_all", Place::Container, kEvery},
    {"map", Place::Container, kEvery},
    {"and_then", Place::Container, kEvery},
    {"bound", Place::Container, kEvery},
    {"allow_unknown_fields", Place::Container, kEvery},
    {"from_word", Place::Container, kFromMeta},
    {"from_none", Place::Container, kFromMeta},
    {"attributes", Place::Container, kOuter},
    {"forward_attrs", Place::Container, kOuter},
    {"from_ident", Place::Container, kOuter},
    {"supports", Place::Container, kShapes},
    // On a field (of the struct, or of a variant).
    {"rename", Place::Field, kEvery},
    {"alias", Place::Field, kEvery},
    {"default", Place::Field, kEvery},
    {"with", Place::Field, kEvery},
    {"skip", Place::Field, kEvery},
    {"map", Place::Field, kEvery},
    {"and_then", Place::Field, kEvery},
    {"multiple", Place::Field, kEvery},
    {"flatten", Place::Field, kEvery},
    // On a variant; only `FromMeta` reads enums.
    {"rename", Place::Variant, kFromMeta},
    {"alias", Place::Variant, kFromMeta},
    {"skip", Place::Variant, kFromMeta},
    {"word", Place::Variant, kFromMeta},
    // On a field that receives forwarded attributes or the body.
    {"with", Place::Forwarded, kOuter},
}};

std::string_view place_word(Place place) {
  switch (place) {
    case Place::Container:
      return "container";
    case Place::Field:
      return "field";
    case Place::Variant:
      return "variant";
    case Place::Forwarded:
      break;
  }
  return "forwarded field";
}

/// The places whose options a user could have meant at `at`, in a fixed
/// order.
Vec<Place> neighbours(const KeywordPlace& at) {
  // `Forwarded` is never offered as an alternative. The loop order fixes the wording, so a message
  // reads "field or variant", not the reverse.
  Vec<Place> out;
  for (Place p : {Place::Container, Place::Field, Place::Variant}) {
    if (p == at.place) continue;
    if (p == Place::Variant && !at.in_enum) continue;
    out.push_back(p);
  }
  return out;
}

// Joins names in enum order, with commas and a last "and": a mask of 10 (bits 2 and 8) gives
// "`FromDeriveInput` and `FromVariant`". A mask of 0 gives an empty string, so the caller tests
// for that first.
std::string derive_list(std::uint8_t derives) {
  Vec<std::string_view> names;
  for (Derive d : {Derive::FromMeta, Derive::FromDeriveInput, Derive::FromField, Derive::FromVariant,
                   Derive::FromTypeParam, Derive::FromAttributes}) {
    if ((derives & bit(d)) != 0) names.push_back(derive_name(d));
  }
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += "`" + std::string(names[i]) + "`";
  }
  return out;
}

// A name that has no entry at `place` gives 0, which fails every bit test of the callers.
std::uint8_t derives_at(std::string_view name, Place place) {
  std::uint8_t derives = 0;
  for (const KeywordInfo& k : kKeywords) {
    if (k.place == place && k.name == name) derives |= k.derives;
  }
  return derives;
}

}  // namespace

std::string_view derive_name(Derive derive) {
  switch (derive) {
    case Derive::FromMeta:
      return "FromMeta";
    case Derive::FromDeriveInput:
      return "FromDeriveInput";
    case Derive::FromField:
      return "FromField";
    case Derive::FromVariant:
      return "FromVariant";
    case Derive::FromTypeParam:
      return "FromTypeParam";
    case Derive::FromAttributes:
      break;
  }
  return "FromAttributes";
}

std::span<const KeywordInfo> all_keywords() { return kKeywords; }

// For example, `supports` on a container read by `FromMeta`: its mask 10 lacks bit 1, no other
// place lists it, and the answer is "a container option of `FromDeriveInput` and `FromVariant`".
Optional<std::string> where_it_belongs(std::string_view name, const KeywordPlace& at) {
  if (at.place == Place::Forwarded) return std::nullopt;
  const std::uint8_t here = bit(at.derive);
  if ((derives_at(name, at.place) & here) != 0) return std::nullopt;
  Vec<std::string_view> places;
  for (Place p : neighbours(at)) {
    if ((derives_at(name, p) & here) != 0) places.push_back(place_word(p));
  }
  if (!places.empty()) {
    std::string out = "a ";
    for (std::size_t i = 0; i < places.size(); ++i) {
      if (i > 0) out += " or ";
      out += places[i];
    }
    return out + " option";
  }
  // A container keyword of other derives, on the deriving item or on a
  // field of this one.
  const std::uint8_t elsewhere = derives_at(name, Place::Container) & ~here;
  // On a variant this hint is withheld, so a keyword found in no neighbouring place gets no answer
  // there.
  if (at.place != Place::Variant && elsewhere != 0) return "a container option of " + derive_list(elsewhere);
  return std::nullopt;
}

}  // namespace feldane::options
