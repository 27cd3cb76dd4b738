// Items written by `macro_rules!`: the readers a macro derives report an
// error about a fragment in its attributes at the tokens its user wrote.
use feldane_probe::Probe;

macro_rules! probed {
    ($name:ident, $m:meta, $x:literal, $e:expr, $field:meta) => {
        #[derive(Probe)]
        #[probe($m, attempts = $x, prefix = $e)]
        struct $name {
            #[probe($field)]
            a: u8,
        }
    };
}

probed!(First, colr = "red", "many", 1 + 2, name(x));

fn main() {}

