// SPDX-License-Identifier: MIT
// Preloaded into verbalix-cli by a test (LD_PRELOAD), it does at the worst moment what
// another process could do at any moment:
// - VERBALIX_TEST_FIFO_AT=NAME: the first open for writing of NAME finds a FIFO there, put
//   in place of the name after the program looked at it and before it opens it, with no
//   reader behind it.
// - VERBALIX_TEST_SWAP_AFTER=NAME, VERBALIX_TEST_SWAP_DIRECTORY=DIR,
//   VERBALIX_TEST_SWAP_TARGET=OTHER: right after the first open for reading of a path
//   whose last part is NAME, DIR is renamed to DIR.old and DIR becomes a symlink to OTHER
//   (as while a FIFO input waits for its writer).
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);

bool named(const char* variable, const char* path) {
    const char* name = std::getenv(variable);
    if (name == nullptr) return false;
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash == nullptr ? path : slash + 1, name) == 0;
}

void swapInAFifo(int directory, const char* path, int flags) {
    if ((flags & O_ACCMODE) == O_RDONLY || !named("VERBALIX_TEST_FIFO_AT", path)) return;
    ::unsetenv("VERBALIX_TEST_FIFO_AT");
    ::unlinkat(directory, path, 0);
    ::mkfifoat(directory, path, 0600);
}

void swapTheDirectory(const char* path, int flags, int opened) {
    if (opened < 0 || (flags & (O_ACCMODE | O_PATH | O_DIRECTORY)) != O_RDONLY ||
        !named("VERBALIX_TEST_SWAP_AFTER", path)) {
        return;
    }
    ::unsetenv("VERBALIX_TEST_SWAP_AFTER");
    const std::string directory = std::getenv("VERBALIX_TEST_SWAP_DIRECTORY");
    ::rename(directory.c_str(), (directory + ".old").c_str());
    ::symlink(std::getenv("VERBALIX_TEST_SWAP_TARGET"), directory.c_str());
}

mode_t modeArgument(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, mode_t) : 0;
}

int openAsAsked(const char* path, int flags, mode_t mode) {
    swapInAFifo(AT_FDCWD, path, flags);
    const auto next = reinterpret_cast<OpenFunction>(::dlsym(RTLD_NEXT, "open"));
    const int opened = next(path, flags, mode);
    swapTheDirectory(path, flags, opened);
    return opened;
}

int openAtAsAsked(int directory, const char* path, int flags, mode_t mode) {
    swapInAFifo(directory, path, flags);
    const auto next = reinterpret_cast<OpenAtFunction>(::dlsym(RTLD_NEXT, "openat"));
    const int opened = next(directory, path, flags, mode);
    swapTheDirectory(path, flags, opened);
    return opened;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openAsAsked(path, flags, mode);
}

extern "C" int openat(int directory, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openAtAsAsked(directory, path, flags, mode);
}

// The 64-bit names are the same functions on a 64-bit system.
extern "C" int open64(const char* path, int flags, ...) __attribute__((alias("open")));
extern "C" int openat64(int directory, const char* path, int flags, ...)
    __attribute__((alias("openat")));
