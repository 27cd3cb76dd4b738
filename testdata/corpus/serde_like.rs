//! Public types in the style of a serialization framework.

#[derive(Clone, Debug, PartialEq)]
pub enum Value {
    Null,
    Bool(bool),
    Number(Number),
    String(String),
    Array(Vec<Value>),
    Object(Map<String, Value>),
}

#[derive(Serialize, Deserialize)]
#[serde(rename_all = "camelCase", deny_unknown_fields)]
pub struct Config {
    #[serde(default)]
    pub name: String,
    #[serde(rename = "type", skip_serializing_if = "Option::is_none")]
    pub kind: Option<String>,
    #[serde(with = "humantime_serde")]
    pub timeout: std::time::Duration,
    #[serde(flatten)]
    pub extra: std::collections::BTreeMap<String, Value>,
}

#[derive(Serialize)]
#[serde(tag = "type", content = "data")]
pub enum Message<'a> {
    Request { id: u64, method: &'a str, params: Option<&'a RawValue> },
    Response { id: u64, result: Box<RawValue> },
    #[serde(other)]
    Unknown,
}

pub struct Deserializer<R> {
    read: R,
    scratch: Vec<u8>,
    remaining_depth: u8,
}

pub struct Error {
    err: Box<ErrorImpl>,
}

pub enum Unexpected<'a> {
    Bool(bool),
    Unsigned(u64),
    Signed(i64),
    Float(f64),
    Char(char),
    Str(&'a str),
    Bytes(&'a [u8]),
    Unit,
    Option,
    NewtypeStruct,
    Seq,
    Map,
    Enum,
    UnitVariant,
    NewtypeVariant,
    TupleVariant,
    StructVariant,
    Other(&'a str),
}

pub struct MapAccessDeserializer<A> {
    map: A,
}

pub struct SeqDeserializer<I, E>
where
    I: Iterator,
{
    iter: core::iter::Fuse<I>,
    count: usize,
    marker: PhantomData<E>,
}

#[derive(Copy, Clone)]
pub struct Impossible<Ok, Error> {
    void: Void,
    ok: PhantomData<Ok>,
    error: PhantomData<Error>,
}
