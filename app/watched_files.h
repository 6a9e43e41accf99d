// SPDX-License-Identifier: MIT
// The job's files as the window's thread follows them: how much of the input has been
// read, and the user's word to stop.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/raw_files.h"

namespace verbalix::detail {

// Shared by the job's thread, which reads and writes, and the window's, which shows the
// progress and may cancel.
struct JobProgress {
    std::atomic<std::uint64_t> done{0};   // bytes of the input read
    std::atomic<std::int64_t> total{-1};  // the input's size; -1 while it is not known
    std::atomic<bool> cancelled{false};

    void reset() {
        done = 0;
        total = -1;
        cancelled = false;
    }
};

// RawFiles that count what is read of the job's input and stop a cancelled job at once:
// from the cancel on, every read and write gives up with ECANCELED, which the job takes
// for the user's word: it removes its output and takes the run back.
class WatchedFiles : public RawFiles {
public:
    WatchedFiles(RawFiles& files, JobProgress& progress) : files_(files), progress_(progress) {}

    int openForReading(const std::string& path) override;
    int openForWriting(const std::string& path, int inputHandle, bool namedByUser) override {
        return files_.openForWriting(path, inputHandle, namedByUser);
    }
    long read(int handle, char* buffer, std::size_t size) override;
    long write(int handle, const char* buffer, std::size_t size) override;
    int close(int handle) override;
    bool readWouldWait(int handle) override {
        return !progress_.cancelled && files_.readWouldWait(handle);
    }
    std::optional<std::uint64_t> sizeOf(int handle) override { return files_.sizeOf(handle); }
    int removeOutput(const std::string& path, int handle) override {
        return files_.removeOutput(path, handle);
    }

private:
    RawFiles& files_;
    JobProgress& progress_;
    int input_ = -1;  // the handle whose reads are counted
};

}  // namespace verbalix::detail
