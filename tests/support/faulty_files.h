// SPDX-License-Identifier: MIT
// FaultyFiles: wraps a RawFiles and makes a chosen call fail or a chosen write come up
// short, so that tests can put a fault at any point of a file's life.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>

#include "platform/raw_files.h"

namespace verbalix::test {

// The kit is built on the core's own names.
using namespace verbalix::detail;

class FaultyFiles : public RawFiles {
public:
    enum class Call { openForReading, openForWriting, read, write, close };

    explicit FaultyFiles(RawFiles& inner) : inner_(inner) {}

    // The k-th call (from 1) of that kind fails with error and does not reach the inner
    // files. A close that fails this way still closes the inner handle: a handle is gone
    // after close whatever it returns.
    void failCall(Call call, int k, int error) { failures_[{call, k}] = error; }
    // The k-th write passes only its first `bytes` bytes on and reports that count.
    void shortWrite(int k, std::size_t bytes) { shortWrites_[k] = bytes; }
    int calls(Call call) const { return counts_[static_cast<std::size_t>(call)]; }

    int openForReading(const std::string& path) override {
        if (const int error = fault(Call::openForReading)) return -error;
        return inner_.openForReading(path);
    }
    int openForWriting(const std::string& path, int inputHandle, bool namedByUser) override {
        if (const int error = fault(Call::openForWriting)) return -error;
        return inner_.openForWriting(path, inputHandle, namedByUser);
    }
    long read(int handle, char* buffer, std::size_t size) override {
        if (const int error = fault(Call::read)) return -error;
        return inner_.read(handle, buffer, size);
    }
    long write(int handle, const char* buffer, std::size_t size) override {
        if (const int error = fault(Call::write)) return -error;
        const auto shortened = shortWrites_.find(calls(Call::write));
        if (shortened != shortWrites_.end() && shortened->second < size) {
            const long wrote = inner_.write(handle, buffer, shortened->second);
            return wrote < 0 ? wrote : static_cast<long>(shortened->second);
        }
        return inner_.write(handle, buffer, size);
    }
    bool readWouldWait(int handle) override { return inner_.readWouldWait(handle); }
    std::optional<std::uint64_t> sizeOf(int handle) override { return inner_.sizeOf(handle); }
    int removeOutput(const std::string& path, int handle) override {
        return inner_.removeOutput(path, handle);
    }
    int close(int handle) override {
        const int error = fault(Call::close);
        const int result = inner_.close(handle);
        return error != 0 ? -error : result;
    }

private:
    // Counts the call; the error it is to fail with, or 0.
    int fault(Call call) {
        const int k = ++counts_[static_cast<std::size_t>(call)];
        const auto it = failures_.find({call, k});
        return it == failures_.end() ? 0 : it->second;
    }

    RawFiles& inner_;
    std::array<int, 5> counts_{};
    std::map<std::pair<Call, int>, int> failures_;
    std::map<int, std::size_t> shortWrites_;
};

}  // namespace verbalix::test
