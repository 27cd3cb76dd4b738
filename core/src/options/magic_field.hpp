// The magic fields of the attribute-reading derives (`ident`, `vis`, `ty`,
// ...) are filled from the input, never from an attribute: what a helper
// attribute on them may and may not say.
#pragma once

#include <string_view>

#include "base/expected.hpp"
#include "error/error.hpp"
#include "syntax/ast.hpp"

namespace feldane::options {

/// "`default` cannot be used on the magic field `name`, which is always
/// filled from the input", at `item`.
Error default_on_magic_field(std::string_view name, const syntax::Meta& item);

/// The helper attributes of a magic field are not read, but a `default`
/// among them can never apply: each is an error at its keyword. Attributes
/// that do not split into items are left alone, as every other keyword is.
Result<Unit> check_magic_field(const syntax::Field& field);

}  // namespace feldane::options
