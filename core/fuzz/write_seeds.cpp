// fuzz-seeds OUT_DIR FILE...: writes the seed corpus of the fuzz targets
// into OUT_DIR/<target>/, one file per seed named after its hash, from the
// repository's Rust files (.rs) and C++ tests (.cpp). Every item that
// derives a feldane derive becomes a source seed and a wire seed; items of
// files without feldane derives are given one. Rust source held in string
// literals (of either language) is read as well. The structured target
// gets a fixed spread of byte strings.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/wire.hpp"
#include "derive/derive.hpp"
#include "feldane_expand/derive_sites.hpp"
#include "feldane_expand/source.hpp"
#include "syntax/literal.hpp"
#include "syntax/printer.hpp"
#include "util/fnv.hpp"

namespace {

namespace fs = std::filesystem;
using namespace feldane;

class SeedWriter {
 public:
  explicit SeedWriter(fs::path out) : out_(std::move(out)) {
    for (const char* target : {"expand_source", "c_entry", "derive_templates"}) fs::create_directories(out_ / target);
  }

  void write(std::string_view target, std::string_view bytes) {
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(util::fnv1a(bytes)));
    fs::path path = out_ / target / name;
    if (fs::exists(path)) return;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ++written_;
  }

  int written() const { return written_; }

 private:
  fs::path out_;
  int written_ = 0;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool mentions_data_item(std::string_view text) {
  return text.find("struct ") != std::string_view::npos || text.find("enum ") != std::string_view::npos ||
         text.find("union ") != std::string_view::npos;
}

/// `text` with a derive put before every line that starts an item at the
/// first column, the derives taken in turn.
std::string with_derives(std::string_view text) {
  static constexpr std::string_view kDerives[] = {"FromDeriveInput", "FromMeta",      "FromField",
                                                  "FromVariant",     "FromTypeParam", "FromAttributes"};
  std::string out;
  std::size_t next = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(line.size());
    for (std::string_view start : {"struct ", "enum ", "union ", "pub "}) {
      if (line.starts_with(start)) {
        out += "#[derive(" + std::string(kDerives[next++ % std::size(kDerives)]) + ")] ";
        break;
      }
    }
    out += line;
  }
  return out;
}

/// Seeds from every feldane derive in `text`; returns how many derives it
/// held.
std::size_t seeds_from_source(std::string_view text, SeedWriter& seeds) {
  auto source = tools::lex_source(text);
  if (!source) return 0;
  std::size_t derives = 0;
  for (const tools::DeriveSite& site : tools::find_derive_sites(source->tokens)) {
    const std::string item = syntax::print_tokens(site.item);
    auto wire = bridge::encode_wire(site.item, source->span_count());
    for (const tools::DeriveRequest& request : site.derives) {
      ++derives;
      seeds.write("expand_source", "#[derive(" + std::string(derive::derive_name(request.kind)) + ")]\n" + item);
      if (wire) {
        std::string bytes(1, static_cast<char>(request.kind));
        bytes.append(reinterpret_cast<const char*>(wire->data()), wire->size());
        seeds.write("c_entry", bytes);
      }
    }
    // The item once more in the compact form, which the decoder reads too.
    auto compact = bridge::encode_wire(site.item, source->span_count(), bridge::WireForm::Compact);
    if (compact && !site.derives.empty()) {
      std::string bytes(1, static_cast<char>(site.derives.front().kind));
      bytes.append(reinterpret_cast<const char*>(compact->data()), compact->size());
      seeds.write("c_entry", bytes);
    }
  }
  return derives;
}

void seeds_from_text(std::string_view text, SeedWriter& seeds) {
  if (seeds_from_source(text, seeds) == 0 && mentions_data_item(text)) seeds_from_source(with_derives(text), seeds);
}

/// The string literals of a Rust file that hold Rust items.
std::vector<std::string> rust_string_literals(std::string_view text) {
  std::vector<std::string> out;
  auto source = tools::lex_source(text);
  if (!source) return out;
  for (const syntax::Token& t : source->tokens.tokens) {
    if (!t.is_literal()) continue;
    if (auto value = syntax::decode_string(t.text); value && mentions_data_item(*value)) out.push_back(*value);
  }
  return out;
}

/// The string literals of a C++ file that hold Rust items: plain ones with
/// the common escapes, and raw ones `R"(...)"`.
std::vector<std::string> cpp_string_literals(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string value;
    if (text.substr(i).starts_with("R\"(")) {
      std::size_t end = text.find(")\"", i + 3);
      if (end == std::string_view::npos) break;
      value = std::string(text.substr(i + 3, end - i - 3));
      i = end + 1;
    } else if (text[i] == '"' && (i == 0 || text[i - 1] != '\'')) {
      std::size_t j = i + 1;
      for (; j < text.size() && text[j] != '"' && text[j] != '\n'; ++j) {
        if (text[j] == '\\' && j + 1 < text.size()) {
          ++j;
          value += text[j] == 'n' ? '\n' : text[j] == 't' ? '\t' : text[j];
        } else {
          value += text[j];
        }
      }
      i = j;
    } else {
      continue;
    }
    if (mentions_data_item(value)) out.push_back(std::move(value));
  }
  return out;
}

/// Byte strings of many lengths for the structured target, from a fixed
/// linear congruential sequence.
void structured_seeds(SeedWriter& seeds) {
  std::uint64_t state = 0x5EED;
  for (int n = 0; n < 256; ++n) {
    std::string bytes;
    for (int i = 0; i < 8 + n; ++i) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      bytes += static_cast<char>(state >> 56);
    }
    seeds.write("derive_templates", bytes);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: fuzz-seeds OUT_DIR FILE...\n";
    return 2;
  }
  SeedWriter seeds(argv[1]);
  for (int i = 2; i < argc; ++i) {
    const fs::path path = argv[i];
    const std::string text = read_file(path);
    if (path.extension() == ".rs") {
      seeds_from_text(text, seeds);
      for (const std::string& literal : rust_string_literals(text)) seeds_from_text(literal, seeds);
    } else {
      for (const std::string& literal : cpp_string_literals(text)) seeds_from_text(literal, seeds);
    }
  }
  structured_seeds(seeds);
  std::cout << "fuzz-seeds: " << seeds.written() << " seeds written to " << argv[1] << '\n';
  return 0;
}
