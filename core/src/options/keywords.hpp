// Every keyword of feldane's own helper attribute: where it is written (on
// the deriving item, a field or a variant) and which derives read it there.
// The records read their keywords from their own lists (options/keyword_list);
// this catalogue is what says where a keyword written in the wrong place
// belongs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/optional.hpp"

namespace feldane::options {

enum class Derive : std::uint8_t { FromMeta, FromDeriveInput, FromField, FromVariant, FromTypeParam, FromAttributes };

/// The derive's name as users write it: "FromDeriveInput", ...
std::string_view derive_name(Derive derive);

/// Where a helper attribute is written. `Forwarded` is the magic field that
/// receives forwarded attributes or the body, which reads `with` alone.
enum class Place : std::uint8_t { Container, Field, Variant, Forwarded };

/// The place an attribute is read at: which derive reads it, and whether the
/// deriving item is an enum (whose variants have options of their own).
struct KeywordPlace {
  Place place = Place::Container;
  Derive derive = Derive::FromMeta;
  bool in_enum = false;
};

/// One entry of the catalogue: the keyword, its place, the derives (one bit
/// per `Derive`) that read it there.
struct KeywordInfo {
  std::string_view name;
  Place place;
  std::uint8_t derives;
};

/// The whole catalogue, grouped by place.
std::span<const KeywordInfo> all_keywords();

/// Where `name`, unknown at `at`, is read instead, as the end of the
/// sentence "`name` is ...": "a field option", "a field or variant option",
/// "a container option of `FromDeriveInput` and `FromVariant`". Only the
/// places that exist at `at` are named (variants only in an enum); none
/// when the keyword is read at `at` itself or nowhere else.
Optional<std::string> where_it_belongs(std::string_view name, const KeywordPlace& at);

}  // namespace feldane::options
