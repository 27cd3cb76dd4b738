//! Collects errors so that a reader can go on after a failure and report
//! every problem at once.

use super::{Error, Result};

/// A collector of [`Error`]s.
///
/// A reader records each failure with [`push`](Self::push) or
/// [`handle`](Self::handle), goes on with the rest of its input, and ends
/// with exactly one of [`finish`](Self::finish),
/// [`finish_with`](Self::finish_with) or [`into_inner`](Self::into_inner).
///
/// ```
/// use feldane::{Error, Result};
///
/// fn read_all(values: &[&str]) -> Result<Vec<u8>> {
///     let mut errors = Error::accumulator();
///     let numbers = values
///         .iter()
///         .filter_map(|v| errors.handle(v.parse::<u8>().map_err(Error::custom)))
///         .collect();
///     errors.finish_with(numbers)
/// }
///
/// assert_eq!(read_all(&["1", "2"]).unwrap(), vec![1, 2]);
/// assert_eq!(read_all(&["1", "x", "y"]).unwrap_err().len(), 2);
/// ```
///
/// # Panics
///
/// Dropping an accumulator that was not finished panics, so that no error is
/// lost silently; while the thread is already unwinding it does not.
#[derive(Debug)]
#[must_use = "an accumulator must be finished, or it panics when dropped"]
pub struct Accumulator(Option<Vec<Error>>);

impl Accumulator {
    fn errors(&mut self) -> &mut Vec<Error> {
        match &mut self.0 {
            Some(errors) => errors,
            None => panic!("feldane internal error: Accumulator accessed after defuse"),
        }
    }

    /// Records an error.
    pub fn push(&mut self, error: Error) {
        self.errors().push(error);
    }

    /// Returns the value of a successful result; records the error of a
    /// failed one and returns `None`.
    pub fn handle<T>(&mut self, result: Result<T>) -> Option<T> {
        match result {
            Ok(value) => Some(value),
            Err(error) => {
                self.push(error);
                None
            }
        }
    }

    /// The errors recorded so far, in order. Finishes the accumulator.
    pub fn into_inner(mut self) -> Vec<Error> {
        self.0.take().unwrap_or_default()
    }

    /// Succeeds when nothing was recorded; otherwise fails with every
    /// recorded error (see [`finish_with`](Self::finish_with)).
    pub fn finish(self) -> Result<()> {
        self.finish_with(())
    }

    /// Returns `success` when nothing was recorded; otherwise drops it and
    /// fails with the recorded errors: a single one unchanged, several as one
    /// bundle in the order they were recorded.
    pub fn finish_with<T>(self, success: T) -> Result<T> {
        let errors = self.into_inner();
        if errors.is_empty() {
            Ok(success)
        } else {
            Err(Error::multiple(errors))
        }
    }
}

impl Default for Accumulator {
    fn default() -> Self {
        Accumulator(Some(Vec::new()))
    }
}

impl Extend<Error> for Accumulator {
    fn extend<I: IntoIterator<Item = Error>>(&mut self, errors: I) {
        self.errors().extend(errors);
    }
}

impl Drop for Accumulator {
    fn drop(&mut self) {
        if std::thread::panicking() {
            return;
        }
        if let Some(errors) = &self.0 {
            if errors.is_empty() {
                panic!("feldane::error::Accumulator dropped without being finished");
            }
            panic!(
                "feldane::error::Accumulator dropped without being finished. {} errors were lost.",
                errors.len()
            );
        }
    }
}
