// feldane-bench FILE [SECONDS]: measures how long each feldane derive in a
// Rust file takes to expand, through the same C entry and wire format as
// the macro crate (encoding the item, expanding, decoding the answer).
// Build it in Release for meaningful figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/c_api.h"
#include "bridge/wire.hpp"
#include "derive/derive.hpp"
#include "feldane_expand/derive_sites.hpp"
#include "feldane_expand/source.hpp"

namespace {

using Clock = std::chrono::steady_clock;

/// One expansion through the C entry; the number of tokens it answered
/// with, or -1 when the engine stopped.
long expand_once(feldane::derive::DeriveKind kind, const feldane::Vec<std::uint8_t>& input) {
  FeldaneBuffer reply{nullptr, 0};
  int32_t status = feldane_expand(static_cast<std::uint32_t>(kind), input.data(), input.size(), &reply);
  long tokens = -1;
  if (status == FELDANE_OK) {
    auto decoded = feldane::bridge::decode_wire({reply.data, reply.len});
    if (decoded) tokens = static_cast<long>(decoded->tokens.size());
  }
  feldane_free(reply);
  return tokens;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace feldane;
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: feldane-bench FILE [SECONDS_PER_DERIVE]\n";
    return 2;
  }
  const double budget = argc == 3 ? std::atof(argv[2]) : 0.5;
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "error: cannot read " << argv[1] << "\n";
    return 2;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto lexed = tools::lex_source(text);
  if (!lexed) {
    std::cerr << tools::format_location(argv[1], lexed.error().position) << ": error: " << lexed.error().message
              << "\n";
    return 2;
  }
  std::vector<tools::DeriveSite> sites = tools::find_derive_sites(lexed->tokens);
  if (sites.empty()) {
    std::cerr << "error: " << argv[1] << " has no item deriving one of feldane's derives\n";
    return 2;
  }

  std::printf("%-28s %-16s %8s %8s %12s %10s\n", "item", "derive", "tokens", "output", "us/expand", "runs");
  double total_us = 0;
  for (const tools::DeriveSite& site : sites) {
    for (const tools::DeriveRequest& request : site.derives) {
      // In the compact form, as the macro crate sends items.
      auto input = bridge::encode_wire(site.item, lexed->span_count(), bridge::WireForm::Compact);
      if (!input) {
        std::cerr << "error: " << input.error() << "\n";
        return 2;
      }
      // Batches of runs until the budget is spent; the fastest batch is the
      // figure least disturbed by the rest of the machine.
      long output = expand_once(request.kind, *input);
      double best_us = 1e300;
      long runs = 0;
      const auto start = Clock::now();
      while (std::chrono::duration<double>(Clock::now() - start).count() < budget) {
        const int batch = 20;
        const auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i) expand_once(request.kind, *input);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / batch;
        best_us = std::min(best_us, us);
        runs += batch;
      }
      total_us += best_us;
      std::printf("%-28s %-16s %8zu %8ld %12.1f %10ld\n", site.name.c_str(),
                  std::string(derive::derive_name(request.kind)).c_str(), site.item.size(), output, best_us, runs);
    }
  }
  std::printf("total: %.1f us for every derive of the file once\n", total_us);
  return 0;
}
