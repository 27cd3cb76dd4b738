//! feldane: attribute readers for procedural-macro authors.
