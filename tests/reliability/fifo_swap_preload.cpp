// SPDX-License-Identifier: MIT
// Preloaded into verbalix-cli by a test (LD_PRELOAD): the first open for writing of the
// name in VERBALIX_TEST_FIFO_AT finds a FIFO there, put in place of the name after the
// program looked at it and before it opens it, with no reader behind it.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

using OpenFunction = int (*)(const char*, int, ...);

constexpr const char* kVariable = "VERBALIX_TEST_FIFO_AT";

void swapInAFifo(const char* path, int flags) {
    const char* target = std::getenv(kVariable);
    if (target == nullptr || std::strcmp(path, target) != 0 || (flags & O_ACCMODE) == O_RDONLY) {
        return;
    }
    ::unsetenv(kVariable);
    ::unlink(path);
    ::mkfifo(path, 0600);
}

int openAsAsked(const char* function, const char* path, int flags, mode_t mode) {
    swapInAFifo(path, flags);
    const auto next = reinterpret_cast<OpenFunction>(::dlsym(RTLD_NEXT, function));
    return next(path, flags, mode);
}

mode_t modeArgument(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, mode_t) : 0;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openAsAsked("open", path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openAsAsked("open64", path, flags, mode);
}
