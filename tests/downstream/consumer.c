/* SPDX-License-Identifier: MIT */
/* The C consumer, compiled as C99: consumer INPUT EXPECTED, as consumer.cpp. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <verbalix/verbalix.h>

/* The whole file in a new buffer; NULL when it cannot be read. */
static char* slurp(const char* path, size_t* size) {
    FILE* file = fopen(path, "rb");
    char* data = NULL;
    size_t used = 0, room = 0;
    if (file == NULL) return NULL;
    for (;;) {
        if (used == room) {
            /* The room grows from 0 to 4096, then to 12288. The first buffer is allocated before
               anything is read, so an empty file gives a buffer with size 0, which main can tell
               from the NULL of a file that did not open. */
            char* bigger = realloc(data, room = room * 2 + 4096);
            if (bigger == NULL) break;
            data = bigger;
        }
        size_t got = fread(data + used, 1, room - used, file);
        if (got == 0) break;
        used += got;
    }
    fclose(file);
    *size = used;
    return data;
}

/* Exits with 0 when the bytes agree, 1 on a failure or a difference, and 2 on a wrong argument
   count. */
int main(int argc, char** argv) {
    size_t in_len = 0, expected_len = 0, out_len = 0;
    char *in, *expected, *out = NULL;
    vx_session* session;
    vx_status status;
    int same;
    if (argc != 3) {
        fputs("usage: consumer INPUT EXPECTED\n", stderr);
        return 2;
    }
    in = slurp(argv[1], &in_len);
    expected = slurp(argv[2], &expected_len);
    session = vx_session_new(3);
    if (in == NULL || expected == NULL || session == NULL) return 1;
    status = vx_translate(session, VX_STYLE_OLD, in, in_len, NULL, &out, &out_len);
    if (status != VX_OK) {
        fprintf(stderr, "consumer: %s: %s\n", vx_strerror(status), vx_session_message(session));
        return 1;
    }
    /* The lengths are compared first, so memcmp never reads beyond the shorter buffer. */
    same = out_len == expected_len && memcmp(out, expected, out_len) == 0;
    if (!same) fprintf(stderr, "consumer: the translation differs from %s\n", argv[2]);
    /* The translation was allocated by the library and goes back through vx_free, while the two
       file buffers came from realloc and take free. */
    vx_free(out);
    vx_session_free(session);
    free(in);
    free(expected);
    return same ? 0 : 1;
}
