/* SPDX-License-Identifier: MIT */
/* libverbalix: the joke translator through a C interface, for C and every language's FFI.
 *
 *     vx_session *session = vx_session_new(42);
 *     char *out;
 *     size_t out_len;
 *     vx_status status = vx_translate(session, VX_STYLE_OLD, "It was late.\n", 13, NULL,
 *                                     &out, &out_len);
 *     if (status == VX_OK) { fwrite(out, 1, out_len, stdout); vx_free(out); }
 *     else fprintf(stderr, "%s\n", vx_session_message(session));
 *     vx_session_free(session);
 *
 * A session is one run of verbalix-cli: the random state (seeded as --seed) and the modern
 * style's paragraph state carry over from one translation to the next. Every call that
 * can fail returns a vx_status; nothing is thrown across this interface. Sessions share
 * nothing: one per thread, or the caller's lock around a shared one. A session runs one
 * call at a time: a call while another runs (from one of its callbacks, or from another
 * thread) returns VX_INVALID_ARGUMENT at once, and the session's message and errno stay
 * those of the running call.
 *
 * A translation can be followed and cancelled with a progress callback (VX_PROGRESS). A
 * cancelled translation returns VX_CANCELLED and leaves the session exactly as it was
 * before the call, so that the next translation gives what it would have given without
 * it; it gives no output, writes no more to a write callback, and removes the output file
 * of a file job. */
#ifndef VERBALIX_VERBALIX_H
#define VERBALIX_VERBALIX_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VX_API __attribute__((visibility("default")))

/* The result of every call; vx_strerror gives its documented message. */
typedef enum vx_status {
    VX_OK = 0,
    VX_FILE_NOT_FOUND = 1,          /* "File not found": the input cannot be read */
    VX_CANNOT_OPEN_OUTPUT = 2,      /* "Cannot open output file": refused or not creatable */
    VX_NOT_ENOUGH_MEMORY = 3,       /* "Not enough memory": too little memory to go on */
    VX_IO_ERROR = 4,                /* "Input/Output error": a read or write failed */
    VX_VIEWER_NOT_FOUND = 5,        /* no viewer program could be started */
    VX_INVALID_ARGUMENT = 6,        /* a null pointer, a bad style or option, a busy session */
    VX_CANCELLED = 7,               /* "Cancelled": on the progress callback's word */
    VX_STATUS_MAX_ENUM = 0x7FFFFFFF /* not a status: keeps the type as wide as an int */
} vx_status;

typedef enum vx_style {
    VX_STYLE_OLD = 0,              /* old-fashioned; output file OLDSTYLE.TMP */
    VX_STYLE_MODERN = 1,           /* modern; output file MODERN.TMP */
    VX_STYLE_MAX_ENUM = 0x7FFFFFFF /* not a style: keeps the type as wide as an int */
} vx_style;

/* vx_options.flags */
#define VX_LF 1u          /* end output lines with LF instead of CR LF */
#define VX_FIXED_CLOCK 2u /* seed modern translations from clock, not the real time */
#define VX_PROGRESS 4u    /* report to progress, which may cancel the translation */

/* The total of a progress report when the input's size is not known (a stream). */
#define VX_SIZE_UNKNOWN UINT64_MAX
/* What a progress callback returns. */
#define VX_GO_ON 1
#define VX_CANCEL 0

/* Told how far a translation has read: done bytes of input so far, of total (the size of
 * a text in memory or a regular file, else VX_SIZE_UNKNOWN). Called after each refill of
 * the input (every 64 KiB) and again whenever a signal interrupts a read, write or open
 * that waits (a pipe, a terminal, a FIFO's other end), so that a signal handler that sets
 * a flag can cancel a blocked translation. Returns VX_GO_ON, or VX_CANCEL to cancel. It
 * must not call this library with the session it reports on. */
typedef int (*vx_progress_fn)(void* context, uint64_t done, uint64_t total);

/* How one translation writes; NULL stands for all defaults (CR LF, the real clock, no
 * progress). A field is read only when its flag is set. */
typedef struct vx_options {
    unsigned flags;
    int hour, minute, second, hundredths; /* VX_FIXED_CLOCK: 0..23, 0..59, 0..59, 0..99 */
    vx_progress_fn progress;              /* VX_PROGRESS: not NULL */
    void* progress_context;               /* VX_PROGRESS: passed to progress */
} vx_options;

/* What kind of change a span of the output is. */
typedef enum vx_change_kind {
    VX_CHANGE_REPLACED = 0,      /* input text gave way to other text: a word, a phrase, a case */
    VX_CHANGE_INSERTED_WORD = 1, /* put in within a line: an interjection, an opener, a hedge */
    VX_CHANGE_INSERTED_LINE = 2, /* whole lines of the translator's own, with their line ends:
                                  * the disclaimer, a caveat, the blessing, a closing remark */
    VX_CHANGE_KIND_MAX_ENUM = 0x7FFFFFFF /* not a kind: keeps the type as wide as an int */
} vx_change_kind;

/* One span of the output that differs from the input, with the input span it stands for, as
 * byte offsets into both. An insertion has input_length 0 and stands before the input byte
 * at input_offset. */
typedef struct vx_change {
    size_t output_offset, output_length;
    size_t input_offset, input_length;
    vx_change_kind kind;
} vx_change;

typedef struct vx_session vx_session;

/* Gives up to size bytes into buffer: the number given, 0 at the end of the input, or a
 * negative errno value for a failed read (-ECANCELED cancels the translation). */
typedef long (*vx_read_fn)(void* context, char* buffer, size_t size);
/* Takes all size bytes: 0 when done, otherwise an errno value for the failure (ECANCELED
 * cancels the translation). */
typedef int (*vx_write_fn)(void* context, const char* data, size_t size);

/* A new session with the random state seed (0 is the program's default); NULL when there
 * is no memory for it. */
VX_API vx_session* vx_session_new(uint32_t seed);
/* Ends a session; NULL is ignored. */
VX_API void vx_session_free(vx_session* session);

/* Translates in_len bytes at in (in may be NULL when in_len is 0). On VX_OK, *out is a new
 * buffer of *out_len bytes, NUL-terminated for convenience, to be released with vx_free;
 * on failure *out is NULL and *out_len 0. */
VX_API vx_status vx_translate(vx_session* session, vx_style style, const char* in, size_t in_len,
                              const vx_options* options, char** out, size_t* out_len);
/* vx_translate, and where the output differs from the input: on VX_OK, *changes is a new
 * array of *change_count changes (release with vx_free; NULL when there are none), sorted by
 * output_offset and not overlapping; outside them the output holds the input's bytes. On
 * failure *changes is NULL and *change_count 0. The bytes are those vx_translate gives. */
VX_API vx_status vx_translate_with_changes(vx_session* session, vx_style style, const char* in,
                                           size_t in_len, const vx_options* options, char** out,
                                           size_t* out_len, vx_change** changes,
                                           size_t* change_count);
/* Releases a buffer returned by this library; NULL is ignored. */
VX_API void vx_free(void* buffer);

/* The same bytes from read to write, in memory that does not grow with the input. Output
 * reaches write in blocks of up to 64 KiB and at the end. */
VX_API vx_status vx_translate_stream(vx_session* session, vx_style style, vx_read_fn read,
                                     void* read_context, vx_write_fn write, void* write_context,
                                     const vx_options* options);

/* A file job, as `verbalix-cli FILE`: translates input_path into OLDSTYLE.TMP or
 * MODERN.TMP beside it, or into output_path unless that is NULL or empty, with the same
 * refusals (the input itself, a symlink, a directory...). When out_path is not NULL it
 * receives the path written (release with vx_free), or NULL on failure. */
VX_API vx_status vx_translate_file(vx_session* session, vx_style style, const char* input_path,
                                   const char* output_path, const vx_options* options,
                                   char** out_path);

/* The documented message of a status, e.g. "File not found"; never NULL. */
VX_API const char* vx_strerror(vx_status status);
/* The last failure of the session as "PATH: MESSAGE (REASON)" ("-" is a stream; no
 * "PATH: " for a bad argument), or "" after a success; valid until the next call on the
 * session. */
VX_API const char* vx_session_message(const vx_session* session);
/* errno of the session's last failure, or 0. */
VX_API int vx_session_errno(const vx_session* session);

#ifdef __cplusplus
}
#endif

#endif /* VERBALIX_VERBALIX_H */
