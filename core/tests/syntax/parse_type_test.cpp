/*
 * Checks how types and paths are parsed: the kind chosen for each form, the tree below it, where a
 * type ends, which errors are reported and at what span. Most tests parse a complete text with
 * `parse_text` and then inspect the node or print it back for comparison with the canonical
 * source. The test of type endings works on a `Cursor` instead, because it needs the tokens left
 * behind. Error spans rely on the column-based handles of `lex_columns`, so changing an input's
 * spacing means changing its expected span.
 */
#include <gtest/gtest.h>

#include <string>

#include "syntax/parse.hpp"
#include "syntax/parse_test_support.hpp"

namespace feldane::syntax {
namespace {

using testing::canon;
using testing::lex_columns;
using testing::parse_text;
using testing::printed;
using K = Type::Kind;

// Pairs a type's text with the kind of its outermost node; nested types are not described.
struct TypeCase {
  const char* text;
  K kind;
};

TEST(ParseType, EveryForm) {
  // Near neighbours show where the kinds part. `(u8)` is Paren but `(u8,)` is a Tuple; `Self` is a
  // Path but `Trait + Send` a TraitObject, even without `dyn`; `for<'a> fn` is a BareFn but
  // `for<'a> Fn` a TraitObject. In `Vec<Vec<u8>>` the two closing brackets must end two lists
  // instead of being read as a shift.
  const TypeCase cases[] = {
      {"u8", K::Path},
      {"::std::vec::Vec<T>", K::Path},
      {"Vec::<T>", K::Path},
      {"HashMap<K, V, S>", K::Path},
      {"Self", K::Path},
      {"crate::a::B", K::Path},
      {"<T as Iterator>::Item", K::Path},
      {"<T>::Assoc", K::Path},
      {"Fn(u8) -> u16", K::Path},
      {"FnMut()", K::Path},
      {"Iterator<Item = &'a T>", K::Path},
      {"Vec<Vec<u8>>", K::Path},
      {"Vec<<T as Tr>::A>", K::Path},
      {"&'a mut T", K::Reference},
      {"&T", K::Reference},
      {"&&T", K::Reference},
      {"&'static str", K::Reference},
      {"*const T", K::Ptr},
      {"*mut *const u8", K::Ptr},
      {"[T]", K::Slice},
      {"[u8; 4]", K::Array},
      {"[u8; N * 2]", K::Array},
      {"[u8; { N + 1 }]", K::Array},
      {"()", K::Tuple},
      {"(u8,)", K::Tuple},
      {"(u8, String, (), [u8; 2])", K::Tuple},
      {"(u8)", K::Paren},
      {"(dyn Fn() + Send)", K::Paren},
      {"fn()", K::BareFn},
      {"fn(u8, x: u16) -> !", K::BareFn},
      {"unsafe extern \"C\" fn(*const u8, ...) -> i32", K::BareFn},
      {"for<'a> fn(&'a u8) -> &'a u8", K::BareFn},
      {"fn(#[attr] _: u8)", K::BareFn},
      {"impl Iterator<Item = u8> + Send", K::ImplTrait},
      {"impl Fn(&T) -> U", K::ImplTrait},
      {"impl Sized + use<'a, T>", K::ImplTrait},
      {"dyn Fn() + Send + 'static", K::TraitObject},
      {"dyn for<'a> Fn(&'a u8)", K::TraitObject},
      {"for<'a> Fn(&'a u8)", K::TraitObject},
      {"Trait + Send", K::TraitObject},
      {"dyn ?Sized", K::TraitObject},
      {"!", K::Never},
      {"_", K::Infer},
      {"m!(x)", K::Macro},
      {"a::m![T; 2]", K::Macro},
  };
  for (const auto& c : cases) {
    auto r = parse_text<Type>(c.text, &parse_type);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message();
    EXPECT_EQ(r->kind, c.kind) << c.text;
    // The kind alone would not reveal lost details, such as a missing `mut` or qualifier, so the
    // whole type is printed back too.
    EXPECT_EQ(printed(*r), canon(c.text)) << c.text;
  }
}

TEST(ParseType, Structure) {
  auto ref = parse_text<Type>("&'a mut [u8]", &parse_type);
  ASSERT_TRUE(ref.ok());
  ASSERT_TRUE(ref->lifetime.has_value());
  EXPECT_EQ(ref->lifetime->ident.text, "a");
  EXPECT_TRUE(ref->mutability);
  // `elem()` steps one level inward: from the reference to the slice `[u8]`, then to the path
  // `u8`.
  EXPECT_EQ(ref->elem().kind, K::Slice);
  EXPECT_EQ(ref->elem().elem().kind, K::Path);

  auto qualified = parse_text<Type>("<Vec<T> as IntoIterator>::Item", &parse_type);
  ASSERT_TRUE(qualified.ok());
  ASSERT_TRUE(qualified->qself.has_value());
  // `position` counts the path segments that belong to the trait. For `IntoIterator::Item` it is
  // 1, so `Item` is the associated part. The self type is kept apart in `qself` and is not printed
  // with the path.
  EXPECT_EQ(qualified->qself->position, 1u);
  EXPECT_EQ(printed(*qualified->qself->ty), "Vec < T >");
  EXPECT_FALSE(qualified->path.leading_colon);
  EXPECT_EQ(printed(qualified->path), "IntoIterator : : Item");

  auto no_trait = parse_text<Type>("<T>::Assoc", &parse_type);
  ASSERT_TRUE(no_trait.ok());
  // Without `as` no segment belongs to a trait, so the position is 0. The `::` after `>` then
  // becomes the leading colon of the path.
  EXPECT_EQ(no_trait->qself->position, 0u);
  EXPECT_TRUE(no_trait->path.leading_colon);
  ASSERT_EQ(no_trait->path.segments.size(), 1u);

  auto sugar = parse_text<Type>("Box<dyn Fn(T, &u8) -> U>", &parse_type);
  ASSERT_TRUE(sugar.ok());
  // The way down goes from the `Box` segment to its first angle-bracket argument, the `dyn` type,
  // then to that type's single bound and the arguments of its `Fn` segment. The references point
  // into `sugar`, which must outlive them.
  const GenericArgument& boxed = sugar->path.segments[0].arguments.angle.args.at(0);
  ASSERT_TRUE(boxed.ty.has_value());
  ASSERT_EQ(boxed.ty->bounds.size(), 1u);
  const PathArguments& fn_args = boxed.ty->bounds[0].path.segments[0].arguments;
  ASSERT_EQ(fn_args.kind, PathArguments::Kind::Parenthesized);
  EXPECT_EQ(fn_args.paren.inputs.size(), 2u);
  ASSERT_TRUE(fn_args.paren.output.has_value());
  // One star opens the optional and the other reaches the type it refers to.
  EXPECT_EQ(printed(**fn_args.paren.output), "U");

  auto bare = parse_text<Type>("fn(a: u8, u16) -> bool", &parse_type);
  ASSERT_TRUE(bare.ok());
  ASSERT_TRUE(bare->bare_fn.has_value());
  ASSERT_EQ(bare->bare_fn->inputs.size(), 2u);
  // Parameter names are optional in a function pointer type: `a: u8` records `a`, while the bare
  // `u16` has none.
  ASSERT_TRUE(bare->bare_fn->inputs[0].name.has_value());
  EXPECT_EQ(bare->bare_fn->inputs[0].name->text, "a");
  EXPECT_FALSE(bare->bare_fn->inputs[1].name.has_value());
  ASSERT_TRUE(bare->bare_fn->output.has_value());

  auto object = parse_text<Type>("dyn ?Sized + 'a + for<'b> Tr<'b>", &parse_type);
  ASSERT_TRUE(object.ok());
  ASSERT_EQ(object->bounds.size(), 3u);
  EXPECT_TRUE(object->bounds[0].maybe);
  EXPECT_EQ(object->bounds[1].kind, TypeParamBound::Kind::Lifetime);
  // The `for<'b>` binder belongs to the bound, not to its path, so only the first of these two
  // prints shows it.
  EXPECT_EQ(printed(object->bounds[2]), "for < ' b > Tr < ' b >");
  EXPECT_EQ(printed(object->bounds[2].path), "Tr < ' b >");
}

TEST(ParseType, GenericArgumentKinds) {
  using A = GenericArgument::Kind;
  auto r =
      parse_text<Type>("X<'a, T, 3, -1, { N }, Item = u8, N = 3, Item: Clone + 'a, Item<'b> = &'b u8>", &parse_type);
  ASSERT_TRUE(r.ok()) << r.error().message();
  const auto& args = r->path.segments[0].arguments.angle.args;
  // What follows the name decides the kind. `Item = u8` is an associated type, `N = 3` an
  // associated constant and `Item: Clone + 'a` a constraint. A bare `T` is taken as a type, and
  // `Item<'b> = ...` remains an associated type although its name has arguments.
  const A kinds[] = {A::Lifetime,  A::Type,       A::Const,      A::Const,    A::Const,
                     A::AssocType, A::AssocConst, A::Constraint, A::AssocType};
  // The loop indexes both lists by the same `i`, so their lengths must agree first.
  ASSERT_EQ(args.size(), std::size(kinds));
  for (std::size_t i = 0; i < args.size(); ++i) EXPECT_EQ(args[i].kind, kinds[i]) << "argument " << i;
  EXPECT_EQ(args[5].ident.text, "Item");
  EXPECT_EQ(printed(*args[5].ty), "u8");
  EXPECT_EQ(args[7].bounds.size(), 2u);
  EXPECT_EQ(canonical_tokens(args[8].tokens), "Item < ' b > = & ' b u8");
}

TEST(ParseType, WhereATypeEnds) {
  struct Case {
    const char* text;
    const char* rest;
  };
  // A `+` is left over after `&dyn A`, a pointer's target and a function's return type, although
  // `Trait + Send` by itself is one type. `Vec<u8>>` takes a single `>` and leaves the other for
  // an enclosing list.
  const Case cases[] = {
      {"u8, u16", ", u16"},    {"Vec<u8>>", ">"}, {"&dyn A + B", "+ B"}, {"fn() -> A + B", "+ B"},
      {"*const A + B", "+ B"}, {"A = B", "= B"},  {"T: Copy", ": Copy"},
  };
  for (const auto& c : cases) {
    const TokenStream tokens = lex_columns(c.text);
    Cursor cur(tokens.view());
    auto r = parse_type(cur);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message();
    EXPECT_EQ(canonical_tokens(cur.rest()), c.rest) << c.text;
  }
}

// A trait object or `impl` type needs a trait among its bounds: lifetimes
// alone are no type, and fail at the first of them.
TEST(ParseType, AnObjectTypeNeedsATrait) {
  // A lifetime may come before or after the trait, as in `dyn 'a + Trait`. `Ref<'a, T>` is here
  // because a lifetime is valid as a generic argument, where it is not read as a type.
  for (const char* text : {"dyn Trait + 'a", "Box<dyn Trait + 'a>", "dyn 'a + Trait", "impl 'a + Trait", "Trait + 'a",
                           "(Trait) + 'a", "&'a (dyn Trait + 'a)", "Ref<'a, T>", "&'a dyn Trait"}) {
    auto r = parse_text<Type>(text, &parse_type);
    ASSERT_TRUE(r.ok()) << text << ": " << r.error().message();
    EXPECT_EQ(printed(*r), canon(text)) << text;
  }
  const char* const object = "at least one trait is required for an object type";
  const char* const impl = "at least one trait must be specified";
  // `impl` types get their own message; `dyn` types and bare lifetimes share the other. The span
  // marks the first lifetime even when more follow: in `dyn 'a + 'b` the quote is in column 4 and
  // `a` in column 5, giving 5 and 6. Nesting inside `Box<...>`, parentheses or a return type
  // changes the columns but not the message.
  const struct {
    const char* text;
    const char* message;
    Span at;  // the lifetime: columns of `'` and of its name, plus one
  } errors[] = {
      {"'a", object, {1, 2}},
      {"'a + 'b", object, {1, 2}},
      {"dyn 'a", object, {5, 6}},
      {"dyn 'a + 'b", object, {5, 6}},
      {"impl 'a", impl, {6, 7}},
      {"impl 'a + 'b", impl, {6, 7}},
      {"Box<dyn 'a>", object, {9, 10}},
      {"('a)", object, {2, 3}},
      {"&dyn 'a", object, {6, 7}},
      {"Vec<('a)>", object, {6, 7}},
      {"fn() -> impl 'a", impl, {14, 15}},
  };
  for (const auto& c : errors) {
    auto r = parse_text<Type>(c.text, &parse_type);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error().message(), c.message) << c.text;
    EXPECT_EQ(r.error().span(), c.at) << c.text;
  }
  // In a derive input too: rustc rejects the item, and so does the parser.
  auto input = parse_text<DeriveInput>("struct S<'a> { a: 'a }", &parse_derive_input);
  ASSERT_FALSE(input.ok());
  EXPECT_EQ(input.error().message(), object);
  // The error keeps its own position inside the larger item: the field type's quote is in column
  // 18 and its name in column 19.
  EXPECT_EQ(input.error().span(), (Span{19, 20}));
}

TEST(ParseType, InvisibleGroupIsAGroupType) {
  const TokenStream tokens = testing::invisible(lex_columns("Vec<u8>"));
  auto r = parse_all<Type>(tokens.view(), &parse_type);
  ASSERT_TRUE(r.ok()) << r.error().message();
  // The group is kept as a node of its own, and the `Vec<u8>` inside is reached through `elem()`.
  EXPECT_EQ(r->kind, K::Group);
  EXPECT_EQ(r->elem().kind, K::Path);
}

TEST(ParsePath, EqualityIsStructural) {
  // Uses `EXPECT_TRUE` because a fatal assertion cannot be used in a function that returns a
  // value. On failure it returns an empty path, so the remaining comparisons still run.
  auto path = [](const char* text) {
    auto r = parse_text<Path>(text, &parse_path);
    EXPECT_TRUE(r.ok()) << text;
    return r.ok() ? *r : Path{};
  };
  // The two texts put their tokens in different columns, so equality cannot depend on spans or
  // spacing. Arguments, a leading `::` and every segment do count.
  EXPECT_TRUE(path("a::b<T>") == path("a :: b < T >"));
  EXPECT_FALSE(path("a::b<T>") == path("a::b<U>"));
  EXPECT_FALSE(path("a::b") == path("::a::b"));
  EXPECT_FALSE(path("a::b") == path("a::c"));
  EXPECT_FALSE(path("a") == path("a<T>"));
  EXPECT_TRUE(path("x").is_ident("x"));
  // A path is a plain identifier only with one segment, no arguments and no leading `::`. Each of
  // these three breaks one condition and gets a null pointer.
  EXPECT_EQ(path("x<T>").get_ident(), nullptr);
  EXPECT_EQ(path("::x").get_ident(), nullptr);
  EXPECT_EQ(path("a::x").get_ident(), nullptr);
}

TEST(ParsePath, ModStylePathsTakeKeywordsAndNoArguments) {
  // `type` is accepted in the middle and `crate` at the end, places where an ordinary path would
  // not allow them.
  auto r = parse_text<Path>("self::type::crate", &parse_mod_style_path);
  ASSERT_TRUE(r.ok()) << r.error().message();
  EXPECT_EQ(r->segments.size(), 3u);
  EXPECT_FALSE(parse_text<Path>("a<T>", &parse_mod_style_path).ok());
  auto leading = parse_text<Path>("::a::b", &parse_mod_style_path);
  ASSERT_TRUE(leading.ok());
  EXPECT_TRUE(leading->leading_colon);
}

}  // namespace
}  // namespace feldane::syntax
