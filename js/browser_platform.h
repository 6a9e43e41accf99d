// SPDX-License-Identifier: MIT
// What a Session needs from the outside world in a browser: no disk (the page gives the
// module bytes, not paths, and the session's own source and sink carry them), the heap
// of the WebAssembly module, and the page's local time.
#pragma once

#include <cstddef>
#include <string>

#include "platform/memory.h"
#include "platform/raw_files.h"

namespace verbalix::detail::web {

// Nothing can be opened by name, and no handle but the session's own exists.
class NoFiles : public RawFiles {
public:
    int openForReading(const std::string& path) override;
    int openForWriting(const std::string& path, int inputHandle, bool namedByUser) override;
    long read(int handle, char* buffer, std::size_t size) override;
    long write(int handle, const char* buffer, std::size_t size) override;
    int close(int handle) override;
};

// The module's heap: what it holds free now plus what it may still grow by.
class BrowserMemory : public Memory {
public:
    std::size_t largestFreeBlock() override;
    void* allocate(std::size_t bytes) override;
    void release(void* block) noexcept override;
};

}  // namespace verbalix::detail::web
