// SPDX-License-Identifier: MIT
// Raw file access under the text-file layer, behind an interface so that tests can make
// any single call fail or come up short.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace verbalix::detail {

// openForWriting's refusal of a file that another user owns in a sticky directory, which
// no errno names; beyond every errno value.
inline constexpr int kOwnedByAnotherUser = 1 << 16;

// Every call returns a negative errno value on failure (or -kOwnedByAnotherUser).
class RawFiles {
public:
    virtual ~RawFiles() = default;

    // A handle (>= 0) for reading an existing file. A directory is refused (-EISDIR), and
    // so is a character or block device (-ENODEV); a FIFO is read as a stream.
    virtual int openForReading(const std::string& path) = 0;
    // A handle for writing a new or emptied file. Refused before anything is truncated
    // when the name is a symlink, is the file open under inputHandle (same device and
    // inode; -1 for no input), is a directory, is a regular file that another user owns in
    // a sticky directory (-kOwnedByAnotherUser), or -- unless the user named the output
    // explicitly, where a device such as /dev/null is a fair choice -- is anything but a
    // regular file. A regular file is locked (flock) until its handle is closed and only
    // then emptied; one that another job holds is refused (-EWOULDBLOCK). A regular file
    // with a second name is not emptied: its name is unlinked and a new file created, so
    // that the other names keep their content.
    // An output in the input's directory (path has the same directory part as the path
    // that inputHandle was opened by here) is opened in the very directory the input was
    // found in, even if that name stands for another directory by now.
    virtual int openForWriting(const std::string& path, int inputHandle, bool namedByUser) = 0;
    // Bytes read (0 at the end of the data). PosixRawFiles waits on a handle that another
    // process left non-blocking, reading and writing alike.
    virtual long read(int handle, char* buffer, std::size_t size) = 0;
    // Bytes written; fewer than size is a short write.
    virtual long write(int handle, const char* buffer, std::size_t size) = 0;
    // 0, or a negative errno value; the handle is gone either way.
    virtual int close(int handle) = 0;
    // True when a read of handle would wait for data still to come (an empty pipe or
    // terminal); never for a regular file. The default suits handles whose data is there.
    virtual bool readWouldWait(int /*handle*/) { return false; }
    // The size of the file open under handle, when it is known (a regular file): the
    // total of a job's progress reports.
    virtual std::optional<std::uint64_t> sizeOf(int /*handle*/) { return std::nullopt; }
    // Removes the output open under handle by its name, when the name still stands for
    // that regular file, so that a cancelled job leaves nothing that could pass for a
    // translation. 0 or a negative errno; the handle stays open.
    virtual int removeOutput(const std::string& /*path*/, int /*handle*/) { return -ENOSYS; }
};

// The real thing, on POSIX file descriptors.
class PosixRawFiles : public RawFiles {
public:
    // stopOnSignal is asked when a signal interrupts an open, read or write that waits (for
    // a FIFO's other end, a pipe, a terminal): true gives the call up with -ECANCELED,
    // false waits on. Without it every such call waits on, as in a program that leaves
    // its signals their default actions.
    explicit PosixRawFiles(std::function<bool()> stopOnSignal = {})
        : stopOnSignal_(std::move(stopOnSignal)) {}
    ~PosixRawFiles() override;
    PosixRawFiles(const PosixRawFiles&) = delete;
    PosixRawFiles& operator=(const PosixRawFiles&) = delete;

    int openForReading(const std::string& path) override;
    int openForWriting(const std::string& path, int inputHandle, bool namedByUser) override;
    long read(int handle, char* buffer, std::size_t size) override;
    long write(int handle, const char* buffer, std::size_t size) override;
    int close(int handle) override;
    bool readWouldWait(int handle) override;
    std::optional<std::uint64_t> sizeOf(int handle) override;
    int removeOutput(const std::string& path, int handle) override;

protected:
    // Called between the look at an output's name and its open, where another process
    // may replace what the name stands for; a test does that here.
    virtual void outputNameChecked(const std::string& /*path*/) {}

private:
    int openInput(int directory, const std::string& name);
    // The handle of the directory that the input was found in, when its directory part was
    // path; or -1.
    int directoryOf(int inputHandle, const std::string& path) const;
    // After EINTR: true when the interrupted call is to be given up.
    bool stopAfterSignal() const { return stopOnSignal_ && stopOnSignal_(); }

    std::function<bool()> stopOnSignal_;
    // Each open input beside the directory it was found in (a job has one or two).
    struct InputDirectory {
        int handle;
        int directory;
        std::string path;  // the directory part of the input's path
    };
    std::vector<InputDirectory> inputDirectories_;
};

// True when both descriptors are open on one regular file (same device and inode).
bool sameRegularFile(int handle, int otherHandle);

}  // namespace verbalix::detail
