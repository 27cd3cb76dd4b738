// Mistakes in the options of the attribute-reading derives: each is
// reported at the tokens that are wrong, and every mistake of a stage at
// once.
use feldane::{FromAttributes, FromDeriveInput, FromField, FromTypeParam, FromVariant};

// ---- forwarded attributes and the `attrs` field

#[derive(FromDeriveInput)]
struct AttrsWithoutForwarding {
    attrs: Vec<syn::Attribute>,
}

#[derive(FromField)]
#[feldane(forward_attrs)]
struct AttrsWithTwice {
    #[feldane(with = a, with = b)]
    attrs: Vec<syn::Attribute>,
}

#[derive(FromVariant)]
#[feldane(forward_attrs)]
struct AttrsMisspeltWith {
    #[feldane(wiht = a, other)]
    attrs: Vec<syn::Attribute>,
}

// A field named `ident` is not read: its helper attribute is ignored.
#[derive(FromTypeParam)]
#[feldane(attributes(my_attr))]
struct IdentAttributeIgnored {
    #[feldane(anything_at_all)]
    ident: syn::Ident,
}

// `default` after `from_ident` is a duplicate; before it, it is replaced.
#[derive(FromDeriveInput)]
#[feldane(from_ident, default)]
struct DefaultAfterFromIdent {
    ident: syn::Ident,
}

#[derive(FromDeriveInput)]
#[feldane(default = make, from_ident)]
struct DefaultBeforeFromIdent {
    ident: syn::Ident,
}

impl From<syn::Ident> for DefaultBeforeFromIdent {
    fn from(ident: syn::Ident) -> Self {
        DefaultBeforeFromIdent { ident }
    }
}

// ---- shapes

#[derive(FromDeriveInput)]
#[feldane(supports(struct_named, enum_nope, other_word))]
struct UnknownInputShape {}

#[derive(FromDeriveInput)]
#[feldane(supports(nonsense))]
struct UnprefixedInputShape {}

#[derive(FromDeriveInput)]
#[feldane(supports("struct_named"))]
struct LiteralInputShape {}

#[derive(FromVariant)]
#[feldane(supports(named, Unit, struct_unit, "tuple"))]
struct BadVariantShapes {}

#[derive(FromField)]
#[feldane(supports(named))]
struct FieldsHaveNoShapes {}

// ---- items the derives do not take

#[derive(FromDeriveInput)]
enum EnumInput {
    A,
    B(u8),
}

#[derive(FromTypeParam)]
enum EnumParam {
    A,
}

#[derive(FromField)]
enum NoVariants {}

// Fields without names have nothing to be read into; only a newtype of a
// derive that hands the node to its inner type is taken.
#[derive(FromDeriveInput)]
struct TupleInput(u8, u8);

#[derive(FromField)]
#[feldane(attributes(my_attr))]
struct NewtypeField(u8);

#[derive(FromAttributes)]
#[feldane(attributes(my_attr))]
struct TupleAttributes(u8, u8);

#[derive(FromDeriveInput)]
struct NewtypeInput(syn::DeriveInput);

#[derive(FromVariant)]
union UnionVariant {
    a: u8,
}

// ---- FromAttributes

#[derive(FromAttributes)]
struct CollectsNothing {
    a: Option<u8>,
}

#[derive(FromAttributes)]
#[feldane(attributes())]
struct EmptyAttributes {
    a: Option<u8>,
}

#[derive(FromAttributes)]
struct TwoFieldTuple(u8, u8);

// Only the bad keyword: the missing names are looked at last.
#[derive(FromAttributes)]
#[feldane(unknown_keyword)]
struct BadKeywordFirst {}

#[derive(FromAttributes)]
#[feldane(attributes(my_attr))]
struct NoIdentToGive {
    ident: syn::Ident,
}

// A newtype needs no names.
#[derive(FromAttributes)]
struct Newtype(Vec<syn::Attribute>);

fn make() -> DefaultBeforeFromIdent {
    unreachable!()
}

fn main() {}
