//! Tests of the bridge, through the real engine.
