#include <gtest/gtest.h>

#include <string>

#include "error/error.hpp"
#include "error/error_test_support.hpp"
#include "syntax/lexer.hpp"
#include "syntax/parse.hpp"
#include "util/tsv_table.hpp"

namespace feldane {
namespace {

// A path as written: read as a path, or, for the Fn sugar (`Fn(u8) -> u8`),
// which only a type position allows, as the path of a type.
syntax::Path parse_path_text(const std::string& text) {
  auto tokens = syntax::lex_at(text, 1);
  EXPECT_TRUE(tokens.ok()) << text;
  if (!tokens.ok()) return {};
  auto path = syntax::parse_all(tokens->view(), syntax::parse_path);
  if (path.ok()) return std::move(path).value();
  auto ty = syntax::parse_all(tokens->view(), syntax::parse_type);
  EXPECT_TRUE(ty.ok() && ty->kind == syntax::Type::Kind::Path && !ty->qself) << text << ": " << path.error().message();
  return ty.ok() ? ty->path : syntax::Path{};
}

TEST(PathToString, SharedTable) {
  for (const auto& row : testing::read_tsv("path_to_string.tsv", 2)) {
    SCOPED_TRACE("path_to_string.tsv:" + std::to_string(row.line));
    EXPECT_EQ(path_to_string(parse_path_text(row.columns[0])), row.columns[1]);
  }
}

TEST(PathToString, NamesPathsInMessages) {
  const std::pair<std::string, std::string> cases[] = {
      {"r#type::Fn(u8) -> u8", "r#type::Fn"},
      {"a::<T>::b::<'a, 3>", "a::b"},
      {"x", "x"},
  };
  for (const auto& [text, rendered] : cases) EXPECT_EQ(path_to_string(parse_path_text(text)), rendered) << text;

  const syntax::Path p = parse_path_text("::serde::rename<T>");
  EXPECT_EQ(Error::unknown_field_path(p).display(), "Unknown field: `serde::rename`");
  EXPECT_EQ(Error::duplicate_field_path(p).display(), "Duplicate field `serde::rename`");
  EXPECT_FALSE(Error::unknown_field_path(p).has_span());  // callers attach the meta item's span
  // Keywords are named as written: `::default` is not `default`.
  EXPECT_EQ(path_as_written(p), "::serde::rename");
  EXPECT_EQ(path_as_written(parse_path_text("a :: b")), "a::b");
  EXPECT_EQ(path_as_written(parse_path_text("r#type")), "r#type");
  EXPECT_EQ(path_to_string(testing::hand_path({})), "");
}

}  // namespace
}  // namespace feldane
