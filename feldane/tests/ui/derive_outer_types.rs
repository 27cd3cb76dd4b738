// Type errors in the code the attribute-reading derives generate are
// reported at the user's tokens that cause them.
use feldane::ast::Data;
use feldane::{FromDeriveInput, FromField, FromVariant, Result};

// A `with` function for the forwarded attributes of the wrong type: at the
// function.
fn wrong_attrs(_: &[syn::Attribute]) -> Result<Vec<syn::Attribute>> {
    Ok(vec![])
}

#[derive(FromField)]
#[feldane(forward_attrs)]
struct WrongAttrsFunction {
    #[feldane(with = wrong_attrs)]
    attrs: Vec<syn::Attribute>,
}

// A body that the `data` field's type cannot be read from: at the field.
#[derive(FromDeriveInput)]
struct UnreadableData {
    data: u8,
}

// A `with` function for the body of the wrong type: at the function.
fn wrong_data(_: syn::Data) -> Result<u8> {
    Ok(0)
}

#[derive(FromDeriveInput)]
struct WrongDataFunction {
    #[feldane(with = wrong_data)]
    data: u8,
}

// A parameter that only the body mentions gets no bound of its own.
#[derive(FromDeriveInput)]
struct UnboundBody<F> {
    data: Data<(), F>,
}

// A readable field whose type has no reader: at the type.
struct NoReader;

#[derive(FromVariant)]
#[feldane(attributes(my_attr))]
struct UnreadableOption {
    value: NoReader,
}

fn main() {}
