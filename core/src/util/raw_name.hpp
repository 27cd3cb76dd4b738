// Names as keys are matched by: a raw identifier and its plain spelling are
// one name, so `r#as` and `as` both name a field `as`.
#pragma once

#include <string>
#include <string_view>

namespace feldane::util {

/// `name` with the `r#` that begins any of its `::`-separated segments left
/// out: `r#as` gives `as`, `r#a::r#b` gives `a::b`, `a` stays `a`.
std::string unraw_name(std::string_view name);

}  // namespace feldane::util
