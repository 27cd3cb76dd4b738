#include "feldane_expand/expand_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bridge/c_api.h"
#include "bridge/wire.hpp"
#include "feldane_expand/compile_errors.hpp"
#include "feldane_expand/derive_sites.hpp"
#include "feldane_expand/rustfmt.hpp"
#include "feldane_expand/source.hpp"
#include "syntax/printer.hpp"

namespace feldane::tools {

namespace {

/// An engine buffer, released at scope end.
struct EngineReply {
  FeldaneBuffer buffer{nullptr, 0};
  EngineReply() = default;
  EngineReply(const EngineReply&) = delete;
  EngineReply& operator=(const EngineReply&) = delete;
  ~EngineReply() { feldane_free(buffer); }
  std::span<const std::uint8_t> bytes() const { return {buffer.data, buffer.len}; }
  std::string text() const {
    if (buffer.data == nullptr) return "the engine could not allocate its message";
    return std::string(reinterpret_cast<const char*>(buffer.data), buffer.len);
  }
};

/// What one derive produced: its tokens, or the message of a stop or an
/// internal fault.
struct Outcome {
  bool stopped = false;
  std::string message;
  syntax::TokenStream tokens;
};

/// Runs one derive through the engine's C entry, as the macro crate does.
/// With `last`, this is the last derive of the site: its item goes once it
/// is encoded, before the engine runs.
Outcome run_derive(derive::DeriveKind kind, DeriveSite& site, bool last, std::uint32_t span_count) {
  Outcome outcome;
  EngineReply reply;
  int32_t status = 0;
  {
    // The encoded item goes before the answer is decoded. It is sent in the
    // compact form, which the engine holds for the whole run.
    auto input = bridge::encode_wire(site.item, span_count, bridge::WireForm::Compact);
    if (last) site.item = {};
    if (!input) {
      outcome.stopped = true;
      outcome.message = "internal error in feldane: " + input.error();
      return outcome;
    }
    status = feldane_expand(static_cast<std::uint32_t>(kind), input->data(), input->size(), &reply.buffer);
  }
  if (status == FELDANE_OK) {
    auto decoded = bridge::decode_wire(reply.bytes());
    if (decoded) {
      outcome.tokens = std::move(decoded->tokens);
      return outcome;
    }
    outcome.stopped = true;
    outcome.message = "internal error in feldane: the engine returned a malformed token stream: " + decoded.error();
    return outcome;
  }
  outcome.stopped = true;
  outcome.message = status == FELDANE_STOP ? reply.text() : "internal error in feldane: " + reply.text();
  return outcome;
}

void print_code(const syntax::TokenStream& code, std::ostream& out, const ExpandOptions& options) {
  if (code.empty()) return;
  if (options.format) {
    std::string printed = syntax::print_tokens(code);
    if (auto formatted = format_with_rustfmt(printed)) {
      out << *formatted;
      if (!formatted->empty() && formatted->back() != '\n') out << '\n';
      return;
    }
    out << printed << '\n';
    return;
  }
  // Unformatted, the text goes out a piece at a time: a wide item's
  // expansion need not be held twice, as tokens and as text.
  constexpr std::size_t kPiece = 4096;
  const syntax::TokenView tokens = code.view();
  syntax::TokenPrinter printer;
  std::string piece;
  for (std::size_t at = 0; at < tokens.size(); at += kPiece) {
    piece.clear();
    printer.print(tokens.subspan(at, std::min(kPiece, tokens.size() - at)), piece);
    out << piece;
  }
  out << '\n';
}

/// `name` without the `r#` of a raw identifier.
std::string_view unraw(std::string_view name) { return name.starts_with("r#") ? name.substr(2) : name; }

bool selected_item(const DeriveSite& site, const ExpandOptions& options) {
  if (options.items.empty()) return true;
  return std::ranges::any_of(options.items, [&](const std::string& item) { return unraw(item) == unraw(site.name); });
}

bool selected_derive(const DeriveRequest& request, const ExpandOptions& options) {
  return options.derives.empty() || std::ranges::find(options.derives, request.kind) != options.derives.end();
}

/// The filters of `options` as they are written on the command line.
std::string describe_filters(const ExpandOptions& options) {
  std::string text;
  for (derive::DeriveKind kind : options.derives) {
    if (!text.empty()) text += ' ';
    text += "--derive ";
    text += derive::derive_name(kind);
  }
  for (const std::string& item : options.items) {
    if (!text.empty()) text += ' ';
    text += "--item " + item;
  }
  return text;
}

/// The file's tokens with their handles' positions, or nothing when it does
/// not lex (reported on `err`).
std::optional<LexedSource> lex_or_report(std::string_view path, std::string_view text, std::ostream& err) {
  auto source = lex_source(text);
  if (!source) {
    err << format_location(path, source.error().position) << ": error: " << source.error().message << '\n';
    return std::nullopt;
  }
  return std::move(*source);
}

/// Expands the derives of the lexed file `path`, as `expand_source` does.
int expand_lexed(std::string_view path, std::optional<LexedSource> source, std::ostream& out, std::ostream& err,
                 const ExpandOptions& options) {
  if (!source) return kBadInput;
  std::vector<DeriveSite> sites = find_derive_sites(source->tokens);
  // Each site holds its own copy of its item; the file's tokens are done
  // with (the positions of their handles stay).
  source->tokens = {};
  if (sites.empty()) {
    err << "error: no feldane derive found in " << path << '\n';
    return kBadInput;
  }
  int status = kExpandedCleanly;
  bool first = true;
  for (DeriveSite& site : sites) {
    if (!selected_item(site, options)) continue;
    std::vector<const DeriveRequest*> requests;
    for (const DeriveRequest& request : site.derives) {
      if (selected_derive(request, options)) requests.push_back(&request);
    }
    for (const DeriveRequest* selected : requests) {
      const DeriveRequest& request = *selected;
      syntax::SourcePosition call_site = source->position(request.call_site, {});
      if (!first) out << '\n';
      first = false;
      out << "// #[derive(" << derive::derive_name(request.kind) << ")] on `" << site.name << "` at "
          << format_location(path, call_site) << '\n';
      Outcome outcome = run_derive(request.kind, site, selected == requests.back(), source->span_count());
      if (outcome.stopped) {
        out.flush();
        err << format_location(path, call_site) << ": error: " << outcome.message << '\n';
        status = kReportedErrors;
        continue;
      }
      SplitExpansion split = split_compile_errors(std::move(outcome.tokens));
      print_code(split.code, out, options);
      out.flush();
      for (const CompileError& e : split.errors) {
        err << format_location(path, source->position(e.span.lo, call_site)) << ": error: " << e.message << '\n';
        status = kReportedErrors;
      }
      err.flush();
    }
  }
  if (first) {
    err << "error: no feldane derive in " << path << " matches " << describe_filters(options) << '\n';
    return kBadInput;
  }
  return status;
}

}  // namespace

int expand_source(std::string_view path, std::string_view text, std::ostream& out, std::ostream& err,
                  const ExpandOptions& options) {
  return expand_lexed(path, lex_or_report(path, text, err), out, err, options);
}

int expand_file(std::string_view path, std::ostream& out, std::ostream& err, const ExpandOptions& options) {
  std::string name(path);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name.c_str(), "rb"), &std::fclose);
  std::string text;
  int failure = 0;
  if (!file) {
    failure = errno;
  } else {
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, n);
    if (std::ferror(file.get())) failure = errno != 0 ? errno : EIO;
  }
  if (failure != 0) {
    err << "error: cannot read " << path << ": " << std::strerror(failure) << '\n';
    return kBadInput;
  }
  // The lexed tokens hold copies of their texts: the file's text goes
  // before any derive runs, as the macro holds no source text while the
  // engine runs.
  std::optional<LexedSource> source = lex_or_report(path, text, err);
  std::string().swap(text);
  return expand_lexed(path, std::move(source), out, err, options);
}

}  // namespace feldane::tools
