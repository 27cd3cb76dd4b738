/*
 * Reads attribute items through a table that binds each keyword to a member of a record. A factory
 * pairs a form with a pointer to the member, `KeywordList` collects the entries, and
 * `read_keyword` looks an item up and either reads it or reports it unknown. `Keyword::read` lets
 * `read_form` do the work for the form and adds to a failure what the form takes. The entries hold
 * plain addresses, so a table must not be used after its record has moved or ended.
 */
#include "options/keyword_list.hpp"

#include <string>
#include <utility>

#include "base/stop.hpp"
#include "meta/read_value.hpp"
#include "options/default_expression.hpp"
#include "options/forward_attrs.hpp"
#include "options/parse_attribute.hpp"
#include "options/postfix_transform.hpp"
#include "options/shape.hpp"
#include "util/raw_name.hpp"

namespace feldane::options {
namespace {

// The span covers the whole item, value included; `CallableAtPath` builds its own error because it
// points at the path only.
Error duplicate_at_item(const syntax::Meta& item) {
  return Error::duplicate_field_path(item.path).with_span(item.node_span());
}

/// Reads a value that may be written once into `slot`; a second one is a
/// duplicate and its value is not read.
template <class T>
Result<Unit> read_once(const syntax::Meta& item, Optional<T>& slot) {
  if (slot) return duplicate_at_item(item);
  // The value is read into a local first, so a failed read leaves the slot empty and a later
  // correct one is not called a duplicate.
  T value{};
  Result<Unit> r = meta::read_value(item, value);
  if (!r.ok()) return r;
  slot = std::move(value);
  return Unit{};
}

/// Reads a value of which the later one wins.
template <class Slot, class Read>
Result<Unit> read_latest(const syntax::Meta& item, Slot& slot, Read read) {
  // The slot is replaced only after a successful read: if the second writing is wrong, the value
  // of the first stays.
  typename Slot::value_type value{};
  Result<Unit> r = read(item, value);
  if (!r.ok()) return r;
  slot = std::move(value);
  return Unit{};
}

/// What a keyword of `form` named `name` takes, as the end of the sentence
/// "Expected ...": the words every wrong value of the form is told.
std::string expected_value(ValueForm form, std::string_view name) {
  // There is no default case, so a compiler that warns about unhandled enumerators will point here
  // when a form is added.
  switch (form) {
    case ValueForm::Flag:
      return "`" + std::string(name) + "` alone";
    case ValueForm::Bool:
    case ValueForm::SpannedBool:
      return "a boolean";
    case ValueForm::Name:
    case ValueForm::Alias:
    case ValueForm::CaseRule:
      return "a string";
    case ValueForm::Default:
    case ValueForm::Transform:
    case ValueForm::Path:
      return "a path";
    case ValueForm::Callable:
    case ValueForm::CallableAtPath:
      return "a path or a closure";
    case ValueForm::WherePredicates:
      return "a string of where predicates";
    case ValueForm::PathList:
    case ValueForm::ForwardAttrs:
    case ValueForm::InputShapes:
    case ValueForm::VariantShapes:
      return "a list such as `" + std::string(name) + "(...)`";
    case ValueForm::FromIdent:
      break;  // its value is never read, so never wrong
  }
  return "";
}

}  // namespace

// In this and the following factories the form and the union member set must agree: `read_form`
// picks the member by the form alone, and reading one that was not set is undefined.
Keyword Keyword::flag(std::string_view name, meta::Flag& out) {
  return Keyword(name, ValueForm::Flag, Target{.flag = &out});
}
Keyword Keyword::boolean(std::string_view name, Optional<bool>& out) {
  return Keyword(name, ValueForm::Bool, Target{.boolean = &out});
}
Keyword Keyword::spanned_bool(std::string_view name, Optional<meta::SpannedValue<bool>>& out) {
  return Keyword(name, ValueForm::SpannedBool, Target{.spanned_bool = &out});
}
Keyword Keyword::name_text(std::string_view name, Optional<std::string>& out) {
  return Keyword(name, ValueForm::Name, Target{.text = &out});
}
Keyword Keyword::alias(std::string_view name, Vec<meta::SpannedValue<std::string>>& out) {
  return Keyword(name, ValueForm::Alias, Target{.aliases = &out});
}
Keyword Keyword::default_expression(std::string_view name, OptionalBox<DefaultExpression>& out) {
  return Keyword(name, ValueForm::Default, Target{.default_expression = &out});
}
Keyword Keyword::callable(std::string_view name, OptionalBox<meta::Callable>& out) {
  return Keyword(name, ValueForm::Callable, Target{.callable = &out});
}
Keyword Keyword::callable_at_path(std::string_view name, OptionalBox<meta::Callable>& out) {
  return Keyword(name, ValueForm::CallableAtPath, Target{.callable = &out});
}
Keyword Keyword::transform(std::string_view name, OptionalBox<PostfixTransform>& out) {
  return Keyword(name, ValueForm::Transform, Target{.transform = &out});
}
Keyword Keyword::case_rule(std::string_view name, util::CaseRule& out) {
  return Keyword(name, ValueForm::CaseRule, Target{.case_rule = &out});
}
Keyword Keyword::where_predicates(std::string_view name, Optional<Vec<syntax::WherePredicate>>& out) {
  return Keyword(name, ValueForm::WherePredicates, Target{.predicates = &out});
}
Keyword Keyword::path_list(std::string_view name, meta::PathList& out) {
  return Keyword(name, ValueForm::PathList, Target{.paths = &out});
}
Keyword Keyword::forward_attrs(std::string_view name, Optional<ForwardAttrsFilter>& out) {
  return Keyword(name, ValueForm::ForwardAttrs, Target{.forward_attrs = &out});
}
Keyword Keyword::input_shapes(std::string_view name, Optional<DeriveInputShapeSet>& out) {
  return Keyword(name, ValueForm::InputShapes, Target{.input_shapes = &out});
}
Keyword Keyword::variant_shapes(std::string_view name, Optional<DataShape>& out) {
  return Keyword(name, ValueForm::VariantShapes, Target{.variant_shapes = &out});
}
Keyword Keyword::path(std::string_view name, Optional<syntax::Path>& out) {
  return Keyword(name, ValueForm::Path, Target{.path = &out});
}
Keyword Keyword::from_ident(std::string_view name, bool& out, OptionalBox<DefaultExpression>& container_default) {
  Keyword k(name, ValueForm::FromIdent, Target{.from_ident = &out});
  // This form writes two members, and the union has room for one pointer, so the second is kept
  // beside it.
  k.container_default_ = &container_default;
  return k;
}

Result<Unit> Keyword::read(const syntax::Meta& item) const {
  Result<Unit> r = read_form(item);
  // Success leaves here, so the text of what was expected is built only for a failure.
  if (r.ok()) return r;
  // One rule for every form: a wrong value says what the form takes. Errors
  // that say more already (a hint, an element's own expectation) keep it.
  return with_expected(std::move(r).error(), expected_value(form_, name_));
}

Result<Unit> Keyword::read_form(const syntax::Meta& item) const {
  switch (form_) {
    case ValueForm::Flag: {
      // A `Flag` is not an optional, so the duplicate check of `read_once` is made by hand here.
      if (target_.flag->is_present()) return duplicate_at_item(item);
      return meta::read_value(item, *target_.flag);
    }
    case ValueForm::Bool:
      return read_once(item, *target_.boolean);
    case ValueForm::SpannedBool:
      return read_once(item, *target_.spanned_bool);
    case ValueForm::Name: {
      Result<Unit> r = read_once(item, *target_.text);
      // The first star follows the target pointer, the second opens the optional, which a
      // successful read has just filled. With `rename = "r#type"` the stored name is `type`.
      if (r.ok()) **target_.text = util::unraw_name(**target_.text);
      return r;
    }
    case ValueForm::Alias: {
      meta::SpannedValue<std::string> alias;
      Result<Unit> r = meta::read_value(item, alias);
      if (!r.ok()) return r;
      // There is no duplicate check: `alias = "a", alias = "b"` leaves two entries in that order,
      // each with the span of its string.
      target_.aliases->emplace_back(util::unraw_name(alias.value()), alias.span());
      return Unit{};
    }
    case ValueForm::Default: {
      // The check looks at the member, not at the keyword, so a default that `FromIdent` put in
      // the same member also makes a later `default` a duplicate. After it, `read_latest` only
      // ever fills an empty slot.
      if (*target_.default_expression) return duplicate_at_item(item);
      return read_latest(item, *target_.default_expression, read_default_expression);
    }
    case ValueForm::Callable:
    case ValueForm::CallableAtPath: {
      if (*target_.callable) {
        // `from_word` and `from_none` point at the keyword alone.
        if (form_ == ValueForm::CallableAtPath) {
          return Error::duplicate_field_path(item.path).with_span(item.path.node_span());
        }
        return duplicate_at_item(item);
      }
      return meta::read_value(item, *target_.callable);
    }
    case ValueForm::Transform:
      // `map` and `and_then` of a field are bound to the same slot, so the reader is given the
      // slot itself along with the item and can see what the other keyword left there.
      return read_postfix_transform(*target_.transform, item);
    case ValueForm::CaseRule:
      // The target is a plain value, not an optional, so nothing here can tell a second writing
      // from the first.
      return meta::read_value(item, *target_.case_rule);
    case ValueForm::WherePredicates:
      // `read_value` takes many target types, so its bare name cannot be passed as an argument;
      // the lambda picks the one for predicates.
      return read_latest(item, *target_.predicates, [](const syntax::Meta& m, Vec<syntax::WherePredicate>& out) {
        return meta::read_value(m, out);
      });
    case ValueForm::PathList:
      return meta::read_value(item, *target_.paths);
    case ValueForm::ForwardAttrs:
      return read_latest(item, *target_.forward_attrs, read_forward_attrs);
    case ValueForm::InputShapes:
      return read_latest(item, *target_.input_shapes, read_input_shapes);
    case ValueForm::VariantShapes:
      return read_latest(item, *target_.variant_shapes, read_variant_shapes);
    case ValueForm::Path:
      return read_once(item, *target_.path);
    case ValueForm::FromIdent:
      // The value, if any, is not read; whatever default was there is
      // replaced, without the duplicate check of `default`.
      *container_default_ = DefaultExpression::Trait(item.path.node_span());
      *target_.from_ident = true;
      return Unit{};
  }
  // Each listed form returns above, so this is reached only when `form_` holds a value outside the
  // enumeration or a new form has no case yet.
  stop("internal error: a keyword of no known form");
}

KeywordList& KeywordList::add(Keyword keyword) {
  // Checked before the write, so the array is never overrun: the seventeenth keyword stops. The
  // table of a field uses nine, and a record that hands on to others needs room for their keywords
  // too.
  if (size_ == kCapacity) stop("internal error: too many keywords in one list");
  items_[size_++] = keyword;
  return *this;
}

const Keyword* KeywordList::find(std::string_view name) const {
  // The first match wins, so a record that adds its own keywords before those it hands on would
  // shadow an equal name. The pointer returned points into this list and lives no longer than it.
  for (const Keyword& k : keywords()) {
    if (k.name() == name) return &k;
  }
  return nullptr;
}

// For records with nothing to check around the read; `InputField` and `InputVariant` make the same
// lookup themselves because they test for conflicts before or after it.
Result<Unit> read_keyword(const KeywordList& keywords, const syntax::Meta& item, const KeywordPlace& at) {
  const Keyword* keyword = keywords.find(keyword_of(item));
  if (keyword == nullptr) return unknown_keyword(keywords, item, at);
  return keyword->read(item);
}

Error unknown_keyword(const KeywordList& keywords, const syntax::Meta& item, const KeywordPlace& at) {
  const std::string_view name = keyword_of(item);
  // An empty name cannot belong to another place, so it goes straight to the comparison with the
  // names of the table.
  if (!name.empty()) {
    // A keyword known elsewhere is answered with its place and returns here, so the similar names
    // of this table are not offered as well.
    if (Optional<std::string> belongs = where_it_belongs(name, at)) {
      return unknown_field_elsewhere(path_to_string(item.path), "`" + std::string(name) + "` is " + *belongs)
          .with_span(item.node_span());
    }
  }
  // The names are views of the keywords' own text, gathered in the order in which they were added.
  Vec<std::string_view> names;
  names.reserve(keywords.keywords().size());
  for (const Keyword& k : keywords.keywords()) names.push_back(k.name());
  // Named as written: `::default` is not the keyword `default`.
  return Error::unknown_field_with_alts(path_as_written(item.path), names).with_span(item.node_span());
}

}  // namespace feldane::options
