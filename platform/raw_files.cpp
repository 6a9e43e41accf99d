// SPDX-License-Identifier: MIT
#include "platform/raw_files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace verbalix {
namespace {

// Same device and inode, and of the same kind: a name replaced by a FIFO may get the very
// inode number that its file just gave up.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino &&
           (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT);
}

// Why an output of this kind may not be opened, or 0. A device or FIFO is a fair output
// only when the user named it; beside the input the output must be an ordinary file.
int refusal(const struct stat& output, int inputHandle, bool namedByUser) {
    if (S_ISLNK(output.st_mode)) return ELOOP;
    if (S_ISDIR(output.st_mode)) return EISDIR;
    const bool device = S_ISCHR(output.st_mode) || S_ISFIFO(output.st_mode);
    if (!S_ISREG(output.st_mode) && !(namedByUser && device)) return EINVAL;
    // Only an ordinary file would be emptied; a device read and written is harmless.
    struct stat input {};
    if (S_ISREG(output.st_mode) && inputHandle >= 0 && ::fstat(inputHandle, &input) == 0 &&
        sameFile(input, output)) {
        return EINVAL;
    }
    return 0;
}

// Why a file of this kind may not be read as text, or 0. A device would be read without
// end (/dev/zero) or would wait for a terminal; a FIFO is a stream like a pipe.
int readingRefusal(const struct stat& input) {
    if (S_ISDIR(input.st_mode)) return EISDIR;
    if (S_ISCHR(input.st_mode) || S_ISBLK(input.st_mode)) return ENODEV;
    return 0;
}

// Gives path a new, empty file of its own in place of the linked one open under
// linkedHandle (locked by the caller), whose other names keep their content. The new
// file's handle, locked like any output; on failure -1 with error set. linkedHandle is
// closed either way.
int replaceLinkedFile(const std::string& path, int linkedHandle, int& error) {
    int handle = -1;
    if (::unlink(path.c_str()) != 0) {
        error = errno;
    } else {
        // Exclusive: whatever took the name after the unlink is not ours to empty.
        do {
            handle =
                ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        } while (handle < 0 && errno == EINTR);
        if (handle < 0 || (::flock(handle, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)) {
            error = errno;
        }
    }
    ::close(linkedHandle);
    return handle;
}

// Waits until handle is ready for events: a descriptor that whoever started us left
// non-blocking (an event loop, a crashed shell) says EAGAIN instead of waiting itself.
// 0, or the errno of the failed wait (ECANCELED when a signal stopped it, as
// PosixRawFiles' stopOnSignal says).
int awaitReady(int handle, short events, const std::function<bool()>& stopOnSignal) {
    pollfd ready{handle, events, 0};
    while (::poll(&ready, 1, -1) < 0) {
        if (errno != EINTR) return errno;
        if (stopOnSignal && stopOnSignal()) return ECANCELED;
    }
    return 0;
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

int clearNonBlocking(int handle) {
    const int flags = ::fcntl(handle, F_GETFL);
    if (flags < 0 || ::fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
    return 0;
}

}  // namespace

bool sameRegularFile(int handle, int otherHandle) {
    struct stat a {};
    struct stat b {};
    return ::fstat(handle, &a) == 0 && ::fstat(otherHandle, &b) == 0 && S_ISREG(a.st_mode) &&
           sameFile(a, b);
}

int PosixRawFiles::openForReading(const std::string& path) {
    // Look before opening: opening a device can already do something (rewind a tape).
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) return -errno;
    if (const int error = readingRefusal(before); error != 0) return -error;
    int handle;
    // A FIFO's open waits for a writer.
    do {
        handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (handle < 0 && errno == EINTR && !stopAfterSignal());
    if (handle < 0) return errno == EINTR ? -ECANCELED : -errno;
    // The name may have been replaced in between: check what was really opened.
    struct stat info {};
    const int error = ::fstat(handle, &info) == 0 ? readingRefusal(info) : errno;
    if (error != 0) {
        ::close(handle);
        return -error;
    }
    return handle;
}

int PosixRawFiles::openForWriting(const std::string& path, int inputHandle, bool namedByUser) {
    // Look before opening, so that a FIFO beside the input is never waited on.
    struct stat before {};
    const bool existed = ::lstat(path.c_str(), &before) == 0;
    if (existed) {
        if (const int error = refusal(before, inputHandle, namedByUser); error != 0) return -error;
    } else if (errno != ENOENT) {
        return -errno;
    }
    outputNameChecked(path);
    // Open without truncating and, unless the user named a FIFO and so asked to wait for
    // its reader, without blocking: a FIFO put in place of the name after the look must
    // not hold the job for ever. Only what was looked at is accepted, and only then is an
    // ordinary file emptied.
    const bool waitForReader = existed && S_ISFIFO(before.st_mode);
    const int flags =
        O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (waitForReader ? 0 : O_NONBLOCK);
    int handle;
    do {
        handle = ::open(path.c_str(), flags, 0666);
    } while (handle < 0 && errno == EINTR && !stopAfterSignal());
    if (handle < 0) return errno == EINTR ? -ECANCELED : -errno;
    struct stat opened {};
    int error = ::fstat(handle, &opened) == 0 ? refusal(opened, inputHandle, namedByUser) : errno;
    if (error == 0 && (existed ? !sameFile(before, opened) : !S_ISREG(opened.st_mode))) {
        error = EINVAL;
    }
    // An ordinary file is locked for the whole job before it is emptied, so that a second
    // job on the same output is refused instead of truncating or interleaving the first.
    // Only a lock held elsewhere refuses: a filesystem without locks still gets its file.
    if (error == 0 && S_ISREG(opened.st_mode)) {
        // The three in this order: the lock first, then a linked file, then the truncation.
        if (::flock(handle, LOCK_EX | LOCK_NB) != 0 &&
            errno == EWOULDBLOCK) {  // NOLINT(bugprone-branch-clone)
            error = errno;
        } else if (opened.st_nlink > 1) {
            handle = replaceLinkedFile(path, handle, error);
        } else if (::ftruncate(handle, 0) != 0) {
            error = errno;
        }
    }
    if (error == 0 && !waitForReader) error = clearNonBlocking(handle);
    if (error != 0) {
        if (handle >= 0) ::close(handle);
        return -error;
    }
    return handle;
}

long PosixRawFiles::read(int handle, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(handle, buffer, size);
        if (got >= 0) return static_cast<long>(got);
        if (errno == EINTR) {
            if (stopAfterSignal()) return -ECANCELED;
            continue;
        }
        if (!wouldBlock(errno)) return -errno;
        if (const int error = awaitReady(handle, POLLIN, stopOnSignal_); error != 0) return -error;
    }
}

long PosixRawFiles::write(int handle, const char* buffer, std::size_t size) {
    // A partial write is continued; when the rest fails, its reason is the better report
    // than a bare short count.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(handle, buffer + done, size - done);
        if (wrote < 0) {
            if (errno == EINTR) {
                if (stopAfterSignal()) return -ECANCELED;
                continue;
            }
            if (!wouldBlock(errno)) return -errno;
            if (const int error = awaitReady(handle, POLLOUT, stopOnSignal_); error != 0) {
                return -error;
            }
            continue;
        }
        if (wrote == 0) break;
        done += static_cast<std::size_t>(wrote);
    }
    return static_cast<long>(done);
}

bool PosixRawFiles::readWouldWait(int handle) {
    // A regular file always polls readable; an invalid handle too, and its read then fails.
    pollfd ready{handle, POLLIN, 0};
    int result;
    do {
        result = ::poll(&ready, 1, 0);
    } while (result < 0 && errno == EINTR);
    return result == 0;
}

std::optional<std::uint64_t> PosixRawFiles::sizeOf(int handle) {
    struct stat info {};
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

int PosixRawFiles::removeOutput(const std::string& path, int handle) {
    // Only the very file written, and only an ordinary one: a device or FIFO named as the
    // output is not ours to remove, nor whatever took the name since.
    struct stat opened {};
    struct stat named {};
    if (::fstat(handle, &opened) != 0) return -errno;
    if (::lstat(path.c_str(), &named) != 0) return -errno;
    if (!S_ISREG(opened.st_mode) || !sameFile(opened, named)) return -EINVAL;
    return ::unlink(path.c_str()) == 0 ? 0 : -errno;
}

int PosixRawFiles::close(int handle) {
    // On Linux the handle is gone even when close is interrupted; that is no failure.
    if (::close(handle) != 0 && errno != EINTR) return -errno;
    return 0;
}

}  // namespace verbalix
