// SPDX-License-Identifier: MIT
#include "platform/raw_files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace verbalix::detail {
namespace {

// Same device and inode, and of the same kind: a name replaced by a FIFO may get the very
// inode number that its file just gave up.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino &&
           (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT);
}

// Why an output of this kind may not be opened (an errno or kOwnedByAnotherUser), or 0. A
// device or FIFO is a fair output only when the user named it; beside the input the
// output must be an ordinary file. In a sticky directory (such as /tmp) others may plant
// a file under the name the output will have, to read what is written into it.
int refusal(const struct stat& output, const struct stat& directory, int inputHandle,
            bool namedByUser) {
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
    if (S_ISREG(output.st_mode) && (directory.st_mode & S_ISVTX) != 0 &&
        output.st_uid != ::geteuid()) {
        return kOwnedByAnotherUser;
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

// A path as its directory part ("." when it has none) and its last part ("." when the
// path ends in a slash).
struct PathParts {
    std::string directory;
    std::string name;
};

PathParts splitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    const bool last = slash + 1 == path.size();
    return {slash == 0 ? std::string("/") : path.substr(0, slash),
            last ? std::string(".") : path.substr(slash + 1)};
}

// A handle on a directory, only to open and look at names in it; or a negative errno.
int openDirectory(const std::string& path) {
    const int handle = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return handle >= 0 ? handle : -errno;
}

// A directory handle that the function opened itself, closed at its end.
class OwnDirectory {
public:
    explicit OwnDirectory(int handle) : handle_(handle) {}
    ~OwnDirectory() {
        if (handle_ >= 0) ::close(handle_);
    }
    OwnDirectory(const OwnDirectory&) = delete;
    OwnDirectory& operator=(const OwnDirectory&) = delete;

private:
    int handle_;
};

// Gives name in directory a new, empty file of its own in place of the linked one open
// under linkedHandle (locked by the caller), whose other names keep their content. The new
// file's handle, locked like any output; on failure -1 with error set. linkedHandle is
// closed either way.
int replaceLinkedFile(int directory, const std::string& name, int linkedHandle, int& error) {
    int handle = -1;
    if (::unlinkat(directory, name.c_str(), 0) != 0) {
        error = errno;
    } else {
        // Exclusive: whatever took the name after the unlink is not ours to empty.
        do {
            handle = ::openat(directory, name.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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

PosixRawFiles::~PosixRawFiles() {
    for (const InputDirectory& input : inputDirectories_) ::close(input.directory);
}

int PosixRawFiles::openForReading(const std::string& path) {
    if (path.empty()) return -ENOENT;
    const PathParts parts = splitPath(path);
    // The directory first, and once: the output beside the input goes into this one even
    // if its name stands for another directory by then (a FIFO input may wait long).
    const int directory = openDirectory(parts.directory);
    if (directory < 0) return directory;
    const int handle = openInput(directory, parts.name);
    if (handle < 0) {
        ::close(directory);
        return handle;
    }
    try {
        inputDirectories_.push_back({handle, directory, parts.directory});
    } catch (const std::bad_alloc&) {
        ::close(handle);
        ::close(directory);
        return -ENOMEM;
    }
    return handle;
}

int PosixRawFiles::openInput(int directory, const std::string& name) {
    // Look before opening: opening a device can already do something (rewind a tape).
    struct stat before {};
    if (::fstatat(directory, name.c_str(), &before, 0) != 0) return -errno;
    if (const int error = readingRefusal(before); error != 0) return -error;
    int handle;
    // A FIFO's open waits for a writer.
    do {
        handle = ::openat(directory, name.c_str(), O_RDONLY | O_CLOEXEC);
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

int PosixRawFiles::directoryOf(int inputHandle, const std::string& path) const {
    for (const InputDirectory& input : inputDirectories_) {
        if (input.handle == inputHandle && input.path == path) return input.directory;
    }
    return -1;
}

int PosixRawFiles::openForWriting(const std::string& path, int inputHandle, bool namedByUser) {
    if (path.empty()) return -ENOENT;
    const PathParts parts = splitPath(path);
    const int inputDirectory = directoryOf(inputHandle, parts.directory);
    const int directory = inputDirectory >= 0 ? inputDirectory : openDirectory(parts.directory);
    if (directory < 0) return directory;
    const OwnDirectory ownDirectory(directory == inputDirectory ? -1 : directory);
    struct stat folder {};
    if (::fstat(directory, &folder) != 0) return -errno;
    const std::string& name = parts.name;

    // Look before opening, so that a FIFO beside the input is never waited on.
    struct stat before {};
    const bool existed = ::fstatat(directory, name.c_str(), &before, AT_SYMLINK_NOFOLLOW) == 0;
    if (existed) {
        if (const int error = refusal(before, folder, inputHandle, namedByUser); error != 0) {
            return -error;
        }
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
        handle = ::openat(directory, name.c_str(), flags, 0666);
    } while (handle < 0 && errno == EINTR && !stopAfterSignal());
    if (handle < 0) return errno == EINTR ? -ECANCELED : -errno;
    struct stat opened {};
    int error =
        ::fstat(handle, &opened) == 0 ? refusal(opened, folder, inputHandle, namedByUser) : errno;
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
            handle = replaceLinkedFile(directory, name, handle, error);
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
    for (auto input = inputDirectories_.begin(); input != inputDirectories_.end(); ++input) {
        if (input->handle == handle) {
            ::close(input->directory);
            inputDirectories_.erase(input);
            break;
        }
    }
    // On Linux the handle is gone even when close is interrupted; that is no failure.
    if (::close(handle) != 0 && errno != EINTR) return -errno;
    return 0;
}

}  // namespace verbalix::detail
