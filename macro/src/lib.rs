//! The derive macros of feldane.
