// Helpers for the options tests: read a derive input's options and describe
// the outcome as the record, the errors (message and span start) or the stop.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/stop.hpp"
#include "meta/source.hpp"
#include "options/from_meta.hpp"

namespace feldane::testing {

/// An expected error: its message and the token it points at (the `nth`
/// occurrence of `at` in the source).
struct Mark {
  std::string message;
  std::string at;
  std::size_t nth = 0;
};

/// The accepted names an unknown keyword with no close name lists, by the
/// record that read it.
inline constexpr std::string_view field_keywords =
    "`alias`, `and_then`, `default`, `flatten`, `map`, `multiple`, `rename`, `skip`, `with`";
inline constexpr std::string_view variant_keywords = "`alias`, `rename`, `skip`, `word`";
inline constexpr std::string_view from_meta_keywords =
    "`allow_unknown_fields`, `and_then`, `bound`, `default`, `from_none`, `from_word`, `map`, `rename_all`";
inline constexpr std::string_view from_variant_keywords =
    "`allow_unknown_fields`, `and_then`, `attributes`, `bound`, `default`, `forward_attrs`, `from_ident`, `map`, "
    "`rename_all`, `supports`";
inline constexpr std::string_view from_derive_keywords =
    "`allow_unknown_fields`, `and_then`, `attributes`, `bound`, `default`, `forward_attrs`, `from_ident`, `map`, "
    "`rename_all`";

/// "Unknown field: `name`. Available values: ..." with the names `accepted`.
inline std::string unknown_field(std::string_view name, std::string_view accepted) {
  std::string out = "Unknown field: `";
  out += name;
  out += "`. Available values: ";
  out += accepted;
  return out;
}

/// `item`, kept until the test program ends: the records read from an item
/// borrow parts of it (the field types), so a helper that returns a record
/// keeps the item it read.
inline const syntax::DeriveInput& kept_item(syntax::DeriveInput item) {
  static std::deque<syntax::DeriveInput> items;
  items.push_back(std::move(item));
  return items.back();
}

struct Outcome {
  std::optional<options::FromMetaOptions> options;
  std::vector<Reported> errors;
  std::optional<std::string> stop;
};

inline Outcome read_options(const Source& src) {
  Outcome out;
  try {
    Result<options::FromMetaOptions> r = options::FromMetaOptions::new_(kept_item(src.derive_input()));
    if (r.ok()) {
      out.options.emplace(std::move(r).value());
    } else {
      out.errors = reported(std::move(r).error());
    }
  } catch (const Stop& s) {
    out.stop = s.message();
  }
  return out;
}

inline std::vector<Reported> expected_errors(const Source& src, const std::vector<Mark>& marks) {
  std::vector<Reported> out;
  for (const Mark& m : marks) out.push_back({m.message, src.at(m.at, m.nth)});
  return out;
}

/// The options of `text`, which must read without error.
inline options::FromMetaOptions options_of(const std::string& text) {
  Outcome o = read_options(Source(text));
  if (!o.options) {
    std::string why = o.stop ? *o.stop : (o.errors.empty() ? "?" : o.errors.front().message);
    ADD_FAILURE() << "options of `" << text << "` failed: " << why;
    throw std::runtime_error("no options");
  }
  return std::move(*o.options);
}

/// A table row: a derive input and the errors its options report, in order.
struct ErrorCase {
  std::string source;
  std::vector<Mark> errors;
};

inline void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.source; }

inline void expect_errors(const ErrorCase& c) {
  Source src(c.source);
  Outcome o = read_options(src);
  ASSERT_FALSE(o.stop) << *o.stop;
  EXPECT_EQ(o.errors, expected_errors(src, c.errors));
  if (c.errors.empty()) {
    EXPECT_TRUE(o.options.has_value());
  }
}

}  // namespace feldane::testing
