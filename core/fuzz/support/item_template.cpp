/*
 * Writes the Rust text of one derive input from fuzz bytes. ItemWriter appends to a single string
 * in source order, from the attributes to the body, and takes each choice from the provider as it
 * goes. Equal bytes therefore give equal text, and a change in the order of the choices or in a
 * table gives saved inputs another meaning. Two flags gathered on the way decide must_fail.
 */
#include "fuzz/support/item_template.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <string_view>

namespace feldane::fuzz {

namespace {

constexpr std::string_view kDerives[] = {"FromMeta",      "FromDeriveInput", "FromField",   "FromVariant",
                                         "FromTypeParam", "FromAttributes",  "FromMetaItem"};

/// Keywords of containers, fields and variants, magic field names, shape
/// words and a few near misses.
constexpr std::string_view kKeywords[] = {
    "rename_all",  "default",      "map",        "and_then",     "bound",         "allow_unknown_fields",
    "from_word",   "from_none",    "supports",   "attributes",   "forward_attrs", "from_ident",
    "skip",        "rename",       "with",       "multiple",     "flatten",       "word",
    "ident",       "vis",          "generics",   "attrs",        "data",          "ty",
    "fields",      "discriminant", "bounds",     "struct_named", "struct_tuple",  "struct_newtype",
    "struct_unit", "struct_any",   "enum_named", "enum_tuple",   "enum_newtype",  "enum_unit",
    "enum_any",    "any",          "struct_",    "enum_",        "renam",         "supprts",
    "crate",       "feldane",      "my_attr",    "doc",          "a::b",          "self",
};

// Entries are pieces of source text, so a string value carries its own quotes. The lone `{` stands
// inside such a string and so does not unbalance the item.
constexpr std::string_view kValues[] = {
    "\"x\"",
    "\"snake_case\"",
    "\"lowercase\"",
    "\"UPPERCASE\"",
    "\"PascalCase\"",
    "\"camelCase\"",
    "\"SCREAMING_SNAKE_CASE\"",
    "\"kebab-case\"",
    "\"SCREAMING-KEBAB-CASE\"",
    "\"none\"",
    "\"Self::new\"",
    "\"T: Clone\"",
    "\"T: Clone, U: Default\"",
    "\"\"",
    "\"path::to::f\"",
    "\"|x| x\"",
    "\"1 +\"",
    "\"a b\"",
    "\"{\"",
    "\"'a\"",
    "\"x\\ny\"",
    "r#\"raw\"#",
    "b\"bytes\"",
    "c\"c\"",
    "true",
    "false",
    "1",
    "-1",
    "0x10",
    "1.5",
    "'c'",
    "b'c'",
    "path::to::f",
    "Self::new",
    "f",
    "|x| x",
    "|x: u8| x + 1",
    "|| 1",
    "move |x| x",
    "|(a, b)| a",
    "1 + 2",
    "{ 1 }",
    "f()",
    "x.y",
    "[1, 2]",
    "(a, b)",
    "<T as X>::f",
    "vec![1]",
    "if a { b } else { c }",
    "\"struct_named\"",
    "\"my_attr\"",
    "\"T: 'a\"",
    "\"Vec<T>: Clone\"",
};

// Used for fields, variants, the item itself and some attribute keys. `r#type` and `r#fn` are raw
// identifiers, while `Self` and `_` are words that Rust does not take as a field's name.
constexpr std::string_view kNames[] = {
    "ident",   "vis",  "generics", "attrs", "data",   "ty",      "fields",   "discriminant", "bounds",
    "default", "a",    "b",        "value", "r#type", "r#fn",    "__errors", "__items",      "__di",
    "_x",      "name", "ñame",     "A",     "x1",     "__field", "__other",  "Self",         "_",
};

// Picked independently of kGenericParams, so a type may name a `T`, `N` or `'a` that the item does
// not declare.
constexpr std::string_view kTypes[] = {
    "u8",
    "bool",
    "String",
    "Option<u8>",
    "Option<String>",
    "Vec<String>",
    "::feldane::util::Flag",
    "feldane::util::SpannedValue<String>",
    "feldane::util::PathList",
    "syn::Ident",
    "syn::Visibility",
    "syn::Generics",
    "syn::Type",
    "Vec<syn::Attribute>",
    "::feldane::ast::Data<V, F>",
    "Option<syn::Expr>",
    "T",
    "Option<T>",
    "Vec<T>",
    "&'a str",
    "[u8; 4]",
    "[T; N]",
    "(u8, bool)",
    "()",
    "fn(u8) -> u8",
    "Box<dyn Fn(T) -> U + 'a>",
    "impl Clone",
    "Self",
    "<T as Iterator>::Item",
    "PhantomData<&'a T>",
    "HashMap<String, Vec<T>>",
    "!",
    "_",
    "dyn Clone + Send",
    "*const T",
    "&mut T",
    "Option<Option<u8>>",
    "T::Assoc",
    "Vec<<T as X>::Y>",
    "for<'x> fn(&'x u8)",
    "::std::option::Option<u8>",
    "m!()",
    "feldane::util::Callable",
    "feldane::util::Override<String>",
    "feldane::util::Ignored",
    "U",
};

// The picks are independent of each other, so a list may repeat a parameter or put a lifetime
// after a type.
constexpr std::string_view kGenericParams[] = {
    "'a",
    "'b: 'a",
    "T",
    "U: Clone",
    "T: Clone + 'a",
    "T: ?Sized",
    "V = u8",
    "const N: usize",
    "const M: u8 = 3",
    "T: Iterator<Item = u8>",
    "F: Fn(&T) -> bool",
    "#[feldane(x)] T",
    "#[cfg(x)] U",
    "T: for<'x> Fn(&'x u8)",
    "T: ~const Clone",
    "T: use<'a>",
};

constexpr std::string_view kPredicates[] = {
    "T: Default",        "'a: 'b",
    "Vec<T>: Clone",     "for<'x> F: Fn(&'x u8)",
    "T: ?Sized",         "U: Iterator<Item = T>",
    "T: 'static",        "[T; N]: Sized",
    "Self: Sized",       "T:",
    "<T as X>::Y: Copy",
};

constexpr std::string_view kDiscriminants[] = {
    "1",     "-1",  "1 + 2", "{ 3 }",    "0x10u8", "X as isize", "const { 1 }", "!0",
    "\"x\"", "(1)", "N",     "i32::MAX", "1 << 3", "f()",        "[0][0]",
};

// Each entry but the empty one ends in a space, so a keyword, name or type can follow directly.
constexpr std::string_view kVisibilities[] = {"", "pub ", "pub(crate) ", "pub(super) ", "pub(in a::b) "};

// `/// doc` runs to the end of its line, so the newline that attributes() writes after each entry
// must stay.
constexpr std::string_view kOtherAttributes[] = {
    "#[doc = \"x\"]",
    "/// doc",
    "#[cfg(test)]",
    "#[allow(dead_code)]",
    "#[my_attr(a = 1)]",
    "#[my_attr = \"x\"]",
    "#[serde(rename = \"y\")]",
    "#[feldane]",
    "#[feldane = \"x\"]",
    "#[feldane()]",
    "#[a::b]",
    "#[my_attr]",
};

// Holds the state for one item. When the bytes run out, the provider gives the low end of each
// range, so the writer still finishes: empty input yields `#[derive(FromMeta, FromMeta)]` and, on
// the next line, `struct n;`.
class ItemWriter {
 public:
  // The provider keeps the pointer and makes no copy, so the bytes must outlive the writer.
  ItemWriter(const std::uint8_t* data, std::size_t size) : in_(data, size) {}

  TemplateItem item() {
    attributes(3);
    out_ += "#[derive(";
    out_ += in_.PickValueInArray(kDerives);
    if (in_.ConsumeIntegralInRange(0, 9) == 0) {
      out_ += ", ";
      out_ += in_.PickValueInArray(kDerives);
    }
    out_ += ")]\n";
    out_ += in_.PickValueInArray(kVisibilities);
    // Of the ten values, 0 to 4 give a struct, 5 to 8 an enum and 9 a union; the branches below
    // must test the same bounds.
    const int kind = in_.ConsumeIntegralInRange(0, 9);
    out_ += kind < 5 ? "struct " : kind < 9 ? "enum " : "union ";
    out_ += in_.ConsumeBool() ? "Opts" : name();
    generics();
    if (kind < 5) {
      struct_body();
    } else if (kind < 9) {
      where_clause();
      enum_body();
    } else {
      where_clause();
      fields('{');
    }
    out_ += '\n';
    // Copied bytes could close the attribute or start a comment, so with raw_ set a misspelt
    // keyword promises nothing. The text is moved out, so the writer is spent after this.
    return {std::move(out_), misspelt_ && !raw_};
  }

 private:
  FuzzedDataProvider in_;
  std::string out_;
  // Neither this flag nor raw_ is ever cleared, so one hit anywhere counts for the whole item.
  bool misspelt_ = false;  // a misspelt keyword at the top of a helper attribute
  bool raw_ = false;       // bytes of the input copied in as they are
  bool read_ = true;       // whether the attributes now written are read

  // The match is exact, and the empty name that fields() uses for tuple fields is never magic.
  static bool is_magic(std::string_view field) {
    for (std::string_view magic :
         {"ident", "vis", "generics", "attrs", "data", "ty", "fields", "discriminant", "bounds", "default"}) {
      if (field == magic) return true;
    }
    return false;
  }

  /// An identifier from the table, or now and then one spelled by the
  /// input's bytes.
  std::string name() {
    if (in_.ConsumeIntegralInRange(0, 7) != 0) return std::string(in_.PickValueInArray(kNames));
    // The leading `n` makes the word an identifier whatever the bytes are: `9-a` gives `n9a`, and
    // no usable byte gives `n`.
    std::string word = "n";
    for (char c : in_.ConsumeRandomLengthString(12)) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') word += c;
    }
    return word;
  }

  /// A few bytes of the input, as they are.
  void raw_fragment() {
    out_ += in_.ConsumeRandomLengthString(16);
    // Set even when the provider returned no bytes, which costs no more than a must_fail.
    raw_ = true;
  }

  // Writes a key, then nothing, `= value` (two cases in four) or a nested list. `depth` is 0
  // directly inside `#[feldane(...)]` and grows by one with each nested list.
  void meta(int depth) {
    const std::string key =
        in_.ConsumeIntegralInRange(0, 5) == 0 ? name() : std::string(in_.PickValueInArray(kKeywords));
    // Only a key at depth 0 counts: `renam = 1` sets the flag, `rename(renam)` does not. name()
    // cannot yield either word, as its table lacks them and its own words begin with `n`.
    if (depth == 0 && read_ && (key == "renam" || key == "supprts")) misspelt_ = true;
    out_ += key;
    switch (in_.ConsumeIntegralInRange(0, 3)) {
      case 0:
        return;
      case 1:
      case 2:
        out_ += " = ";
        if (in_.ConsumeIntegralInRange(0, 15) == 0) {
          raw_fragment();
        } else {
          out_ += in_.PickValueInArray(kValues);
        }
        return;
      default:
        out_ += '(';
        meta_list(depth + 1);
        out_ += ')';
    }
  }

  void meta_list(int depth) {
    // Lists deeper than 2 stay empty, which ends the recursion through meta(): the deepest form is
    // `#[feldane(a(b(c())))]`.
    const int items = depth > 2 ? 0 : in_.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < items; ++i) {
      if (i > 0) out_ += ", ";
      // One entry in ten is a bare value where a key would stand.
      if (in_.ConsumeIntegralInRange(0, 9) == 0) {
        out_ += in_.PickValueInArray(kValues);
      } else {
        meta(depth);
      }
    }
    // The comma needs an item before it, so an empty list never becomes `(,)`.
    if (items > 0 && in_.ConsumeIntegralInRange(0, 7) == 0) out_ += ',';
  }

  /// Up to `most` attributes: mostly `#[feldane(...)]`, some others.
  void attributes(int most) {
    const int count = in_.ConsumeIntegralInRange(0, most);
    for (int i = 0; i < count; ++i) {
      if (in_.ConsumeIntegralInRange(0, 4) == 0) {
        out_ += in_.PickValueInArray(kOtherAttributes);
      } else {
        out_ += "#[feldane(";
        meta_list(0);
        out_ += ")]";
      }
      out_ += '\n';
    }
  }

  void generics() {
    // The count runs from -1 to 3: -1 writes no list at all, while 0 still writes `<>`.
    const int count = in_.ConsumeIntegralInRange(0, 4) - 1;
    if (count < 0) return;
    out_ += '<';
    for (int i = 0; i < count; ++i) {
      if (i > 0) out_ += ", ";
      out_ += in_.PickValueInArray(kGenericParams);
    }
    out_ += '>';
  }

  void where_clause() {
    // Here -2 and -1 both mean no clause, which is a third of the choices; 0 leaves a bare `where`
    // without predicates.
    const int count = in_.ConsumeIntegralInRange(0, 5) - 2;
    if (count < 0) return;
    out_ += " where ";
    for (int i = 0; i < count; ++i) {
      if (i > 0) out_ += ", ";
      out_ += in_.PickValueInArray(kPredicates);
    }
  }

  // The place of the where clause depends on the form: before the `;` of a unit struct, after the
  // parentheses of a tuple struct and before the braces of a named one.
  void struct_body() {
    switch (in_.ConsumeIntegralInRange(0, 3)) {
      case 0:
        where_clause();
        out_ += ';';
        return;
      case 1:
        fields('(');
        where_clause();
        out_ += ';';
        return;
      default:
        where_clause();
        fields('{');
    }
  }

  /// A named (`{`) or tuple (`(`) field list.
  void fields(char open) {
    out_ += open == '{' ? " {\n" : "(";
    const int count = in_.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < count; ++i) {
      // Chosen before the attributes although written after them, because read_ depends on the
      // name.
      const std::string field = open == '{' ? name() : "";
      // A magic field's own helper attributes are not read by every derive.
      read_ = !is_magic(field);
      attributes(2);
      // Put back at once, so that the attributes of a following variant count again.
      read_ = true;
      out_ += in_.PickValueInArray(kVisibilities);
      if (open == '{') {
        out_ += field;
        out_ += ": ";
      }
      out_ += in_.PickValueInArray(kTypes);
      // Each field ends in a comma, the last one included, as in `(u8, )`.
      out_ += open == '{' ? ",\n" : ", ";
    }
    out_ += open == '{' ? "}" : ")";
  }

  void enum_body() {
    out_ += " {\n";
    const int count = in_.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < count; ++i) {
      attributes(2);
      // `V0`, `V1` and so on differ within the enum; words from name() may repeat.
      out_ += in_.ConsumeBool() ? "V" + std::to_string(i) : name();
      switch (in_.ConsumeIntegralInRange(0, 3)) {
        case 0:
          fields('(');
          break;
        case 1:
          fields('{');
          break;
        default:
          break;
      }
      // A value may follow any form of variant, so `V0(u8, ) = 1` can come out.
      if (in_.ConsumeIntegralInRange(0, 3) == 0) {
        out_ += " = ";
        out_ += in_.PickValueInArray(kDiscriminants);
      }
      out_ += ",\n";
    }
    out_ += "}";
  }
};

}  // namespace

// Each call needs a new writer, since the flags and the text belong to one item.
TemplateItem item_from_bytes(const std::uint8_t* data, std::size_t size) { return ItemWriter(data, size).item(); }

}  // namespace feldane::fuzz
