/* The engine's C entry points, called by the Rust macro crate. Token
 * streams travel in the wire format described in bridge/wire.hpp.
 *
 * Every entry writes a buffer allocated by the engine into `*out` and
 * returns a status; the caller releases the buffer with `feldane_free`
 * whatever the status (a null buffer is fine to free). On FELDANE_OK the
 * buffer holds the result; on any other status it holds a UTF-8 message
 * (the buffer may be null when even the message could not be allocated).
 * No exception leaves an entry. The entries keep no state and may run on
 * several threads at once. */
#ifndef FELDANE_BRIDGE_C_API_H
#define FELDANE_BRIDGE_C_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FeldaneBuffer {
  uint8_t* data;
  size_t len;
} FeldaneBuffer;

enum {
  /* The result is in the buffer. */
  FELDANE_OK = 0,
  /* The engine stopped the derive; the buffer holds the stop message. */
  FELDANE_STOP = 1,
  /* The input was rejected (malformed wire buffer, unknown derive). */
  FELDANE_BAD_INPUT = 2,
  /* An internal fault (out of memory, an unexpected exception). */
  FELDANE_INTERNAL = 3,
  /* feldane_debug_parse only: the item does not parse; the buffer holds the
   * parser's messages, one a line. */
  FELDANE_PARSE_ERROR = 4
};

/* Expands derive number `kind` (1 FromMeta, 2 FromMetaItem,
 * 3 FromAttributes, 4 FromDeriveInput, 5 FromField, 6 FromTypeParam,
 * 7 FromVariant) on the item in `input`. On FELDANE_OK the buffer holds the
 * expansion in the wire format's compact form, with the span count of the
 * input. */
int32_t feldane_expand(uint32_t kind, const uint8_t* input, size_t input_len, FeldaneBuffer* out);

/* Parses the item in `input` as a derive input and, on FELDANE_OK, returns
 * the engine's line-oriented description of it as UTF-8 text. For tests of
 * the parser against another one. */
int32_t feldane_debug_parse(const uint8_t* input, size_t input_len, FeldaneBuffer* out);

/* Decodes `input` and encodes the tokens again, unchanged, in the form they
 * came in. For tests of the wire format in both directions. */
int32_t feldane_roundtrip(const uint8_t* input, size_t input_len, FeldaneBuffer* out);

/* Releases a buffer written by one of the entries. */
void feldane_free(FeldaneBuffer buffer);

#ifdef __cplusplus
}
#endif

#endif
