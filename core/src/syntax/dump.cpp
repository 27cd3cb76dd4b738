// The line-oriented description of a derive input, and short renderings of
// single nodes.
#include "syntax/dump.hpp"

#include <string_view>

#include "syntax/printer.hpp"

namespace feldane::syntax {

namespace {

// Renders a derive input as indented text by walking the syntax tree depth first. `debug_dump`
// drives one `Dumper`, whose methods append to a single string through `line`, a node's own line
// coming before those of its parts. `path`, `arg`, `type` and `bound` call one another, so the
// depth of the text follows the nesting of the input. Token text in the dump goes through
// `canonical_tokens`, while the short renderings at the end use `print_tokens` or return a
// literal's text.
std::string canon(const TokenStream& t) { return canonical_tokens(t.view()); }

// Goes through `to_tokens`, so it also serves nodes that keep no tokens of their own, such as
// `Lifetime` and `Attribute`.
template <class Node>
std::string canon_node(const Node& n) {
  TokenStream t;
  n.to_tokens(t);
  return canonical_tokens(t.view());
}

// Without a `default`, a compiler can warn when a new kind has no name here; the final return
// covers a value outside the enumerators.
std::string_view type_kind_name(Type::Kind k) {
  switch (k) {
    case Type::Kind::Array:
      return "Array";
    case Type::Kind::BareFn:
      return "BareFn";
    case Type::Kind::Group:
      return "Group";
    case Type::Kind::ImplTrait:
      return "ImplTrait";
    case Type::Kind::Infer:
      return "Infer";
    case Type::Kind::Macro:
      return "Macro";
    case Type::Kind::Never:
      return "Never";
    case Type::Kind::Paren:
      return "Paren";
    case Type::Kind::Path:
      return "Path";
    case Type::Kind::Ptr:
      return "Ptr";
    case Type::Kind::Reference:
      return "Reference";
    case Type::Kind::Slice:
      return "Slice";
    case Type::Kind::TraitObject:
      return "TraitObject";
    case Type::Kind::Tuple:
      return "Tuple";
    case Type::Kind::Verbatim:
      return "Verbatim";
  }
  return "Verbatim";
}

std::string_view arg_kind_name(GenericArgument::Kind k) {
  switch (k) {
    case GenericArgument::Kind::Lifetime:
      return "Lifetime";
    case GenericArgument::Kind::Type:
      return "Type";
    case GenericArgument::Kind::Const:
      return "Const";
    case GenericArgument::Kind::AssocType:
      return "AssocType";
    case GenericArgument::Kind::AssocConst:
      return "AssocConst";
    case GenericArgument::Kind::Constraint:
      return "Constraint";
  }
  return "Type";
}

// Callers pass the indent down as an argument, so no method has to restore a level when it
// returns.
class Dumper {
 public:
  std::string take() { return std::move(out_); }

  // A level is two spaces, and the space before `tokens` appears only when there are some: level 2
  // with `vis inherited` gives four spaces, the words and a newline. Both views are copied before
  // the return, so callers may pass temporaries.
  void line(int indent, std::string_view head, std::string_view tokens = {}) {
    out_.append(static_cast<std::size_t>(indent) * 2, ' ');
    out_ += head;
    if (!tokens.empty()) {
      out_ += ' ';
      out_ += tokens;
    }
    out_ += '\n';
  }

  // Shows the attribute whole, then its parts. `#[a(b)]` gives an `attr list` line and, one level
  // deeper, the path `a` and the tokens `b`, since `list_tokens` leaves out the delimiters.
  void attrs(int indent, const Vec<Attribute>& attrs) {
    for (const Attribute& a : attrs) {
      const Meta& m = a.meta;
      const char* kind = m.kind == Meta::Kind::Path   ? "attr path"
                         : m.kind == Meta::Kind::List ? "attr list"
                                                      : "attr name_value";
      line(indent, kind, canon_node(a));
      line(indent + 1, "path", canon_node(m.path));
      if (m.kind == Meta::Kind::List) line(indent + 1, "tokens", canon(m.list_tokens));
      if (m.kind == Meta::Kind::NameValue && m.value) {
        line(indent + 1, std::string("value ") + std::string((*m.value)->kind_word()), canon_node(**m.value));
      }
    }
  }

  void vis(int indent, const Visibility& v) {
    const char* kind = v.kind == Visibility::Kind::Public       ? "vis public"
                       : v.kind == Visibility::Kind::Restricted ? "vis restricted"
                                                                : "vis inherited";
    line(indent, kind, canon(v.tokens));
  }

  // With the path at level 2, a segment is at 3, its `angle` or `paren` line at 4 and each
  // argument at 5; the type inside an angle argument is then at 6.
  void path(int indent, const Path& p) {
    line(indent, "path", canon_node(p));
    for (const PathSegment& s : p.segments) {
      line(indent + 1, "segment", s.ident.text);
      // The arguments are a union, so `angle` and `paren` may be read only under their own kind.
      switch (s.arguments.kind) {
        case PathArguments::Kind::None:
          break;
        case PathArguments::Kind::AngleBracketed:
          line(indent + 2, s.arguments.angle.turbofish ? "angle turbofish" : "angle");
          for (const GenericArgument& a : s.arguments.angle.args) arg(indent + 3, a);
          break;
        case PathArguments::Kind::Parenthesized:
          line(indent + 2, "paren");
          for (const Type& t : s.arguments.paren.inputs) type(indent + 3, t);
          if (s.arguments.paren.output) {
            line(indent + 3, "output");
            type(indent + 4, **s.arguments.paren.output);
          }
          break;
      }
    }
  }

  // The name in `Item = T`, `N = 3` or `Item: Bound` gets no line of its own; it shows only in the
  // argument's tokens.
  void arg(int indent, const GenericArgument& a) {
    line(indent, std::string("arg ") + std::string(arg_kind_name(a.kind)), canonical_tokens(a.written()));
    if (a.ty) type(indent + 1, *a.ty);
    for (const TypeParamBound& b : a.bounds) bound(indent + 1, b);
  }

  void bound(int indent, const TypeParamBound& b) {
    const char* kind = b.kind == TypeParamBound::Kind::Trait      ? "bound trait"
                       : b.kind == TypeParamBound::Kind::Lifetime ? "bound lifetime"
                                                                  : "bound verbatim";
    line(indent, kind, canon_node(b));
    // `maybe`, `paren` and `path` have meaning for trait bounds alone; the line above is all there
    // is to say of the other kinds.
    if (b.kind != TypeParamBound::Kind::Trait) return;
    if (b.maybe) line(indent + 1, "maybe");
    if (b.paren) line(indent + 1, "paren");
    path(indent + 1, b.path);
  }

  // Reads `written()` because `tokens` is empty for a plain path type. An array's length and a
  // macro's input have no line of their own and appear only in this first one.
  void type(int indent, const Type& t) {
    line(indent, std::string("type ") + std::string(type_kind_name(t.kind)), canonical_tokens(t.written()));
    const int in = indent + 1;
    switch (t.kind) {
      case Type::Kind::Path:
        if (t.qself) {
          // The number is how many leading segments of the path belong to the trait: 1 for `<T as
          // Trait>::X`, 0 without `as`.
          line(in, "qself", std::to_string(t.qself->position));
          type(in + 1, *t.qself->ty);
        }
        path(in, t.path);
        break;
      case Type::Kind::Macro:
        path(in, t.path);
        break;
      case Type::Kind::Reference:
        if (t.lifetime) line(in, "lifetime", canon_node(*t.lifetime));
        if (t.mutability) line(in, "mut");
        type(in, t.elem());
        break;
      case Type::Kind::Ptr:
        line(in, t.mutability ? "mut" : "const");
        type(in, t.elem());
        break;
      case Type::Kind::Array:
      case Type::Kind::Slice:
      case Type::Kind::Paren:
      case Type::Kind::Group:
      case Type::Kind::Tuple:
        for (const Type& e : t.elems) type(in, e);
        break;
      case Type::Kind::BareFn:
        // `bare_fn` is dereferenced without a test, so whoever makes a type of this kind must set
        // it.
        for (const BareFnArg& a : t.bare_fn->inputs) {
          // A parameter without a name prints as `-`: `fn(u8)` gives `input -` with the type one
          // level deeper.
          line(in, "input", a.name ? std::string_view(a.name->text) : std::string_view("-"));
          type(in + 1, *a.ty);
        }
        if (t.bare_fn->output) {
          line(in, "output");
          type(in + 1, **t.bare_fn->output);
        }
        break;
      case Type::Kind::ImplTrait:
      case Type::Kind::TraitObject:
        for (const TypeParamBound& b : t.bounds) bound(in, b);
        break;
      case Type::Kind::Infer:
      case Type::Kind::Never:
      case Type::Kind::Verbatim:
        break;
    }
  }

  void generics(int indent, const Generics& g) {
    for (const GenericParam& p : g.params) {
      // Only the union member that `kind` names exists, so each case must keep to its own.
      switch (p.kind) {
        case GenericParam::Kind::Lifetime:
          line(indent, "generic lifetime", canon_node(p.lifetime.lifetime));
          attrs(indent + 1, p.lifetime.attrs);
          for (const Lifetime& l : p.lifetime.bounds) line(indent + 1, "bound lifetime", canon_node(l));
          break;
        case GenericParam::Kind::Type:
          line(indent, "generic type", p.type.ident.text);
          attrs(indent + 1, p.type.attrs);
          for (const TypeParamBound& b : p.type.bounds) bound(indent + 1, b);
          if (p.type.default_type) {
            line(indent + 1, "default");
            type(indent + 2, *p.type.default_type);
          }
          break;
        case GenericParam::Kind::Const:
          line(indent, "generic const", p.konst.ident.text);
          attrs(indent + 1, p.konst.attrs);
          type(indent + 1, p.konst.ty);
          if (p.konst.default_value) {
            line(indent + 1, std::string("default ") + std::string(p.konst.default_value->kind_word()),
                 canon_node(*p.konst.default_value));
          }
          break;
      }
    }
    // Predicates sit at the same indent as the parameters, told apart by the `where` in their
    // heads.
    if (!g.where_clause) return;
    for (const WherePredicate& w : g.where_clause->predicates) {
      if (w.kind == WherePredicate::Kind::Lifetime) {
        line(indent, "where lifetime", canon(w.tokens));
        line(indent + 1, "lifetime", canon_node(w.lifetime));
        for (const Lifetime& l : w.lifetime_bounds) line(indent + 1, "bound lifetime", canon_node(l));
      } else {
        line(indent, "where type", canon(w.tokens));
        type(indent + 1, w.bounded_ty);
        for (const TypeParamBound& b : w.bounds) bound(indent + 1, b);
      }
    }
  }

  void fields(int indent, const Fields& f) {
    const char* kind = f.kind == Fields::Kind::Named     ? "fields named"
                       : f.kind == Fields::Kind::Unnamed ? "fields unnamed"
                                                         : "fields unit";
    line(indent, kind);
    for (std::size_t i = 0; i < f.fields.size(); ++i) {
      const Field& field = f.fields[i];
      // Field lines are level with the `fields` line. A tuple field has no name and takes its
      // position, so `(u8, u16)` gives `field 0` and `field 1`.
      line(indent, "field", field.ident ? field.ident->text : std::to_string(i));
      attrs(indent + 1, field.attrs);
      vis(indent + 1, field.vis);
      type(indent + 1, field.ty);
    }
  }

  void variant(int indent, const Variant& v) {
    line(indent, "variant", v.ident.text);
    attrs(indent + 1, v.attrs);
    fields(indent + 1, v.fields);
    // Only a discriminant written in the source is shown; no value is worked out for the other
    // variants.
    if (v.discriminant) {
      line(indent + 1, std::string("discriminant ") + std::string(v.discriminant->kind_word()),
           canon_node(*v.discriminant));
    }
  }

 private:
  std::string out_;
};

}  // namespace

// The item's name is at level 0 and all else at level 1 or deeper. A struct and a union both keep
// their fields in `data.fields`, while an enum's are reached through its variants.
std::string debug_dump(const DeriveInput& input) {
  Dumper d;
  d.line(0, "item", input.ident.text);
  d.attrs(1, input.attrs);
  d.vis(1, input.vis);
  d.generics(1, input.generics);
  switch (input.data.kind) {
    case Data::Kind::Struct:
      d.line(1, "data struct");
      d.fields(1, input.data.fields);
      break;
    case Data::Kind::Union:
      d.line(1, "data union");
      d.fields(1, input.data.fields);
      break;
    case Data::Kind::Enum:
      d.line(1, "data enum");
      for (const Variant& v : input.data.variants) d.variant(1, v);
      break;
  }
  return d.take();
}

std::string debug_meta(const Meta& meta) {
  TokenStream t;
  meta.to_tokens(t);
  return print_tokens(t.view());
}

// The source text is not decoded: a string keeps its quotes and escapes.
std::string debug_lit(const Lit& lit) { return lit.repr; }

// Rendered with `print_tokens`, so the text need not match the `bound` lines of the dump, which
// use `canonical_tokens`.
std::string debug_bound(const TypeParamBound& bound) {
  TokenStream t;
  bound.to_tokens(t);
  return print_tokens(t.view());
}

}  // namespace feldane::syntax
