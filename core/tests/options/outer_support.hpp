// Helpers for the tests of the attribute-reading derives' options: read a
// derive input into any such record and describe the outcome as the record,
// the errors (message and span start) or the stop.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "base/stop.hpp"
#include "meta/source.hpp"
#include "options/core.hpp"
#include "options/options_support.hpp"
#include "options/outer_from.hpp"

namespace feldane::testing {

template <class Record>
struct OuterOutcome {
  std::optional<Record> options;
  std::vector<Reported> errors;
  std::optional<std::string> stop;
};

/// `OuterFrom` itself is read in the same calling order as the records
/// built on it.
template <class Record>
Result<Record> new_record(const syntax::DeriveInput& input) {
  if constexpr (std::is_same_v<Record, options::OuterFrom>) {
    return options::read_outer_options<options::OuterFrom>(input);
  } else {
    return Record::new_(input);
  }
}

template <class Record>
OuterOutcome<Record> read_outer(const Source& src) {
  OuterOutcome<Record> out;
  try {
    Result<Record> r = new_record<Record>(kept_item(src.derive_input()));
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

/// The record of `src`, which must read without error.
template <class Record>
Record outer_of(const Source& src) {
  OuterOutcome<Record> o = read_outer<Record>(src);
  if (!o.options) {
    std::string why = o.stop ? *o.stop : (o.errors.empty() ? "?" : o.errors.front().message);
    ADD_FAILURE() << "options of `" << src.text() << "` failed: " << why;
    throw std::runtime_error("no options");
  }
  return std::move(*o.options);
}

/// Reads `c.source` as a `Record` and compares the errors (none: the record
/// reads). A mark with an empty `at` stands for an error without a span.
template <class Record>
void expect_outer_errors(const ErrorCase& c) {
  Source src(c.source);
  OuterOutcome<Record> o = read_outer<Record>(src);
  ASSERT_FALSE(o.stop) << *o.stop;
  std::vector<Reported> expected;
  for (const Mark& m : c.errors) expected.push_back({m.message, m.at.empty() ? 0 : src.at(m.at, m.nth)});
  EXPECT_EQ(o.errors, expected);
  if (c.errors.empty()) {
    EXPECT_TRUE(o.options.has_value());
  }
}

/// The identifiers of the option fields in a struct body, in order.
inline std::vector<std::string> option_fields(const options::Core& core) {
  std::vector<std::string> out;
  if (const auto* fields = core.data.as_struct()) {
    for (const options::InputField& f : *fields) out.push_back(f.ident.text);
  }
  return out;
}

}  // namespace feldane::testing
