// SPDX-License-Identifier: MIT
// The C interface that the page's worker calls, exported from the WebAssembly module.
//
// A session is one program run: it owns the random state (seeded as verbalix-cli's
// --seed) and the modern style's paragraph state and carries both from one translation
// to the next, as consecutive jobs of the program do. Every call returns a status.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct vxweb_session vxweb_session;

enum vxweb_style { VXWEB_OLD_FASHIONED = 0, VXWEB_MODERN = 1 };

enum vxweb_status {
    VXWEB_OK = 0,
    VXWEB_NOT_ENOUGH_MEMORY = 1,
    VXWEB_IO_ERROR = 2,
    VXWEB_CANCELLED = 3,
    VXWEB_INVALID_ARGUMENT = 4,
};

// A time of day for the modern style's reseed: hundredths of a second since midnight
// (0 to 8639999), or VXWEB_REAL_CLOCK for the local time when the translation starts.
#define VXWEB_REAL_CLOCK (-1)

// A new run whose random state starts at seed; NULL when memory is short.
vxweb_session* vxweb_session_new(uint32_t seed);
void vxweb_session_free(vxweb_session* session);

// Translates in_len bytes at in (NULL is fine for none) in the given style, with LF line
// ends when lf_line_ends is not 0, else CR LF. On VXWEB_OK, *out holds the translation,
// *out_len bytes, kept in the session until vxweb_release_output, the session's next
// translation or its end; on any failure it is NULL and *out_len 0. The style and the
// clock are checked as the library checks them (VXWEB_INVALID_ARGUMENT).
//
// After each piece of input is read, the worker's vxweb_report_progress(done, total) is
// asked; when it returns 0 the translation stops with VXWEB_CANCELLED and the session is
// left as it was before the call, so that what follows does not depend on when.
int vxweb_translate(vxweb_session* session, int style, const uint8_t* in, size_t in_len,
                    int lf_line_ends, int32_t clock_hundredths, uint8_t** out, size_t* out_len);

// vxweb_translate of the input that the caller's vxweb_read_input gives, read while the
// translation goes on: the same bytes, the same *out.
int vxweb_translate_read(vxweb_session* session, int style, int lf_line_ends,
                         int32_t clock_hundredths, uint8_t** out, size_t* out_len);

// One span of the output that differs from the input, as byte offsets into both; an
// insertion has input_length 0 and stands before the input byte at input_offset. kind:
// 0 replaced (a word, a phrase, a letter's case), 1 inserted word (an interjection, an
// opener, a hedge), 2 inserted line (the disclaimer, a caveat, the blessing, a closing
// remark). Five 32-bit words, so that a worker reads them from HEAPU32.
typedef struct vxweb_change {
    uint32_t output_offset, output_length, input_offset, input_length, kind;
} vxweb_change;

// vxweb_translate, and where the output differs from the input: on VXWEB_OK, *changes
// (free it with vxweb_free) holds *change_count changes sorted by output_offset and not
// overlapping; outside them the output holds the input's bytes. The output is the same
// as vxweb_translate's. In every other case *changes is NULL and *change_count 0.
int vxweb_translate_with_changes(vxweb_session* session, int style, const uint8_t* in,
                                 size_t in_len, int lf_line_ends, int32_t clock_hundredths,
                                 uint8_t** out, size_t* out_len, vxweb_change** changes,
                                 size_t* change_count);

// Lets go of the session's last translation (*out of the call that gave it).
void vxweb_release_output(vxweb_session* session);

// Frees a list of changes.
void vxweb_free(void* block);

// The name of the style's output file ("OLDSTYLE.TMP", "MODERN.TMP"), as a static string;
// NULL for an invalid style.
const char* vxweb_output_name(int style);

// The message the desktop program shows for a status ("" for VXWEB_OK), as a static
// string.
const char* vxweb_strerror(int status);

// Supplied by the caller of vxweb_translate_read: copies up to size bytes of the input to
// buffer and returns their number, 0 at its end, or a negative errno value. It never
// waits: each read but the first follows a vxweb_report_progress, which can wait until
// more input is there.
long vxweb_read_input(char* buffer, size_t size);

// Supplied by the caller: the progress of the running translation; 0 cancels it. It may
// let the caller's event loop run before it returns.
int vxweb_report_progress(size_t done, size_t total);

#ifdef __cplusplus
}
#endif
