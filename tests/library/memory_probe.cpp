// SPDX-License-Identifier: MIT
// Runs the C interface short of memory, for the library tests:
//   memory_probe session         a new session (started under prlimit), and one line with it
//   memory_probe translate MIB   MIB MiB of text at once, the address space limited to what
//                                the process holds and the text's size again
// Prints "STATUS ERRNO MESSAGE" of the translation, or "no session".
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "verbalix/verbalix.h"

namespace {

// The address space in use, from /proc/self/status; 0 when it cannot be read.
std::size_t addressSpaceInUse() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    unsigned long kib = 0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmSize: %lu kB", &kib) == 1) break;
    }
    std::fclose(status);
    return static_cast<std::size_t>(kib) << 10;
}

int report(vx_session* session, vx_status status) {
    std::printf("%d %d %s\n", static_cast<int>(status), vx_session_errno(session),
                vx_session_message(session));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool translate = argc == 3 && std::strcmp(argv[1], "translate") == 0;
    if (!translate && !(argc == 2 && std::strcmp(argv[1], "session") == 0)) {
        std::fputs("usage: memory_probe session | translate MIB\n", stderr);
        return 2;
    }
    vx_session* session = vx_session_new(1);
    if (session == nullptr) {
        std::puts("no session");
        return 0;
    }
    std::string text = "It was late.\n";
    if (translate) {
        const std::size_t size = std::strtoul(argv[2], nullptr, 10) << 20;
        while (text.size() < size) text += text;
        const std::size_t limit = addressSpaceInUse() + text.size();
        const rlimit bound{limit, limit};
        if (limit == text.size() || setrlimit(RLIMIT_AS, &bound) != 0) return 3;
    }
    char* out = nullptr;
    std::size_t outLen = 0;
    const vx_status status =
        vx_translate(session, VX_STYLE_OLD, text.data(), text.size(), nullptr, &out, &outLen);
    vx_free(out);
    report(session, status);
    vx_session_free(session);
    return 0;
}
