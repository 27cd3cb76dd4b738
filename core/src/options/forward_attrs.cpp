/*
 * Reads `forward_attrs` by overriding just the word and list hooks of `ValueReader`; a `name =
 * value` item falls through to the base class, which refuses it.
 */
#include "options/forward_attrs.hpp"

#include "meta/read_value.hpp"
#include "meta/value_reader.hpp"

namespace feldane::options {
namespace {

class ForwardAttrsReader final : public meta::ValueReader {
 public:
  explicit ForwardAttrsReader(ForwardAttrsFilter& out) : out_(out) {}

 private:
  Result<Unit> word() override {
    out_ = ForwardAttrsFilter::All();
    return Unit{};
  }
  Result<Unit> list(std::span<const meta::NestedMeta> items) override {
    // Paths are gathered in a local first, so a bad element leaves the caller's filter unchanged.
    meta::PathList paths;
    Result<Unit> r = meta::read_path_list(items, paths);
    if (!r.ok()) return r;
    out_ = ForwardAttrsFilter::Only(std::move(paths));
    return Unit{};
  }
  ForwardAttrsFilter& out_;
};

}  // namespace

Result<Unit> read_forward_attrs(const syntax::Meta& item, ForwardAttrsFilter& out) {
  return ForwardAttrsReader(out).read(item);
}

}  // namespace feldane::options
