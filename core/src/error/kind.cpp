// The display texts of the error kinds.
#include <algorithm>
#include <string>
#include <vector>

#include "error/error.hpp"
#include "util/raw_name.hpp"

namespace feldane {

namespace {

std::string backquoted(std::string_view before, std::string_view payload) {
  std::string out(before);
  out += '`';
  out += payload;
  out += '`';
  return out;
}

}  // namespace

std::string ErrorUnknownField::display() const { return backquoted("Unknown field: ", name) + hint(true); }

std::string ErrorUnknownField::hint(bool names) const {
  if (suggestion) return backquoted(". Did you mean ", suggestion->candidate) + "?";
  std::string out;
  std::vector<std::string> written;
  written.reserve(alternates.size());
  // The name itself is no alternative to itself, whatever it was offered as
  // (a skipped variant, say).
  const std::string key = util::unraw_name(name);
  for (const std::string& alt : alternates) {
    if (util::unraw_name(alt) != key) written.push_back(names ? written_name(alt) : alt);
  }
  std::sort(written.begin(), written.end());
  written.erase(std::unique(written.begin(), written.end()), written.end());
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
        out += errors[i].display();
      }
      out += ")";
      return out;
    }
  }
  return text;
}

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
