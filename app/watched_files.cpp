// SPDX-License-Identifier: MIT
#include "app/watched_files.h"

#include <cerrno>

namespace verbalix::detail {

// A handle of 0 or more becomes the input whose reads are counted. An input of unknown size sets
// the total to -1, and a failed open changes nothing.
int WatchedFiles::openForReading(const std::string& path) {
    const int handle = files_.openForReading(path);
    if (handle >= 0) {
        input_ = handle;
        const std::optional<std::uint64_t> size = files_.sizeOf(handle);
        progress_.total = size ? static_cast<std::int64_t>(*size) : -1;
    }
    return handle;
}

long WatchedFiles::read(int handle, char* buffer, std::size_t size) {
    if (progress_.cancelled) return -ECANCELED;
    const long got = files_.read(handle, buffer, size);
    // Errors, the end of the file and reads of other handles do not move the progress.
    if (handle == input_ && got > 0) progress_.done += static_cast<std::uint64_t>(got);
    return got;
}

long WatchedFiles::write(int handle, const char* buffer, std::size_t size) {
    if (progress_.cancelled) return -ECANCELED;
    return files_.write(handle, buffer, size);
}

int WatchedFiles::close(int handle) {
    // Forgotten because the system may give the same number to a file opened later, whose reads
    // would then be counted.
    if (handle == input_) input_ = -1;
    return files_.close(handle);
}

}  // namespace verbalix::detail
