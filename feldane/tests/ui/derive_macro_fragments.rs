// Items written by `macro_rules!`: an error about the tokens of a fragment
// points at those tokens where the macro's user wrote them.
use feldane::{FromDeriveInput, FromMeta};

macro_rules! keyword {
    ($name:ident, $m:meta) => {
        #[derive(FromMeta)]
        struct $name {
            #[feldane($m)]
            a: u8,
        }
    };
}

keyword!(Value, rename = 1);
keyword!(Unknown, unknown_keyword);
keyword!(Twice, rename(a, b));

macro_rules! value {
    ($x:literal, $p:path, $e:expr) => {
        #[derive(FromMeta)]
        #[feldane(rename_all = $x)]
        struct Values {
            #[feldane(default = $p, with = $e)]
            a: u8,
        }
    };
}

value!("Snake", a::b, 1 + 2);

macro_rules! adjacent {
    ($a:meta, $b:meta) => {
        #[derive(FromMeta)]
        struct Adjacent {
            #[feldane($a $b)]
            a: u8,
        }
    };
}

adjacent!(default, rename = "b");

macro_rules! attributes {
    ($p:path, $i:ident) => {
        #[derive(FromDeriveInput)]
        #[feldane(attributes($p), supports($i))]
        struct Attributes {}
    };
}

attributes!(a::b, no_such_shape);

fn main() {}
