// SPDX-License-Identifier: MIT
// MemoryFiles: a RawFiles of named byte strings in memory, for tests that need no disk.
#pragma once

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "platform/raw_files.h"

namespace verbalix::test {

// The kit is built on the core's own names.
using namespace verbalix::detail;

class MemoryFiles : public RawFiles {
public:
    // The files by name; a test puts its inputs here and reads the outputs back.
    std::map<std::string, std::string> files;

    int openForReading(const std::string& path) override {
        if (files.find(path) == files.end()) return -ENOENT;
        return add(path, false);
    }
    // The one refusal that names can show here: the input itself.
    int openForWriting(const std::string& path, int inputHandle, bool /*namedByUser*/) override {
        const auto input = open_.find(inputHandle);
        if (input != open_.end() && input->second.path == path) return -EINVAL;
        files[path].clear();
        return add(path, true);
    }
    long read(int handle, char* buffer, std::size_t size) override {
        const auto it = open_.find(handle);
        if (it == open_.end() || it->second.writing) return -EBADF;
        const std::string& data = files[it->second.path];
        const std::size_t n = std::min(size, data.size() - std::min(data.size(), it->second.at));
        std::memcpy(buffer, data.data() + it->second.at, n);
        it->second.at += n;
        return static_cast<long>(n);
    }
    long write(int handle, const char* buffer, std::size_t size) override {
        const auto it = open_.find(handle);
        if (it == open_.end() || !it->second.writing) return -EBADF;
        files[it->second.path].append(buffer, size);
        return static_cast<long>(size);
    }
    int close(int handle) override { return open_.erase(handle) == 1 ? 0 : -EBADF; }
    std::optional<std::uint64_t> sizeOf(int handle) override {
        const auto it = open_.find(handle);
        if (it == open_.end()) return std::nullopt;
        return files[it->second.path].size();
    }
    int removeOutput(const std::string& path, int handle) override {
        const auto it = open_.find(handle);
        if (it == open_.end() || !it->second.writing || it->second.path != path) return -EINVAL;
        files.erase(path);
        return 0;
    }

    int openCount() const { return static_cast<int>(open_.size()); }

private:
    struct Open {
        std::string path;
        bool writing;
        std::size_t at = 0;
    };
    int add(const std::string& path, bool writing) {
        open_[next_] = Open{path, writing};
        return next_++;
    }
    std::map<int, Open> open_;
    int next_ = 3;
};

}  // namespace verbalix::test
