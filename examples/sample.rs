//! The options of a procedural macro, `#[retry(...)]`, read with feldane.
//! `scripts/expand-sample` shows what the derives below expand to.

use feldane::util::Flag;
use feldane::FromMeta;

/// `#[retry(attempts = 3, backoff(exponential(base = 2)), verbose)]`
#[derive(Debug, FromMeta)]
struct RetryOptions {
    /// How many times to try before giving up.
    attempts: u32,
    /// Milliseconds to wait before the first retry.
    #[feldane(default = "default_delay")]
    delay_ms: u64,
    #[feldane(default)]
    backoff: Backoff,
    /// Error types worth a retry: `on(Timeout, Unavailable)`.
    #[feldane(default, rename = "on")]
    retry_on: feldane::util::PathList,
    verbose: Flag,
}

mod backoff {
    /// How the wait grows between attempts.
    #[derive(Debug, Default, feldane::FromMeta)]
    #[feldane(rename_all = "snake_case")]
    pub enum Backoff {
        #[default]
        Fixed,
        Linear { step_ms: u64 },
        Exponential {
            base: u32,
            #[feldane(default)]
            max_ms: Option<u64>,
        },
    }
}

use backoff::Backoff;

fn default_delay() -> u64 {
    100
}
