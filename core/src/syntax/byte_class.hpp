// What each byte can be in Rust source, as one table: for the loops over
// bytes that must not lean on inlining (the lexer's plain fragments and
// identifiers, the bridge's check of the tokens it passes).
#pragma once

#include <string_view>

#include "base/always_inline.hpp"

namespace feldane::syntax {

/// An ASCII byte's class; every other byte is `kUnusual`. `kPunct` is every
/// punctuation character but the apostrophe, which starts a lifetime or a
/// character and has a class of its own; `kQuote` is the double quote.
enum ByteClass : unsigned char { kUnusual, kSpace, kIdentStart, kDigit, kPunct, kApostrophe, kOpen, kClose, kQuote };

struct ByteClasses {
  ByteClass of[256];
};

constexpr ByteClasses make_byte_classes() {
  ByteClasses t{};
  for (int c = 'a'; c <= 'z'; ++c) t.of[c] = kIdentStart;
  for (int c = 'A'; c <= 'Z'; ++c) t.of[c] = kIdentStart;
  t.of[static_cast<unsigned char>('_')] = kIdentStart;
  for (int c = '0'; c <= '9'; ++c) t.of[c] = kDigit;
  for (char c : {' ', '\t', '\n', '\r'}) t.of[static_cast<unsigned char>(c)] = kSpace;
  for (char c : std::string_view("~!@#$%^&*-=+|;:,<.>/?")) t.of[static_cast<unsigned char>(c)] = kPunct;
  t.of[static_cast<unsigned char>('\'')] = kApostrophe;
  for (char c : {'(', '[', '{'}) t.of[static_cast<unsigned char>(c)] = kOpen;
  for (char c : {')', ']', '}'}) t.of[static_cast<unsigned char>(c)] = kClose;
  t.of[static_cast<unsigned char>('"')] = kQuote;
  return t;
}

inline constexpr ByteClasses kByteClasses = make_byte_classes();

/// An ASCII letter, digit or `_`: a byte that continues an identifier.
FELDANE_ALWAYS_INLINE bool continues_ident(unsigned char b) {
  return kByteClasses.of[b] == kIdentStart || kByteClasses.of[b] == kDigit;
}

/// One of Rust's punctuation characters, the apostrophe included.
FELDANE_ALWAYS_INLINE bool is_punct_byte(unsigned char b) {
  return kByteClasses.of[b] == kPunct || kByteClasses.of[b] == kApostrophe;
}

}  // namespace feldane::syntax
