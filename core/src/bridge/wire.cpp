#include "bridge/wire.hpp"

#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "syntax/lexer.hpp"
#include "syntax/utf8.hpp"

namespace feldane::bridge {

namespace {

using syntax::Delimiter;
using syntax::Spacing;
using syntax::Token;
using syntax::TokenKind;
using syntax::TokenView;
using syntax::valid_utf8;

std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

/// Writes `v` at `out`; returns the place after it.
std::uint8_t* write_u32(std::uint8_t* out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) *out++ = static_cast<std::uint8_t>(v >> shift);
  return out;
}

std::string at_token(std::size_t i, std::string_view what) {
  return "token " + std::to_string(i) + ": " + std::string(what);
}

/// Whether `text` reads as exactly one token of `kind` (an identifier, raw
/// ones included, or a literal), as the receiver rebuilds it from its text.
/// A literal may also be a negative number, which the compiler can hand
/// over as one literal token.
bool one_token_text(std::string_view text, TokenKind kind) {
  if (kind == TokenKind::Literal && text.size() > 1 && text[0] == '-' && text[1] >= '0' && text[1] <= '9') {
    text.remove_prefix(1);
  }
  auto lexed = syntax::lex_at(text, syntax::kCallSite);
  return lexed && lexed->size() == 1 && lexed->tokens[0].kind == kind && lexed->tokens[0].text == text;
}

/// The checks shared by both directions: kinds, delimiters, punctuation,
/// texts, span handles and the pairing of every Open with its Close.
std::optional<std::string> check_tokens(TokenView tokens, std::uint32_t span_count) {
  std::vector<std::size_t> open;  // indices of the groups still open
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (syntax::location_of(t.span) >= span_count) {
      return at_token(
          i, "span handle " + std::to_string(t.span) + " is not below the span count " + std::to_string(span_count));
    }
    bool has_text = t.kind == TokenKind::Ident || t.kind == TokenKind::Literal;
    if (has_text && t.text.empty()) return at_token(i, "identifier or literal without text");
    if (!has_text && !t.text.empty()) return at_token(i, "text on a token that carries none");
    if (has_text && !valid_utf8(t.text)) return at_token(i, "text is not valid UTF-8");
    if (has_text && !one_token_text(t.text, t.kind)) {
      return at_token(i, t.kind == TokenKind::Ident ? "text is not one identifier" : "text is not one literal");
    }
    switch (t.kind) {
      case TokenKind::Ident:
      case TokenKind::Literal:
        if (t.extent != 0) return at_token(i, "extent on a token that is no delimiter");
        break;
      case TokenKind::Punct:
        if (!is_wire_punct(t.punct)) return at_token(i, "not a punctuation character");
        if (t.extent != 0) return at_token(i, "extent on a token that is no delimiter");
        if (t.punct == '\'' && (t.spacing != Spacing::Joint || i + 1 == tokens.size() || !tokens[i + 1].is_ident())) {
          return at_token(i, "`'` that starts no lifetime (a joint `'` followed by an identifier)");
        }
        break;
      case TokenKind::Open:
        if (t.extent == 0 || t.extent >= tokens.size() - i) {
          return at_token(i,
                          "opening delimiter whose extent " + std::to_string(t.extent) + " points outside the stream");
        }
        open.push_back(i);
        break;
      case TokenKind::Close: {
        if (open.empty()) return at_token(i, "closing delimiter without an opening one");
        std::size_t o = open.back();
        open.pop_back();
        if (o + tokens[o].extent != i) {
          return at_token(o, "opening delimiter whose extent does not reach its closing delimiter");
        }
        if (t.extent != i - o) return at_token(i, "closing delimiter whose extent does not reach its opening one");
        if (tokens[o].delimiter != t.delimiter)
          return at_token(i, "closing delimiter of another kind than its opening one");
        break;
      }
    }
  }
  if (!open.empty()) return at_token(open.back(), "opening delimiter that is never closed");
  return std::nullopt;
}

}  // namespace

bool is_wire_punct(char c) { return std::string_view("=<>!~+-*/%^&|@.,;:#$?'").find(c) != std::string_view::npos; }

Expected<WireTokens, std::string> decode_wire(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kWireHeaderSize) {
    return "buffer of " + std::to_string(bytes.size()) + " bytes is shorter than the header";
  }
  if (read_u32(bytes, 0) != kWireMagic) return std::string("buffer does not start with the wire magic");
  if (std::uint32_t version = read_u32(bytes, 4); version != kWireVersion) {
    return "unsupported wire version " + std::to_string(version);
  }
  WireTokens out;
  out.span_count = read_u32(bytes, 8);
  if (out.span_count == 0) return std::string("span count 0 leaves no handle for the call site");
  std::uint64_t token_count = read_u32(bytes, 12);
  std::uint64_t text_len = read_u32(bytes, 16);
  std::uint64_t text_start = kWireHeaderSize + token_count * kWireRecordSize;
  std::uint64_t expected_size = text_start + text_len;
  if (bytes.size() != expected_size) {
    return "buffer of " + std::to_string(bytes.size()) + " bytes where the header announces " +
           std::to_string(expected_size);
  }
  std::string_view text(reinterpret_cast<const char*>(bytes.data()) + text_start, static_cast<std::size_t>(text_len));

  out.tokens.tokens.reserve(static_cast<std::size_t>(token_count));
  for (std::size_t i = 0; i < token_count; ++i) {
    std::size_t at = kWireHeaderSize + i * kWireRecordSize;
    std::uint8_t kind = bytes[at];
    std::uint8_t delimiter = bytes[at + 1];
    std::uint8_t spacing = bytes[at + 2];
    std::uint8_t punct = bytes[at + 3];
    std::uint32_t offset = read_u32(bytes, at + 12);
    std::uint32_t length = read_u32(bytes, at + 16);
    if (kind > static_cast<std::uint8_t>(TokenKind::Close)) return at_token(i, "unknown kind " + std::to_string(kind));
    Token t;
    t.kind = static_cast<TokenKind>(kind);
    t.span = read_u32(bytes, at + 4);
    t.extent = read_u32(bytes, at + 8);
    bool group = t.kind == TokenKind::Open || t.kind == TokenKind::Close;
    if (group) {
      if (delimiter > static_cast<std::uint8_t>(Delimiter::None)) {
        return at_token(i, "unknown delimiter " + std::to_string(delimiter));
      }
      t.delimiter = static_cast<Delimiter>(delimiter);
    } else if (delimiter != 0) {
      return at_token(i, "delimiter on a token that is no delimiter");
    }
    if (t.kind == TokenKind::Punct) {
      if (spacing > static_cast<std::uint8_t>(Spacing::Joint))
        return at_token(i, "unknown spacing " + std::to_string(spacing));
      t.spacing = static_cast<Spacing>(spacing);
      t.punct = static_cast<char>(punct);
    } else if (spacing != 0 || punct != 0) {
      return at_token(i, "spacing or punctuation on a token that is no punctuation");
    }
    if (t.kind == TokenKind::Ident || t.kind == TokenKind::Literal) {
      if (offset > text.size() || length > text.size() - offset) {
        return at_token(i, "text range " + std::to_string(offset) + "+" + std::to_string(length) +
                               " runs past the text area of " + std::to_string(text.size()) + " bytes");
      }
      if (length > syntax::TokenText::kMaxSize)
        return at_token(i, "text of " + std::to_string(length) + " bytes is too long");
      t.text = text.substr(offset, length);
    } else if (offset != 0 || length != 0) {
      return at_token(i, "text range on a token that carries no text");
    }
    out.tokens.push(std::move(t));
  }
  if (auto fault = check_tokens(out.tokens, out.span_count)) return *std::move(fault);
  return out;
}

Expected<std::size_t, std::string> wire_size(TokenView tokens, std::uint32_t span_count) {
  if (span_count == 0) return std::string("span count 0 leaves no handle for the call site");
  if (auto fault = check_tokens(tokens, span_count)) return *std::move(fault);
  std::size_t text_len = 0;
  for (const Token& t : tokens) text_len += t.text.size();
  std::uint64_t limit = 0xFFFFFFFFu;
  if (tokens.size() > limit || text_len > limit) return std::string("token stream too large for the wire format");
  return kWireHeaderSize + tokens.size() * kWireRecordSize + text_len;
}

void write_wire(TokenView tokens, std::uint32_t span_count, std::uint8_t* out) {
  std::size_t text_len = 0;
  for (const Token& t : tokens) text_len += t.text.size();
  out = write_u32(out, kWireMagic);
  out = write_u32(out, kWireVersion);
  out = write_u32(out, span_count);
  out = write_u32(out, static_cast<std::uint32_t>(tokens.size()));
  out = write_u32(out, static_cast<std::uint32_t>(text_len));
  std::uint32_t offset = 0;
  for (const Token& t : tokens) {
    bool group = t.kind == TokenKind::Open || t.kind == TokenKind::Close;
    bool punct = t.kind == TokenKind::Punct;
    *out++ = static_cast<std::uint8_t>(t.kind);
    *out++ = group ? static_cast<std::uint8_t>(t.delimiter) : 0;
    *out++ = punct ? static_cast<std::uint8_t>(t.spacing) : 0;
    *out++ = punct ? static_cast<std::uint8_t>(t.punct) : 0;
    out = write_u32(out, t.span);
    out = write_u32(out, t.extent);
    out = write_u32(out, t.text.empty() ? 0 : offset);
    out = write_u32(out, static_cast<std::uint32_t>(t.text.size()));
    offset += static_cast<std::uint32_t>(t.text.size());
  }
  for (const Token& t : tokens) {
    if (!t.text.empty()) std::memcpy(out, t.text.data(), t.text.size());
    out += t.text.size();
  }
}

Expected<std::vector<std::uint8_t>, std::string> encode_wire(TokenView tokens, std::uint32_t span_count) {
  auto size = wire_size(tokens, span_count);
  if (!size) return std::move(size).error();
  std::vector<std::uint8_t> out(*size);
  write_wire(tokens, span_count, out.data());
  return out;
}

}  // namespace feldane::bridge
