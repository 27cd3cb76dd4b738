// `FELDANE_ALWAYS_INLINE`, for the few one-line accessors that hot loops
// call: the engine's debug builds (`-Og`) inline nothing without it.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define FELDANE_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define FELDANE_ALWAYS_INLINE inline
#endif
